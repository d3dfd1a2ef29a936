// Serves Quiz Studio without a network once it has been opened: the page
// and the files it loaded come from this cache, which a new version of the
// site (another CACHE name, written by tools/web/build.sh) replaces.
var CACHE = "quizstudio-@VERSION@";
var SHELL = ["./", "index.html", "game.js", "content.js", "content.data", "manifest.webmanifest",
             "nowasm.html", "icons/icon-192.png", "icons/icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(SHELL); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page names the build it runs (the one of its two that this browser
// uses), to be kept for the next visit without a network.
self.addEventListener("message", function (event) {
  var files = event.data && event.data.keep;
  if (!Array.isArray(files)) return;
  event.waitUntil(caches.open(CACHE).then(function (c) {
    return c.addAll(files.filter(function (f) { return /^[\w.-]+$/.test(f); }));
  }).then(function () {
    if (event.source) event.source.postMessage({ kept: files });
  }));
});

// Cache first; what the network gives is kept for the next visit.
self.addEventListener("fetch", function (event) {
  var req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(req, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(req).then(function (res) {
        if (res.ok) cache.put(req, res.clone());
        return res;
      });
    });
  }));
});
