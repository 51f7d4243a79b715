// Saves in the browser: what a run writes is in IndexedDB and a reload of the page finds it; a
// damaged save found there is set aside as on the desktop (logged, kept as *.bad) and the game goes
// on. Usage: node saves.mjs WEB_APP_DIR
import { exitCode, fail, launch, openGame, readGameFile, serve, waitFor } from './lib.mjs';

const [appDir] = process.argv.slice(2);
// Headless: the saves do not need the drawing, and the run is quick.
const args = ['--headless', '--scene', 'Principal', '--seed', '1', '--seconds', '30'];
const server = await serve(appDir);
const chromium = await launch();
try {
  const page = await chromium.browser.newPage();
  // One run of the game in this tab: its console lines, once the run is over and its saves are in.
  const run = async () => {
    const lines = [];
    const listen = (m) => lines.push(m.text());
    page.on('console', listen);
    await page.setViewport({ width: 800, height: 600, hasTouch: true });
    await page.goto(server.url + '?args=' + encodeURIComponent(args.join(' ')));
    const code = await exitCode(page);
    await waitFor('the saves to reach IndexedDB', () => page.evaluate(() => Module.zibuSavesPending === 0));
    page.off('console', listen);
    if (code !== 0) fail(`the run ended with ${code}`, lines);
    // A headless run keeps its log lines off the console: they are in its log file (in memory,
    // which a reload empties, so this run's alone).
    const log = await readGameFile(page, '/home/web_user/.local/state/zibu/zibu.log');
    return lines.concat(log ? log.toString().split('\n') : []);
  };
  const has = (lines, text) => lines.some((l) => l.includes(text));

  const first = await run();
  if (!has(first, 'No existen datos guardados') || !has(first, 'Datos guardados Zibu'))
    fail('a first run should start without saves and save', first);
  const saved = await readGameFile(page, '/saves/zibu/player.zibu');
  if (!saved) fail('no /saves/zibu/player.zibu after the first run', first);

  const second = await run();
  if (!has(second, 'Datos Cargados Zibu') || has(second, 'No se pudo leer'))
    fail('the reloaded page did not load the pet\'s save', second);

  // Damage the pet's save where the page keeps it, then load the page again.
  await page.evaluate(() => new Promise((resolve, reject) => {
    Module.FS.writeFile('/saves/zibu/player.zibu', 'not a save at all');
    Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  const third = await run();
  if (!has(third, 'No se pudo leer player.zibu') || !has(third, '(apartado como player.zibu.bad)'))
    fail('the damaged save was not reported and set aside', third);
  if (!(await readGameFile(page, '/saves/zibu/player.zibu.bad')))
    fail('the damaged save is not kept as player.zibu.bad', third);
  if (!has(third, 'Datos guardados Zibu')) fail('the game did not go on to save again', third);
  console.log('Saves survive a reload; a damaged one is set aside and the game goes on');
} finally {
  await chromium.close();
  server.close();
}
