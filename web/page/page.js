// The phone page around the game: loading bar, first-touch fullscreen, landscape lock and sound,
// the service worker. Module is read by keepblade.js when it loads.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var params = new URLSearchParams(location.search);
  var log = [];

  // Gestures the browser would take from the game: the page never scrolls, zooms or opens menus.
  // (CSS touch-action does it for touches; the game's own handlers cancel the canvas's events.)
  document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
  // A passive listener of the page's own on the canvas, so that a lone finger's drag reaches the
  // game. Without it (SDL's listeners are the canvas's only ones, and they are not passive),
  // Chromium under slow frames delivered the first finger's touchstart as uncancelable, so SDL's
  // preventDefault could not consume it, and then held back every touchmove of that finger while
  // it was the only one moving: the stick never moved; moves listing several fingers came
  // through. That is Chromium's touchmove slop suppression, which ends when a touchstart is
  // consumed or a move is flagged as past the slop region (DevTools' synthetic touches never
  // are). With any passive touch listener on the page the moves are delivered (docs/web.md).
  ['touchstart', 'touchmove', 'touchend'].forEach(function(type) {
    canvas.addEventListener(type, function() { window.kbTouches = (window.kbTouches || 0) + 1; }, {passive: true});
  });
  document.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  document.addEventListener('dblclick', function(e) { e.preventDefault(); });

  // The first touch: fullscreen and a landscape lock where the browser allows them (a page may
  // only ask from a user's gesture), and the sound unlocked (browsers start audio suspended).
  var unlocked = false;
  function firstTouch() {
    if (unlocked) return;
    unlocked = true;
    if (params.get('fullscreen') !== '0') {
      var root = document.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (request) {
        try {
          var p = request.call(root, {navigationUI: 'hide'});
          if (p && p.then) {
            p.then(function() {
              if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
            }).catch(function() {});
          }
        } catch (e) { /* not allowed here */ }
      }
    }
    resumeAudio();
  }
  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function(type) {
    document.addEventListener(type, firstTouch, {capture: true});
    document.addEventListener(type, resumeAudio, {capture: true});
  });

  function record(text) {
    log.push(text);
    if (log.length > 2000) log.shift();
  }

  window.Module = {
    canvas: canvas,
    maxPixelRatio: Number(params.get('ratio')) || 2,
    print: function(text) { record(text); console.log(text); },
    printErr: function(text) { record(text); console.warn(text); },
    setStatus: function(text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        status.textContent = 'Loading… ' + Math.round(Number(m[1]) / 1048576 * 10) / 10 + ' MB of ' +
            Math.round(Number(m[2]) / 1048576 * 10) / 10 + ' MB';
      } else if (text) {
        status.textContent = text;
      }
    },
    monitorRunDependencies: function(left) {
      if (left === 0) status.textContent = 'Starting…';
    },
    onRuntimeInitialized: function() {
      loading.style.display = 'none';
      canvas.focus();
      window.kbStarted = performance.now();
    },
    onAbort: function(what) {
      loading.style.display = 'flex';
      status.textContent = 'The game stopped: ' + what;
    },
    kbLog: log,
  };
  // The run's arguments; tests and curious players may add settings (?set=key=value, repeatable)
  // and the trace on the console (?trace=1).
  var args = ['--data-dir', '/data', '--set', 'touch_controls=always'];
  params.getAll('set').forEach(function(s) { args.push('--set', s); });
  if (params.get('trace') === '1') args.push('--trace', '-');
  if (params.get('level')) args.push('--scene', 'GamePlay', '--level', params.get('level'));
  Module.arguments = args;

  // Where a named object of the interface is, in page (CSS) pixels, or null when not on screen.
  Module.kbLocate = function(name) {
    if (!window.kbStarted) return null;
    var out = Module._malloc(8);
    var found = Module.ccall('keepblade_locate', 'number', ['string', 'number'], [name, out]);
    var x = Module.HEAPF32[out >> 2], y = Module.HEAPF32[(out >> 2) + 1];
    Module._free(out);
    if (!found) return null;
    var rect = canvas.getBoundingClientRect();
    return {x: rect.left + x * rect.width / canvas.width, y: rect.top + y * rect.height / canvas.height};
  };

  // The hero's place in the world ([x, y, z]), or null before a level.
  Module.kbHeroPosition = function() {
    if (!window.kbStarted) return null;
    var out = Module._malloc(12);
    var found = Module.ccall('keepblade_tagged_position', 'number', ['string', 'number'], ['Player', out]);
    var p = [0, 1, 2].map(function(i) { return Module.HEAPF32[(out >> 2) + i]; });
    Module._free(out);
    return found ? p : null;
  };
  Module.onSaved = function() { window.kbSaves = (window.kbSaves || 0) + 1; };

  // Frames drawn, for the frame rate.
  window.kbFrames = 0;
  (function count() { window.kbFrames++; requestAnimationFrame(count); })();

  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('service-worker.js').catch(function(e) {
        console.warn('keepblade: no offline copy: ' + e);
      });
    });
  }
})();
