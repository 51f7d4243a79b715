// What the browser tests share: the web build served on 127.0.0.1 (tools/web-serve.mjs) and Debian's
// chromium, headless, driven by puppeteer-core (nothing is downloaded).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

export async function serve(appDir) {
  const server = spawn(process.execPath, [path.join(root, 'tools/web-serve.mjs'), appDir, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  // Also when the test ends early (fail() exits at once).
  const stop = () => server.kill();
  process.on('exit', stop);
  return { url, close: () => { process.off('exit', stop); stop(); } };
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zibu-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
    // WebGL 2 on the CPU: no GPU on a test machine.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.ZIBU_CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile, args,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the game with this command line (?args=), its console lines collected in `lines`.
export async function openGame(browser, url, args, { width = 1280, height = 720 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url + '?args=' + encodeURIComponent(args.join(' ')));
  return { page, lines };
}

export async function waitFor(what, test, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The game's exit code once its run is over (--seconds, --frames).
export function exitCode(page, seconds = 120) {
  return waitFor('the end of the run', () => page.evaluate(() => window.zibuExitCode !== undefined &&
    { code: window.zibuExitCode }), seconds).then((r) => r.code);
}

export function readGameFile(page, file) {
  return page.evaluate((f) => {
    try {
      return Array.from(Module.FS.readFile(f));
    } catch (e) {
      return null;
    }
  }, file).then((bytes) => (bytes ? Buffer.from(bytes) : null));
}

export function fail(message, lines) {
  console.error(message);
  if (lines) console.error('The page said:\n  ' + lines.join('\n  '));
  process.exit(1);
}
