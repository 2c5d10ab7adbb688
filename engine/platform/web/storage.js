// The data folder of the browser build lives in IndexedDB: mounted and read back before main
// runs, copied back when the game asks (after each store write and when the page hides).
// The page's hide and show reach the game as focus lost and regained, and hush its sound.
var WORDHOOK_DATA_PARENT = '/home/web_user/.local/share';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(WORDHOOK_DATA_PARENT);
  FS.mount(IDBFS, {}, WORDHOOK_DATA_PARENT);
  addRunDependency('wordhook-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('wordhook: the saved data could not be read back:', err);
    removeRunDependency('wordhook-data');
  });
});

// One copy at a time; a call during a copy asks for one more after it, so the last write
// is never left out. Module.wordhookPersisted counts finished copies (tests wait on it).
Module['wordhookPersisted'] = 0;
Module['wordhookPersist'] = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('wordhook: the data could not be saved:', err);
      else Module['wordhookPersisted']++;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();

(function () {
  // A hidden page is silent: the sound's context (SDL's, once the game opened the sound) is
  // suspended with it and resumed when the page is shown, if it was running before.
  var hushed = false;
  function hush(visible) {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx) return;
    if (!visible && ctx.state === 'running') {
      hushed = true;
      ctx.suspend();
    } else if (visible && hushed) {
      hushed = false;
      ctx.resume();
    }
  }
  function tell(visible) {
    hush(visible);
    if (Module['calledRun'] && Module['_wordhook_page_visible']) Module['_wordhook_page_visible'](visible ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { tell(!document.hidden); });
  window.addEventListener('pagehide', function () { tell(false); });
})();
