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

const site = path.resolve(process.argv[2] || path.join(__dirname, "../../build-web/site"));
const root = path.resolve(__dirname, "../..");
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const GAME = "?seed=7&fixedStep=1&stepsPerFrame=4&offline=0";
const WAIT_MS = Number(process.env.QS_BROWSER_WAIT_MS || 90000);  // the longest wait for one thing the game shows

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
  server = spawn("python3", [path.join(root, "tools/web/serve.py"), site, "--port", "0", "--port-file", portFile],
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
  page.on("console", (m) => { if (m.type() === "error") page.errors.push(m.text()); });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.setViewport(PHONE);
  return loadGame(page, query);
}

async function loadGame(page, query = GAME) {
  await page.goto(base + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.qsStartedAt, { timeout: WAIT_MS });
  return page;
}

const probe = (page) => page.evaluate(() => Module.qsProbe());

async function until(page, what, check) {
  const start = Date.now();
  for (;;) {
    const p = await probe(page);
    const got = check(p);
    if (got) return got;
    if (Date.now() - start > WAIT_MS) {
      const shot = path.join(os.tmpdir(), `qs-browser-failure-${Date.now()}.png`);
      await page.screenshot({ path: shot }).catch(() => {});
      throw new Error(`the game never showed ${what} (picture: ${shot}); last: ${JSON.stringify(p)}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

const button = (p, name) => p.buttons.find((b) => b.name === name);

// A finger on a control: canvas pixels to the page's CSS pixels, then a
// touch start and end through the DevTools protocol.
async function tap(page, b) {
  const css = await page.evaluate((x, y) => {
    const r = Module.canvas.getBoundingClientRect();
    return [r.left + x * r.width / Module.canvas.width, r.top + y * r.height / Module.canvas.height];
  }, b.x, b.y);
  await page.touchscreen.tap(css[0], css[1]);
}

// How many canvas pixels of the top third are close to a colour.
function countColour(page, rgb, tolerance = 40) {
  return page.evaluate((rgb, tol) => {
    const c = Module.canvas;
    const data = c.getContext("2d").getImageData(0, 0, c.width, Math.floor(c.height / 3)).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4)
      if (Math.abs(data[i] - rgb[0]) < tol && Math.abs(data[i + 1] - rgb[1]) < tol && Math.abs(data[i + 2] - rgb[2]) < tol) n++;
    return n;
  }, rgb, tolerance);
}

// PLAY, every answer tapped (the right one), the typed question's letters on
// the game's keyboard, up to the results; then the control that goes on.
async function playMatch(page) {
  const play = await until(page, "the title's PLAY", (p) => button(p, "PlayButton"));
  const before = await probe(page);
  await tap(page, play);
  let answered = 0, typed = false, lastFrame = -1;
  for (const start = Date.now(); Date.now() - start < 4 * WAIT_MS;) {
    const p = await probe(page);
    if (p.success || p.gameOver) {
      return { before, results: p, answered, typed };
    }
    if (p.frames === lastFrame) { await new Promise((r) => setTimeout(r, 20)); continue; }
    lastFrame = p.frames;
    if (p.question && p.typed) {
      const keys = await settledKeys(page);
      if (keys.length) {
        for (const letter of p.goodAnswer.toUpperCase().replace(/[^A-Z]/g, "")) {
          const k = keys.find((b) => b.name === "Key_" + letter);
          assert.ok(k, `no key ${letter} on the game's keyboard`);
          await tap(page, k);
          await waitFrames(page, 2);
        }
        await tap(page, keys.find((b) => b.name === "KeyReturn"));
        typed = true;
        await until(page, "the typed question's reveal", (q) => !q.question || !q.typed || q.success || q.gameOver);
      }
      continue;
    }
    if (p.question) {
      const good = p.buttons.find((b) => b.good === true);
      if (good) {
        await tap(page, good);
        answered++;
        await until(page, "the answer taken", (q) => !q.buttons.some((b) => b.good === true) || !q.question);
      }
    }
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error("the match did not end");
}

function pixel(page, x, y) {
  return page.evaluate((x, y) => Array.from(Module.canvas.getContext("2d").getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)), x, y);
}

// The game's keyboard once it has slid in: the same places 10 frames apart.
async function settledKeys(page) {
  const place = (p) => JSON.stringify(p.buttons.filter((b) => b.name.startsWith("Key")));
  for (let last = null; ;) {
    const p = await probe(page);
    if (!p.question || !p.typed) return [];
    if (last !== null && place(p) === last && last !== "[]") return p.buttons.filter((b) => b.name.startsWith("Key"));
    last = place(p);
    await waitFrames(page, 10);
  }
}

async function waitFrames(page, n) {
  const at = (await probe(page)).frames;
  await until(page, `${n} frames`, (p) => p.frames >= at + n);
}

// After the results: the control that takes the winnings, back to the title.
async function leaveResults(page) {
  const go = await until(page, "a control on the results", (p) =>
    ["CollectButton", "RestartButton", "LostItButton"].map((n) => button(p, n)).find(Boolean));
  await tap(page, go);
  return until(page, "the title again", (p) => button(p, "PlayButton") && !p.success && !p.gameOver && p);
}

async function savesStored(page) {
  await page.waitForFunction(() => Module.qsSaves.stored > 0 && !Module.qsSaves.dirty && !Module.qsSaves.syncing,
                             { timeout: WAIT_MS });
}

let firstTab;

test("the page loads and shows the title, without console errors", async () => {
  firstTab = await openGame();
  const p = await until(firstTab, "the title", (q) => button(q, "PlayButton") && q);
  assert.equal(await firstTab.evaluate(() => Module.qsBuild), "quizstudio-mt");
  assert.equal(await firstTab.evaluate(() => crossOriginIsolated), true);
  assert.equal(await firstTab.evaluate(() => [Module.canvas.width, Module.canvas.height].join("x")), "780x1688");
  // The title's yellow letters are on the canvas, not only in a log.
  assert.ok(await countColour(firstTab, [255, 201, 60]) > 2000, "no title letters in the picture");
  assert.equal(p.saveProblem, "");
  assert.deepEqual(firstTab.errors, []);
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
  const rgb = await pixel(page, p.saveNotice.x - 300, p.saveNotice.y);
  assert.ok(Math.abs(rgb[0] - 0xe7) < 30 && Math.abs(rgb[1] - 0x4c) < 30 && Math.abs(rgb[2] - 0x3c) < 30,
            `the band's pixel is ${rgb}`);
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
