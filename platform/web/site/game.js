// Quiz Studio in the page: picks the build (threads and SIMD when the page is
// cross-origin isolated and the browser has SIMD, one thread otherwise), keeps the saved game in
// IndexedDB, brings up the phone's keyboard for the name, starts sound on the
// first tap and registers the service worker that serves the game offline.
(function () {
  "use strict";
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById("canvas");
  var entry = document.getElementById("text-entry");
  var notice = document.getElementById("notice");
  // A function returning i8x16.popcnt(i8x16.splat(0)): valid only where
  // WebAssembly has SIMD, which the build with threads is compiled for.
  var SIMD_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
                                   65, 0, 253, 15, 253, 98, 11]);
  var simd = typeof WebAssembly === "object" && WebAssembly.validate(SIMD_PROBE);
  var threads = typeof SharedArrayBuffer === "function" && self.crossOriginIsolated === true && simd &&
                params.get("threads") !== "0";
  var build = threads ? "quizstudio-mt" : "quizstudio-st";
  var SAVE_DELAY_MS = 400;   // a burst of writes is stored once
  var SAVE_DIR = "/data";
  var LOCK_NAME = "quizstudio-saves";

  function showNotice(text) {
    notice.textContent = text;
    notice.style.display = "block";
  }

  // ---- the saved game -------------------------------------------------
  var saves = { state: "loading", syncing: false, dirty: false, again: false, timer: 0, stored: 0, failures: 0 };

  // One tab writes the saved game: the first to hold the lock. Browsers
  // without Web Locks ask the other tabs over a BroadcastChannel.
  function claimSaves(done) {
    var answered = false;
    function answer(owner) { if (!answered) { answered = true; done(owner); } }
    if (navigator.locks && navigator.locks.request) {
      // A reload's old page may still hold the lock for a moment while it
      // unloads: asked again a few times before another tab is assumed.
      var waits = [250, 500, 1000];
      var ask = function () {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          if (lock) {
            answer(true);
            return new Promise(function () {});  // held while the page lives
          }
          if (waits.length) setTimeout(ask, waits.shift()); else answer(false);
        }).catch(function () { answer(true); });
      };
      ask();
      return;
    }
    if (typeof BroadcastChannel !== "function") return answer(true);
    var channel = new BroadcastChannel(LOCK_NAME);
    var owner = false;
    channel.onmessage = function (e) {
      if (e.data === "who" && owner) channel.postMessage("mine");
      if (e.data === "mine" && !answered) answer(false);
    };
    channel.postMessage("who");
    setTimeout(function () { if (!answered) { owner = true; answer(true); } }, 300);
  }

  function walk(FS, path, visit) {
    var names = FS.readdir(path);
    for (var i = 0; i < names.length; i++) {
      if (names[i] === "." || names[i] === "..") continue;
      var p = path + "/" + names[i];
      var isDir = FS.isDir(FS.stat(p).mode);
      if (isDir) walk(FS, p, visit);
      visit(p, isDir);
    }
  }

  // The game then finds the folder read-only: it plays on with the values
  // it read and shows that progress is not saved.
  function makeReadOnly(FS) {
    try {
      walk(FS, SAVE_DIR, function (p, isDir) { FS.chmod(p, isDir ? 365 /* 0555 */ : 292 /* 0444 */); });
      FS.chmod(SAVE_DIR, 365);
    } catch (e) { console.warn("saves: cannot make the folder read-only: " + e); }
  }

  function storeNow() {
    var FS = Module.FS;
    clearTimeout(saves.timer);
    saves.timer = 0;
    if (!saves.dirty || saves.state !== "saved") return;
    if (saves.syncing) { saves.again = true; return; }
    saves.dirty = false;
    saves.syncing = true;
    FS.syncfs(false, function (err) {
      saves.syncing = false;
      if (err) {
        saves.failures++;
        showNotice("Progress cannot be saved: the browser refused to store it.");
      } else {
        saves.stored++;
      }
      if (saves.again) { saves.again = false; saves.dirty = true; storeSoon(); }
    });
  }

  function storeSoon() {
    saves.dirty = true;
    if (!saves.timer) saves.timer = setTimeout(storeNow, SAVE_DELAY_MS);
  }

  // Every change to the folder (a file written, renamed, cut or removed)
  // schedules a store; the file system's own calls are wrapped for that.
  function watchSaves(FS) {
    function touched(path) { if (typeof path === "string" && path.indexOf(SAVE_DIR + "/") === 0) storeSoon(); }
    function wrap(name, pathOf) {
      var inner = FS[name];
      FS[name] = function () {
        var result = inner.apply(this, arguments);
        touched(pathOf.apply(null, arguments));
        return result;
      };
    }
    function streamPath(stream) { return stream && stream.path; }
    function firstPath(path) { return typeof path === "string" ? path : streamPath(path); }
    wrap("write", streamPath);
    wrap("rename", function (from, to) { touched(from); return to; });
    wrap("unlink", firstPath);
    wrap("rmdir", firstPath);
    wrap("truncate", firstPath);
    wrap("ftruncate", function (fd) { var s = FS.getStream(fd); return s && s.path; });
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") storeNow();
    });
    addEventListener("pagehide", storeNow);
  }

  function mountSaves() {
    var FS = Module.FS;
    var IDBFS = FS.filesystems.IDBFS;
    FS.mkdir(SAVE_DIR);
    Module.addRunDependency("saves");
    claimSaves(function (owner) {
      function ready(state) {
        saves.state = state;
        if (state === "other-tab") {
          makeReadOnly(FS);
          showNotice("Quiz Studio is open in another tab: this tab does not save. " +
                     "Close the other tab and reload this one to save here.");
        } else if (state === "refused") {
          makeReadOnly(FS);
        } else {
          watchSaves(FS);
        }
        Module.removeRunDependency("saves");
      }
      try {
        FS.mount(IDBFS, {}, SAVE_DIR);
      } catch (e) {
        return ready("refused");
      }
      FS.syncfs(true, function (err) {
        if (err) {
          console.warn("saves: the browser refused storage: " + err);
          return ready("refused");
        }
        ready(owner ? "saved" : "other-tab");
      });
    });
  }

  // ---- the phone's keyboard for the name --------------------------------
  var typing = false;
  function cssToCanvas(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function focusEntry() {
    entry.value = "";
    entry.focus({ preventScroll: true });
  }
  // Inside the tap itself, as phones only show their keyboard then.
  canvas.addEventListener("pointerup", function (e) {
    if (!Module._qs_text_field_at) return;
    var p = cssToCanvas(e);
    if (Module._qs_text_field_at(p[0], p[1])) focusEntry();
  });
  entry.addEventListener("keypress", function (e) { e.stopPropagation(); });  // text arrives as input
  entry.addEventListener("input", function () {
    var text = entry.value;
    entry.value = "";
    if (text && Module.ccall) Module.ccall("qs_text", null, ["string"], [text]);
  });

  // ---- sound starts on the first tap -------------------------------------
  function startSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    addEventListener(type, startSound, { capture: true, passive: true });
  });

  // ---- the phone's back gesture ---------------------------------------
  // Back acts in the game as Escape does (closes what is on top, pauses a
  // match) while there is something to go back from; on the title it leaves
  // the page as usual. One history entry of the game's own stands before
  // the page's, made on the first tap (browsers skip entries made without
  // one).
  var backEntry = false;
  function keepBackEntry() {
    if (backEntry || !history.pushState) return;
    history.pushState({ quizStudioBack: true }, "");
    backEntry = true;
  }
  addEventListener("pointerdown", keepBackEntry, { capture: true, passive: true });
  addEventListener("popstate", function () {
    if (!backEntry) return;
    backEntry = false;
    if (Module._qs_back && Module._qs_back()) keepBackEntry();
    else history.back();
  });

  // ---- the module --------------------------------------------------------
  var options = {};
  if (params.has("seed")) options.seed = Number(params.get("seed"));
  if (params.get("fixedStep") === "1") options.fixedStep = 1;
  if (params.has("stepsPerFrame")) options.stepsPerFrame = Number(params.get("stepsPerFrame"));

  var Module = window.Module = {
    canvas: canvas,
    qsOptions: options,
    qsBuild: build,
    qsSaves: saves,
    preRun: [mountSaves],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    qsStarted: function () {
      document.getElementById("loading").style.display = "none";
      Module.qsStartedAt = performance.now();
    },
    qsSetTyping: function (on) {
      // The typed question takes letters too, on the game's own keyboard:
      // the phone's comes up only for a tap on a text field.
      typing = on;
      if (!on) entry.blur();
    },
    qsProbe: function () { return JSON.parse(Module.UTF8ToString(Module._qs_probe())); },
    onAbort: function (what) { showNotice("The game stopped: " + what + ". Reload the page to play again."); }
  };

  function load(src, then) {
    var s = document.createElement("script");
    s.src = src;
    s.onload = then;
    s.onerror = function () { showNotice("Cannot load " + src + ": check the connection and reload."); };
    document.body.appendChild(s);
  }
  load("content.js", function () { load(build + ".js"); });

  // The offline copy: the service worker keeps the page, the content and
  // the build this browser runs.
  if ("serviceWorker" in navigator && params.get("offline") !== "0") {
    navigator.serviceWorker.addEventListener("message", function (e) {
      if (e.data && e.data.kept) Module.qsOfflineReady = true;
    });
    navigator.serviceWorker.register("sw.js").then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (registration) {
      var files = [build + ".js", build + ".wasm"];
      if (threads) files.push(build + ".worker.js");
      registration.active.postMessage({ keep: files });
    }).catch(function (e) { console.warn("offline copy unavailable: " + e); });
  }
})();
