// Compares two dumps of the same run (the desktop binary's and the web build's under node): every
// field must be equal; only what names the platform itself is left out (the content folder's path,
// which is the page's own in the web build).
'use strict';
const fs = require('fs');
const [a, b] = process.argv.slice(2).map((f) => JSON.parse(fs.readFileSync(f, 'utf8')));
const platformLine = (l) => l.replace(/, content [^,]+,/, ', content (here),');
for (const d of [a, b]) d.log = d.log.map(platformLine);
const diffs = [];
function walk(x, y, path) {
  if (diffs.length >= 20) return;
  if (typeof x === 'number' && typeof y === 'number') {
    // Floats printed from the same bits are the same text; allow only the last printed digit.
    if (x !== y && Math.abs(x - y) > 1e-6 * Math.max(1, Math.abs(x), Math.abs(y))) diffs.push(`${path}: ${x} vs ${y}`);
    return;
  }
  if (Array.isArray(x) && Array.isArray(y)) {
    if (x.length !== y.length) diffs.push(`${path}: ${x.length} items vs ${y.length}`);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) walk(x[i], y[i], `${path}[${i}]`);
    return;
  }
  if (x && y && typeof x === 'object' && typeof y === 'object') {
    for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) {
      if (!(k in x) || !(k in y)) diffs.push(`${path}.${k}: only in the ${k in x ? 'first' : 'second'}`);
      else walk(x[k], y[k], `${path}.${k}`);
    }
    return;
  }
  if (x !== y) diffs.push(`${path}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`);
}
walk(a, b, '');
if (diffs.length) {
  console.error('The dumps differ:\n  ' + diffs.join('\n  '));
  process.exit(1);
}
console.log(`The dumps are equal (${a.frames} frames, ${a.objects.length} objects, ${a.log.length} log lines)`);
