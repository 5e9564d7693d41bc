// Serves build-web/ on 127.0.0.1 and opens it in Debian's Chromium (/usr/bin/chromium, headless,
// WebGL 2 through SwiftShader) with a phone's screen and touch: what the browser test and
// scripts/bench share.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream'};

// A static server for the page's folder; resolves with {url, close}.
export function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()}));
  });
}

// A phone in portrait (Chromium's emulation of a 412 x 915 screen at 2 device pixels per CSS pixel).
export const kPhone = {width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--mute-audio'],
  });
}

// The page's test hook (app/web/test_hook.cpp), or null before the program runs.
export async function state(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.farmFirstFrameAt !== undefined)
    ? JSON.parse(UTF8ToString(Module._farm_test_state())) : null);
}

// Where a UI element is, in CSS pixels of the page; null when it is not on the screen.
export async function centreOf(page, objectPath) {
  return page.evaluate((objectPath) => {
    if (typeof Module === "undefined" || Module.farmFirstFrameAt === undefined) return null;
    const centre = JSON.parse(UTF8ToString(Module.ccall('farm_test_centre_of', 'number', ['string'], [objectPath])));
    if (!centre) return null;
    const canvas = document.getElementById('canvas');
    return {x: centre[0] * canvas.clientWidth / canvas.width, y: centre[1] * canvas.clientHeight / canvas.height};
  }, objectPath);
}

// Resolves with what `probe` gives once it is truthy, polling every 100 ms for at most `seconds`.
export async function waitFor(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Whether a press at a point (CSS pixels) goes to a UI element rather than the joystick.
export async function uiAt(page, point) {
  return page.evaluate((point) => {
    const canvas = document.getElementById('canvas');
    return Module._farm_test_ui_at(point.x * canvas.width / canvas.clientWidth, point.y * canvas.height / canvas.clientHeight) === 1;
  }, point);
}
