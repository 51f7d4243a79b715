// Measures a drawn frame of the home scene in headless Chromium's software renderer (SwiftShader):
// the game's own share of each frame (zibuFrameCosts, platform/web/WebLoop.cpp) and the time between
// frames the page shows. Not a test: a figure to put beside the desktop's (zibu_bench).
// Usage: node frame-cost.mjs WEB_APP_DIR [WxH]
import { launch, openGame, serve, waitFor } from './lib.mjs';

const [appDir, size = '1280x720'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const server = await serve(appDir);
const chromium = await launch();
try {
  const { page, lines } = await openGame(chromium.browser, server.url,
    ['--scene', 'Principal', '--seed', '1', '--data-dir', '/tmp/zibu'], { width, height });
  await waitFor('the window', () => lines.some((l) => l.includes('[info] Window: ')));
  await new Promise((r) => setTimeout(r, 4000));  // past the first frames' set-up
  const r = await page.evaluate(() => new Promise((resolve) => {
    const t0 = performance.now();
    let frames = 0;
    function tick() {
      if (++frames < 300) return requestAnimationFrame(tick);
      const costs = Module.zibuFrameCosts.slice(-300).sort((a, b) => a - b);
      resolve({ interval: (performance.now() - t0) / frames, median: costs[costs.length >> 1],
        worst: costs[costs.length - 1] });
    }
    requestAnimationFrame(tick);
  }));
  const renderer = lines.find((l) => l.includes('[info] Window: ')) || '';
  console.log(`${size}: the game's share of a frame ${r.median.toFixed(2)} ms median, ${r.worst.toFixed(2)} ms ` +
    `worst; a frame every ${r.interval.toFixed(2)} ms\n${renderer}`);
} finally {
  await chromium.close();
  server.close();
}
