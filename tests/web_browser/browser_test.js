// The browser build played in Debian's headless chromium over the DevTools
// protocol, against the site served on 127.0.0.1: the page and its title,
// a whole match with touch events, saves kept across a reload, a second tab
// refused writing, storage refused, and the same match on the build without
// threads. The game runs on a fixed step with a fixed seed, so a match
// replays alike; every wait is for something the game shows, never for a
// length of time.
//
//   node browser_test.js SITE_DIR
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { WAIT_MS, probe, until, button, tap, countColour, pixel, playMatch, leaveResults, shot } = require("./drive");

const site = path.resolve(process.argv[2] || path.join(__dirname, "../../build-web/site"));
const root = path.resolve(__dirname, "../..");
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const GAME = "?seed=7&fixedStep=1&stepsPerFrame=4&offline=0";


let server, browser, base, profile;

function findChromium() {
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("chromium is not on PATH (./setup installs it)");
}

async function startServer() {
  const portFile = path.join(profile, "port");
  server = spawn("python3", [path.join(root, "tools/web/serve.py"), site, "--port", "0", "--port-file", portFile,
                                "--test-paths"],
                 { stdio: ["ignore", "ignore", "inherit"] });
  for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await new Promise((r) => setTimeout(r, 50));
  base = `http://127.0.0.1:${fs.readFileSync(portFile, "utf8").trim()}/`;
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "index.html")), `no site in ${site}: run tools/web/build.sh`);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "qs-browser-"));
  await startServer();
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${path.join(profile, "chrome")}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, ignoreDefaultArgs: ["--headless=new"],
                                     protocolTimeout: 120000 });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page of the game with its console watched: errors are collected.
async function openGame(context, query = GAME) {
  const page = await (context || browser).newPage();
  page.errors = [];
  page.contentWarnings = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(m.text());
    // The shipped content's every key is read in the page as on the desktop.
    if (m.text().includes("content ")) page.contentWarnings.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.setViewport(PHONE);
  return loadGame(page, query);
}

async function loadGame(page, query = GAME) {
  await page.goto(base + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.qsStartedAt, { timeout: WAIT_MS });
  return page;
}

async function savesStored(page) {
  await page.waitForFunction(() => Module.qsSaves.stored > 0 && !Module.qsSaves.dirty && !Module.qsSaves.syncing,
                             { timeout: WAIT_MS });
}

let firstTab;

