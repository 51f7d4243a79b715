// The home scene in headless Chromium, played with real touch events (the title's "Tap to start",
// then the menu's Info button), against the same run of the desktop binary offscreen: the game must
// have taken the taps, and the two last frames must match but for a small share of pixels (the
// pet's idle animation and the clouds run on real time, which the two runs share only roughly).
// Usage: node home-tap.mjs ZIBU WEB_APP_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng, differingShare } from './png.mjs';
import { exitCode, fail, launch, openGame, readGameFile, serve, waitFor } from './lib.mjs';

const [zibu, appDir] = process.argv.slice(2);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'zibu-hometap-'));
// 1280x720: where the two controls are drawn (the checks below say so if the layout moves them).
// Where the two controls are drawn at 1280x720 (the checks below say so if the layout moves them),
// and when they are tapped: the title takes taps after its first seconds, the menu shows 3.5 s after.
const taps = [{ at: 4.0, name: 'BotonPressStart', x: 640, y: 597 }, { at: 9.5, name: 'BotonInfo', x: 220, y: 653 }];
const seconds = 12.5;
const common = ['--scene', 'Principal', '--seed', '1', '--size', '1280x720'];

fs.writeFileSync(path.join(tmp, 'taps.json'), JSON.stringify(taps.map((t) => ({ t: t.at, click: t.name }))));
execFileSync(zibu, [...common, '--seconds', String(seconds), '--script', path.join(tmp, 'taps.json'), '--data-dir', path.join(tmp, 'data'),
  '--screenshot', path.join(tmp, 'native.png')], {
  env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ZIBU_LOG_ECHO: '0',
    XDG_STATE_HOME: path.join(tmp, 'state') },
  stdio: 'inherit',
});

const server = await serve(appDir);
const chromium = await launch();
let lines = [];
try {
  const game = await openGame(chromium.browser, server.url,
    [...common, '--data-dir', '/tmp/zibu', '--screenshot', '/tmp/web.png', '--dump', '/tmp/dump.json']);
  lines = game.lines;
  // The game's clock starts with its window. A software renderer's first frames are slow (each makes
  // clips and shaders) and a tap waits for the page: the taps keep at least the native run's spacing,
  // counted in real time, which the game keeps too.
  await waitFor('the window', () => lines.some((l) => l.includes('[info] Window: ')));
  let last = Date.now(), previous = 0;
  for (const t of taps) {
    await new Promise((r) => setTimeout(r, Math.max(0, last + (t.at - previous) * 1000 - Date.now())));
    await game.page.touchscreen.tap(t.x, t.y);
    last = Date.now();
    previous = t.at;
  }
  // The run ends when the panel has had the native run's time to open.
  await new Promise((r) => setTimeout(r, (seconds - previous) * 1000));
  await game.page.evaluate(() => { Module.zibuStop = true; });
  const code = await exitCode(game.page);
  if (code !== 0) fail(`the web run ended with ${code}`, lines);
  const dump = JSON.parse((await readGameFile(game.page, '/tmp/dump.json')).toString());
  const shown = (name) => dump.objects.some((o) => o.name === name && o.activeInHierarchy);
  if (!shown('interfazMenuInfo')) {
    const panels = dump.objects.filter((o) => /^interfaz|^BotonPressStart$/.test(o.name))
      .map((o) => `${o.name} ${o.activeInHierarchy ? 'shown' : 'hidden'}`);
    fail(`the taps did not open the info panel (${panels.join(', ')}; ${dump.realtime} s)`, lines);
  }
  const web = await readGameFile(game.page, '/tmp/web.png');
  if (!web) fail('the web run wrote no screenshot', lines);
  fs.writeFileSync(path.join(tmp, 'web.png'), web);
} finally {
  await chromium.close();
  server.close();
}
const a = decodePng(fs.readFileSync(path.join(tmp, 'native.png')));
const b = decodePng(fs.readFileSync(path.join(tmp, 'web.png')));
const share = differingShare(a, b, 24);
console.log(`${(share * 100).toFixed(2)}% of the pixels differ by more than 24 of 255 (pictures in ${tmp}, kept with ZIBU_WEB_KEEP=1)`);
if (share > 0.01) fail('the browser picture does not match the desktop one', lines);
if (!process.env.ZIBU_WEB_KEEP) fs.rmSync(tmp, { recursive: true, force: true });
