// The browser build's start in this machine's headless Chromium as a phone: milliseconds from the
// page's navigation to the first frame of the splash (the page records it, app/web/page.cpp),
// over five loads with nothing cached (the server says no-store); prints the median, and the
// page's download compressed with gzip -9. `node bench/web/load-to-splash.mjs [DIR]`.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serve, launch, kPhone, waitFor} from '../../tests/web/page.mjs';

const folder = process.argv[2] || 'build-web';
const kLoads = 5;

const server = await serve(folder);
const browser = await launch();
try {
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    const context = await browser.createBrowserContext();  // a fresh profile: no cache, no saved game
    const page = await context.newPage();
    await page.setViewport(kPhone);
    await page.goto(server.url);
    times.push(await waitFor('the splash', 60, () => page.evaluate(() => typeof Module !== 'undefined' && Module.farmFirstFrameAt)));
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`loads (ms): ${times.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`figure web_load_to_splash_ms ${times[Math.floor(kLoads / 2)].toFixed(0)} ms`);
  const bytes = ['index.html', 'farmstead.js', 'farmstead.wasm', 'farmstead.data']
    .reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(folder, name)), {level: 9}).length, 0);
  console.log(`figure web_download_kib ${(bytes / 1024).toFixed(0)} KiB`);
} finally {
  await browser.close();
  server.close();
}
