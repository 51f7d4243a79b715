// Runs before the game's main, in a page and under node.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['ZIBU_CONTENT_DIR'] = '/zibu/content';
  if (ENVIRONMENT_IS_NODE) {
    // Under node the game is a command-line program: the host's folders (so --data-dir, --dump and
    // --script name real files), its working folder and the game's environment variables.
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      if (['dev', 'proc', 'sys', 'zibu'].indexOf(name) >= 0) return;
      try {
        if (!fs.statSync('/' + name).isDirectory()) return;
        try { FS.mkdir('/' + name); } catch (e) {}
        FS.mount(NODEFS, { root: '/' + name }, '/' + name);
      } catch (e) {}
    });
    try { FS.chdir(process.cwd()); } catch (e) {}
    Object.keys(process.env).forEach(function (k) {
      if (/^(ZIBU_|XDG_|HOME$|LANG$|LC_)/.test(k)) ENV[k] = process.env[k];
    });
    return;
  }
  // In a page the saves live in the browser's IndexedDB (IDBFS), read in before the game starts.
  ENV['XDG_DATA_HOME'] = '/saves';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('zibu-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saves: the browser storage could not be read: ' + err);
    removeRunDependency('zibu-saves');
  });
  // Every finished write (temporary file, flush, rename) then goes through to IndexedDB; writes that
  // come while a pass is under way are taken by one more pass after it. zibuSavesPending counts the
  // writes not yet known to be there (what a test, or a page about to close, can look at).
  var busy = false;
  Module['zibuSavesPending'] = 0;
  function sync() {
    busy = true;
    var taken = Module['zibuSavesPending'];
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        console.warn('Saves: the browser storage could not be written: ' + err);
        return;
      }
      Module['zibuSavesPending'] -= taken;
      if (Module['zibuSavesPending'] > 0) sync();
    });
  }
  Module['zibuPersist'] = function () {
    Module['zibuSavesPending']++;
    if (!busy) sync();
  };
});
