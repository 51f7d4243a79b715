// Before everything else (the data's loader included): under node the wasm and the data sit next to
// zibu.js, wherever node is started from.
var Module = typeof Module != 'undefined' ? Module : {};
if (typeof process == 'object' && process.versions && process.versions.node && typeof window == 'undefined' &&
    !Module['locateFile']) {
  Module['locateFile'] = function (file) { return require('path').join(__dirname, file); };
}