test("the page loads and shows the title, without console errors", async () => {
  firstTab = await openGame();
  const p = await until(firstTab, "the title", (q) => button(q, "PlayButton") && q);
  await shot(firstTab, "title");
  assert.equal(await firstTab.evaluate(() => Module.qsBuild), "quizstudio-mt");
  assert.equal(await firstTab.evaluate(() => crossOriginIsolated), true);
  assert.equal(await firstTab.evaluate(() => [Module.canvas.width, Module.canvas.height].join("x")), "780x1688");
  // The title's yellow letters are on the canvas, not only in a log (once
  // the title has come in).
  let yellow = 0;
  for (const start = Date.now(); yellow <= 2000 && Date.now() - start < WAIT_MS;) {
    yellow = await countColour(firstTab, [255, 201, 60]);
    if (yellow <= 2000) await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(yellow > 2000, `no title letters in the picture (${yellow} yellow pixels)`);
  assert.equal(p.saveProblem, "");
  assert.deepEqual(firstTab.errors, []);
  assert.deepEqual(firstTab.contentWarnings.filter((t) => t.includes("not used by the game")), []);
});

test("a whole match played with touch: answers tapped, the last one typed, reveal and results", async () => {
  const m = await playMatch(firstTab);
  assert.ok(m.answered >= 3, `only ${m.answered} answers tapped`);
  assert.ok(m.typed, "the typed question never came");
  assert.ok(m.results.success, "the match played right was not won");
  const title = await leaveResults(firstTab);
  assert.ok(title.balance > m.before.balance, `balance ${m.before.balance} -> ${title.balance}`);
  assert.ok(title.level > m.before.level, `level ${m.before.level} -> ${title.level}`);
  firstTab.won = title;
  assert.deepEqual(firstTab.errors, []);
});

test("a reload keeps the level and the balance (IndexedDB)", async () => {
  assert.ok(firstTab.won, "needs the match above");
  await savesStored(firstTab);
  await loadGame(firstTab);
  const p = await until(firstTab, "the title after the reload", (q) => button(q, "PlayButton") && q);
  assert.equal(p.level, firstTab.won.level);
  assert.equal(p.balance, firstTab.won.balance);
  assert.equal(p.saveProblem, "");
  assert.deepEqual(firstTab.errors, []);
  assert.deepEqual(firstTab.contentWarnings.filter((t) => t.includes("not used by the game")), []);
});

test("a second tab says the game is open elsewhere and does not write", async () => {
  const second = await openGame();
  const p = await until(second, "the title in the second tab", (q) => button(q, "PlayButton") && q);
  assert.equal(await second.evaluate(() => Module.qsSaves.state), "other-tab");
  assert.match(await second.evaluate(() => document.getElementById("notice").textContent), /open in another tab/);
  assert.notEqual(p.saveProblem, "", "the game in the second tab thinks it saves");
  assert.equal(p.level, firstTab.won.level, "the second tab should read the saved game");
  // Nothing of it reaches the store.
  assert.equal(await second.evaluate(() => Module.qsSaves.stored), 0);
  await second.close();
  assert.equal(await firstTab.evaluate(() => Module.qsSaves.state), "saved");
});

test("a tap on the name brings up the phone's keyboard; what is typed there becomes the name", async () => {
  const p = await until(firstTab, "the title", (q) => button(q, "NameField") && q);
  await tap(firstTab, button(p, "NameField"));
  await until(firstTab, "the name being edited", (q) => q.typingText);
  assert.equal(await firstTab.evaluate(() => document.activeElement && document.activeElement.id), "text-entry");
  await firstTab.keyboard.type("Ada");
  await firstTab.keyboard.press("Enter");
  const q = await until(firstTab, "the edit ended", (r) => !r.typingText && r);
  assert.equal(q.name, p.name + "Ada");
  assert.notEqual(await firstTab.evaluate(() => document.activeElement && document.activeElement.id), "text-entry");
  assert.deepEqual(firstTab.errors, []);
});

test("web requests go through fetch with the game's size cap and refusals", async () => {
  const ask = (id, url) => firstTab.evaluate((id, url) => {
    Module.ccall("qs_web_get", null, ["number", "string"], [id, url]);
  }, id, url);
  const cases = [
    { url: base + "manifest.webmanifest", ok: true, body: /Quiz Studio/ },
    { url: base + "content.data", ok: false, body: /larger than 262144 bytes/ },  // content's web/maxResponseBytes
    { url: base + "no-such-file.json", ok: false, body: /HTTP error 404/ },
    { url: "file:///etc/hostname", ok: false, body: /only http and https/ },
    { url: base + "icons", ok: false, body: /refused a redirect/ },  // the server's redirect to icons/, not https
  ];
  for (const [i, c] of cases.entries()) await ask(i, c.url);
  await firstTab.waitForFunction((n) => Module.qsWebAnswers && Object.keys(Module.qsWebAnswers).length === n,
                                 { timeout: WAIT_MS }, cases.length);
  const answers = await firstTab.evaluate(() => Module.qsWebAnswers);
  for (const [i, c] of cases.entries()) {
    assert.equal(answers[i].ok, c.ok, c.url);
    assert.match(answers[i].body, c.body, c.url);
  }
});

test("a web request the server never answers ends at the client's time-out, the game running meanwhile", async () => {
  const TIMEOUT_MS = 300;  // the client's own, short: the game's is seconds
  const frames = (await probe(firstTab)).frames;
  const asked = Date.now();
  await firstTab.evaluate((url, ms) => {
    Module.ccall("qs_web_get_within", null, ["number", "string", "number"], [7, url, ms]);
  }, base + "test/no-answer", TIMEOUT_MS);
  await firstTab.waitForFunction(() => Module.qsWebAnswers && Module.qsWebAnswers[7], { timeout: WAIT_MS });
  const answer = await firstTab.evaluate(() => Module.qsWebAnswers[7]);
  assert.equal(answer.ok, false);
  assert.match(answer.body, /^no answer within 0\.3 s/);
  assert.ok(Date.now() - asked < WAIT_MS, "the time-out came far too late");
  assert.ok((await probe(firstTab)).frames > frames, "the game stood still while the request waited");
});

test("storage refused: the game plays on and says progress cannot be saved", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const refuse = () => { throw new DOMException("storage refused", "SecurityError"); };
    Object.defineProperty(window, "indexedDB", { get() { return { open: refuse, deleteDatabase: refuse }; } });
  });
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.setViewport(PHONE);
  await loadGame(page);
  const p = await until(page, "the title", (q) => button(q, "PlayButton") && q);
  assert.equal(await page.evaluate(() => Module.qsSaves.state), "refused");
  assert.notEqual(p.saveProblem, "");
  // The band is drawn: the danger red (#E74C3C) beside its centred text.
  assert.ok(p.saveNotice, "no save band");
  const red = (c) => Math.abs(c[0] - 0xe7) < 30 && Math.abs(c[1] - 0x4c) < 30 && Math.abs(c[2] - 0x3c) < 30;
  let rgb = [];
  for (const start = Date.now(); !red(rgb) && Date.now() - start < WAIT_MS;) {
    rgb = await pixel(page, p.saveNotice.x - 300, p.saveNotice.y);
    if (!red(rgb)) await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(red(rgb), `the band's pixel is ${rgb}`);
  await tap(page, button(p, "PlayButton"));
  await until(page, "a question", (q) => q.question);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the build without threads plays the same match", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, GAME + "&threads=0");
  assert.equal(await page.evaluate(() => Module.qsBuild), "quizstudio-st");
  const m = await playMatch(page);
  assert.ok(m.typed && m.results.success, "the match was not played to a win");
  const title = await leaveResults(page);
  assert.ok(title.level > m.before.level);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A phone with a notch and a home bar (its safe area, as the page's CSS
// env() gives it): the title's settings button, anchored to the top, comes
// down out of the notch as soon as the page says its size changed, and the
// header's band is carried on under the notch.
test("on a phone with a notch the top controls keep clear of it, the header's band under it", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(context);
    const settings = async () => button(await until(page, "the title", (q) => button(q, "SettingsButton") && q),
                                        "SettingsButton");
    const before = await settings();
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } });
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    const notch = 47 * PHONE.deviceScaleFactor;
    let after = before;
    for (const start = Date.now(); Math.abs(after.y - before.y - notch) > 1 && Date.now() - start < WAIT_MS;) {
      await new Promise((r) => setTimeout(r, 50));
      after = await settings();
    }
    assert.ok(Math.abs(after.y - before.y - notch) <= 1, `settings at ${before.y} -> ${after.y}, not ${notch} px lower`);
    assert.equal(after.x, before.x);
    // Under the notch the band's colour, as just below it.
    assert.deepEqual(await pixel(page, 390, 10), await pixel(page, 390, notch + 10));
    await tap(page, after);
    await until(page, "the settings, opened by a tap at the moved button", (q) => button(q, "SettingsCloseButton"));
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

