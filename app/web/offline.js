// The page's side of playing offline (sw.js is the worker). The worker is registered once the
// game's first frame is drawn, so its download of the version's files never slows the first
// start; registering again at each start is also the check for a new version, which the
// browser then fetches in the background while this game plays. At the next start, before any
// of the game loads, a version that finished downloading is switched to (the page is loaded
// again from it): the game is never a mix of two versions. Where the browser has no service
// workers (a page not served from a secure origin) the game plays online only, as before.
var wordhookOffline = (function () {
  var workers = navigator.serviceWorker;
  return {
    // Resolves when the game may load; never, when the page is about to load again from a
    // newer version. Called only by the page that holds the game (index.html's lock): no
    // other tab of the game runs a version that the switch could pull files from under.
    beforeStart: function () {
      if (!workers || !workers.controller) return Promise.resolve();
      return workers.getRegistration().then(function (registration) {
        var waiting = registration && registration.waiting;
        if (!waiting) return;
        return new Promise(function (resolve) {
          // A worker that does not take over in time leaves this start on the old version.
          var late = setTimeout(resolve, 5000);
          workers.addEventListener('controllerchange', function () {
            clearTimeout(late);
            location.reload();
          }, { once: true });
          waiting.postMessage('wordhook-activate');
        });
      }, function () {});
    },
    // After the first frame.
    register: function () {
      if (!workers) {
        console.warn('wordhook: no service workers here, so the game does not play offline');
        return;
      }
      // Registering the same worker again checks nothing: a registered one looks for a new
      // version itself.
      workers.register('sw.js').then(function (registration) {
        if (registration.active) return registration.update();
      }).catch(function (e) {
        console.warn('wordhook: the offline copy could not be set up:', e);
      });
    }
  };
})();
