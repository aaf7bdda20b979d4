// The page's side of the game (prepended to keepblade.js). The saves folder lives in IndexedDB:
// it is read back before the game starts and written out after every save the game makes
// (engine/platform/host_web.cpp calls Module.kbSaveWritten).
var kbSaveFolder = '/home/web_user/.local/share/keepblade';

// The page (page.js) gives the arguments; without it the game still finds its data.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/data'];

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var path = '';
  kbSaveFolder.split('/').forEach(function(part) {
    if (!part) return;
    path += '/' + part;
    try { FS.mkdir(path); } catch (e) { /* already there */ }
  });
  FS.mount(IDBFS, {}, kbSaveFolder);
  addRunDependency('kb-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('keepblade: saved progress could not be read: ' + err);
    removeRunDependency('kb-saves');
  });
});

// One write to IndexedDB at a time; a save made while one is under way is written after it.
var kbSync = {busy: false, again: false};
Module['kbSaveWritten'] = function() {
  if (kbSync.busy) { kbSync.again = true; return; }
  kbSync.busy = true;
  FS.syncfs(false, function(err) {
    kbSync.busy = false;
    if (err) console.warn('keepblade: progress could not be stored: ' + err);
    else if (Module['onSaved']) Module['onSaved']();
    if (kbSync.again) { kbSync.again = false; Module['kbSaveWritten'](); }
  });
};