// The phone's back gesture goes back in the game while there is something to
// go back from (a match pauses), and leaves the page from the title; the
// title offers no quitting, which a page cannot do.
test("the back gesture pauses a match, and on the title leaves the page", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto("about:blank");
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(String(e)));
    await page.setViewport(PHONE);
    await loadGame(page);
    const title = await until(page, "the title", (q) => button(q, "PlayButton") && q);
    await tap(page, button(title, "PlayButton"));
    await until(page, "a question", (q) => q.question && button(q, "PauseButton"));
    const game = page.url();
    await page.evaluate(() => history.back());
    const paused = await until(page, "the pause, from the back gesture", (q) => button(q, "ResumeButton") && q);
    assert.equal(page.url(), game, "the back gesture left the game");
    await tap(page, button(paused, "LeaveButton"));
    await until(page, "the title again", (q) => button(q, "PlayButton"));
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => location.href === "about:blank", { timeout: WAIT_MS });
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

// What a phone on the same network opens with `./play --web --lan`: the
// machine's own address over plain http, which browsers treat as neither
// secure nor isolated (no threads, no Web Locks, no service worker).
function networkAddress() {
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === "IPv4" && !a.internal) return a.address;
  return null;
}

test("over the machine's network address (plain http) the game plays on one thread and saves", async (t) => {
  const address = networkAddress();
  if (!address) return t.skip("this machine has no network address");
  const portFile = path.join(profile, "lan-port");
  const lan = spawn("python3", [path.join(root, "tools/web/serve.py"), site, "--port", "0", "--host", address,
                                "--port-file", portFile], { stdio: ["ignore", "ignore", "inherit"] });
  const context = await browser.createBrowserContext();
  try {
    for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await new Promise((r) => setTimeout(r, 50));
    const url = `http://${address}:${fs.readFileSync(portFile, "utf8").trim()}/`;
    const page = await context.newPage();
    page.errors = [];
    page.on("console", (m) => { if (m.type() === "error") page.errors.push(m.text()); });
    page.on("pageerror", (e) => page.errors.push(String(e)));
    await page.setViewport(PHONE);
    await page.goto(url + GAME, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.qsStartedAt, { timeout: WAIT_MS });
    assert.deepEqual(await page.evaluate(() => [isSecureContext, crossOriginIsolated, Module.qsBuild]),
                     [false, false, "quizstudio-st"]);
    const p = await until(page, "the title", (q) => button(q, "PlayButton") && q);
    assert.equal(p.saveProblem, "", "the page on the network does not save");
    await tap(page, button(p, "PlayButton"));
    await until(page, "a question", (q) => q.question);
    await savesStored(page);
    assert.equal(await page.evaluate(() => Module.qsSaves.state), "saved");
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    lan.kill();
  }
});

test("after a first visit the game opens without a network", async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, "?seed=7");
  await page.waitForFunction(() => Module.qsOfflineReady === true, { timeout: WAIT_MS });
  // No network: the site's server is gone (the last test: nothing after it needs it).
  server.kill();
  await new Promise((r) => server.once("exit", r));
  server = null;
  await loadGame(page, "?seed=7");
  await until(page, "the title, offline", (p) => button(p, "PlayButton"));
  assert.equal(await page.evaluate(() => Module.qsBuild), "quizstudio-mt");
  assert.deepEqual(page.errors, []);
  await context.close();
});
