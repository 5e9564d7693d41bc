// The browser build in Debian's headless Chromium, as a phone: the page loads to farm 0 through
// the splash and the consent form (tapped), a touch drag on the floating joystick walks the farmer
// (his position read back through the page's test hook) to the start pile, whose cash a reload
// keeps; the screenshot is not blank; a store with an unreadable record starts a fresh game with a
// message; the page downloads at most 10 MB compressed. Run by scripts/test after scripts/web build; `node tests/web/browser-test.mjs [DIR]`.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve, launch, kPhone, state, centreOf, uiAt, waitFor} from './page.mjs';

const folder = process.argv[2] || 'build-web';
const kStartPile = {x: 3, z: 4};  // farm 0's start cash (assets/scenes/farm0.json): 100 notes of 5

function step(text) { console.log(`browser-test: ${text}`); }

async function audioState(page) {
  return page.evaluate(() => {
    if (typeof AL === 'undefined' || !AL.contexts) return 'none';
    const ids = Object.keys(AL.contexts);
    return ids.length ? AL.contexts[ids[0]].audioCtx.state : 'none';
  });
}

async function tap(page, objectPath) {
  const at = await waitFor(`${objectPath} on the screen`, 30, () => centreOf(page, objectPath));
  await page.touchscreen.tap(at.x, at.y);
}

async function loadsToFarm0(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  await waitFor('the splash', 60, async () => (await state(page))?.scene === 0);
  step('the page shows the splash');
  // Headless Chromium lets any page play sound; a phone's browser holds it until the first touch.
  const soundBefore = await audioState(page);
  await tap(page, 'ConsentForm/Panel/Accept');
  await waitFor('farm 0 with its farmer', 60, async () => { const s = await state(page); return s?.scene === 2 && s.farmer; });
  step('the consent form was tapped away and farm 0 is on');
  await waitFor('sound after the first touch', 10, async () => (await audioState(page)) === 'running');
  step(`sound was ${soundBefore} before the first touch and runs after it`);
}

// Holds a finger on the lower half of the screen and moves it `dx`, `dy` CSS pixels away.
async function hold(page, dx, dy, seconds) {
  const cdp = await page.createCDPSession();
  const from = {x: kPhone.width / 2, y: kPhone.height * 0.75};
  await waitFor('the joystick free to take the finger', 30, async () => !(await uiAt(page, from)));
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1}]});
  await touch('touchStart', from.x, from.y);
  for (let i = 1; i <= 5; ++i) await touch('touchMove', from.x + dx * i / 5, from.y + dy * i / 5);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  await touch('touchEnd');
  await cdp.detach();
}

// Steers him to the point with short drags, reading where he got to after each; the nearer he
// is, the less the stick is pushed, so he does not overshoot on a slow machine.
async function walkTo(page, target) {
  for (let i = 0; i < 60; ++i) {
    const [x, , z] = (await state(page)).farmer;
    const dx = target.x - x, dz = target.z - z, distance = Math.hypot(dx, dz);
    if (distance < 0.4) return;
    if (process.env.FARM_WEB_TRACE) step(`at [${x}, ${z}]`);
    const push = Math.min(60, 10 + 10 * distance);
    await hold(page, (dx / distance) * push, (-dz / distance) * push, 0.25);
  }
  throw new Error('the farmer did not reach the start pile');
}

async function notBlank(page) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const colour = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
      counts.set(colour, (counts.get(colour) || 0) + 1);
    }
    const most = Math.max(...counts.values()), all = pixels.length / (4 * 7);
    return {colours: counts.size, mostShare: most / all};
  }, png);
}

// What a phone downloads, compressed as a web server would (gzip -9): at most 10 MB.
const kPageFiles = ['index.html', 'farmstead.js', 'farmstead.wasm', 'farmstead.data'];
const download = kPageFiles.reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(folder, name)), {level: 9}).length, 0);
step(`the page downloads ${(download / 1024 / 1024).toFixed(2)} MiB compressed`);
assert.ok(download <= 10 * 1000 * 1000, 'the page downloads at most 10 MB compressed');

const server = await serve(folder);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));

  await loadsToFarm0(page, server.url);
  const start = (await state(page)).farmer;
  await hold(page, 0, -70, 1);
  const moved = (await state(page)).farmer;
  step(`a drag up walked the farmer from [${start}] to [${moved}]`);
  assert.ok(moved[2] - start[2] > 1, 'the drag walks him north (away from the camera)');

  await walkTo(page, kStartPile);
  const paid = await waitFor('the start pile paid', 15, async () => { const s = await state(page); return s.cash > 0 && s; });
  step(`he picked up the start pile: cash ${paid.cash}`);
  const shot = await notBlank(page);
  step(`the screenshot has ${shot.colours} colours, the commonest covers ${(shot.mostShare * 100).toFixed(0)}%`);
  assert.ok(shot.colours > 20 && shot.mostShare < 0.9, 'the screenshot is not blank');

  await waitFor('the cash in the store', 10, async () => {
    const saved = await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('farmstead');
      open.onsuccess = () => {
        const get = open.result.transaction('prefs').objectStore('prefs').get('MainCash');
        get.onsuccess = () => { open.result.close(); resolve(get.result && get.result.value); };
      };
    }));
    return saved === paid.cash;
  });
  // The consent answer lives in the data directory, which the page writes back every two seconds.
  await waitFor('the consent answer on the browser\'s storage', 10, () => page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const names = open.result.objectStoreNames.contains('FILE_DATA') &&
                    open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      if (!names) { open.result.close(); resolve(false); return; }
      names.onsuccess = () => { open.result.close(); resolve(names.result.includes('/data/consent.json')); };
    };
    open.onerror = () => resolve(false);
  })));
  await page.reload({waitUntil: 'load'});
  const reloaded = await waitFor('farm 0 after the reload', 60, async () => { const s = await state(page); return s?.scene === 2 && s.farmer && s; });
  step(`after a reload the game goes on on farm 0 with cash ${reloaded.cash}`);
  assert.equal(reloaded.cash, paid.cash, 'a reload keeps the cash');

  // A record that is no saved key: the store is moved aside and a fresh game starts, with a message.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('farmstead');
    open.onsuccess = () => {
      const write = open.result.transaction('prefs', 'readwrite');
      write.objectStore('prefs').put({kind: 'not a kind', value: null}, 'MainCash');
      write.oncomplete = () => { open.result.close(); resolve(); };
      write.onerror = () => reject(write.error);
    };
  }));
  await page.reload({waitUntil: 'load'});
  await waitFor('the splash of a fresh game', 60, async () => (await state(page))?.scene === 0);
  const notice = await page.$eval('#notice', (element) => (element.hidden ? '' : element.textContent));
  step(`an unreadable store: "${notice}"`);
  assert.match(notice, /could not be read, so a fresh game starts/);
  assert.equal((await state(page)).cash, 0, 'the fresh game starts without the old cash');
  assert.deepEqual(errors, [], 'no script errors on the page');
  step('passed');
} finally {
  await browser.close();
  server.close();
}
