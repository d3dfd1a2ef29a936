// The browser benchmark (not a test): the game in headless chromium at
// 540 x 960 and 1080 x 1920 canvas pixels. For each: the time from navigation
// to the first frame, every frame's time in the page (the title, a whole
// match played with touch, the idle shop; then, over a saved game of rank 6
// with 2,000 coins, the league globe dragged and turning back, and a shop
// visit with an unlock of each category), a bare canvas loop in the same page
// size (a full picture put on the canvas each frame: the floor any software
// renderer pays), the time the page spends in the canvas's putImageData (the
// present's share of a frame), and the page's memory. The league and the
// shop visit are those of the native benchmarks (league_render_bench.cpp,
// shop_render_bench.cpp), which bench/web/run.sh runs beside them.
//   node bench.js BASE_URL PREFS_FILE   (bench/web/run.sh serves the site,
//   writes the saved game with the desktop build and calls this)
"use strict";
const path = require("node:path");
const fs = require("node:fs");
const os = require("node:os");
const puppeteer = require("puppeteer-core");
const drive = require("../../tests/web_browser/drive");

const base = process.argv[2];
const savedGame = fs.readFileSync(process.argv[3]);  // prefs.sqlite: rank 6, 2,000 coins
const SIZES = [{ width: 540, height: 960, deviceScaleFactor: 1 }, { width: 540, height: 960, deviceScaleFactor: 2 }];

function stats(ms) {
  const s = [...ms].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { frames: s.length, median: at(0.5), p99: at(0.99) };
}

// The frames' times since the last call, and the milliseconds spent in
// putImageData meanwhile.
const frameTimes = (page) => page.evaluate(() => {
  const put = window.qsPutMs;
  window.qsPutMs = 0;
  return { ms: JSON.parse(Module.UTF8ToString(Module._qs_frame_times())), put };
});
const sceneStats = ({ ms, put }) => ({ ...stats(ms), putPerFrame: put / Math.max(1, ms.length) });

// Counts the time in putImageData, whoever calls it (SDL or the game).
function countPuts() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.qsPutMs = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const t = performance.now();
    put.apply(this, args);
    window.qsPutMs += performance.now() - t;
  };
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function barePage(browser, size) {
  const page = await browser.newPage();
  await page.setViewport({ ...size, isMobile: true, hasTouch: true });
  await page.setContent(`<canvas id=c style="position:fixed;inset:0;width:100vw;height:100vh"></canvas>`);
  const times = await page.evaluate(() => new Promise((done) => {
    const c = document.getElementById("c");
    c.width = Math.round(innerWidth * devicePixelRatio);
    c.height = Math.round(innerHeight * devicePixelRatio);
    const ctx = c.getContext("2d");
    const img = ctx.createImageData(c.width, c.height);
    const out = [];
    function frame() {
      const t = performance.now();
      img.data[(out.length * 4) % img.data.length] ^= 255;  // a changed picture each frame
      ctx.putImageData(img, 0, 0);
      out.push(performance.now() - t);
      if (out.length < 600) requestAnimationFrame(frame); else done(out);
    }
    requestAnimationFrame(frame);
  }));
  await page.close();
  return stats(times);
}

const GAME = "?seed=7&fixedStep=1&offline=0";

async function openGame(page) {
  await page.goto(base + GAME, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.qsFirstFrameAt, { timeout: 60000 });
}

// Canvas units of the game's 1080 x 1920 screen (origin in the middle, y
// up) to the page's CSS pixels.
const cssAt = (page, x, y) => page.evaluate((x, y) => {
  const c = Module.canvas, r = c.getBoundingClientRect();
  const scale = Math.min(c.width / 1080, c.height / 1920);
  return [r.left + (c.width / 2 + x * scale) * r.width / c.width, r.top + (c.height / 2 - y * scale) * r.height / c.height];
}, x, y);

// The league bench's drag: 120 frames a cycle, 60 of them dragging over the
// globe from (-200, 300) by (7, 2) canvas units a frame, then the release.
async function dragGlobe(page, cycles) {
  const frame = () => sleep(1000 / 60);
  for (let c = 0; c < cycles; c++) {
    const [x, y] = await cssAt(page, -200, 300);
    const touch = await page.touchscreen.touchStart(x, y);
    for (let i = 1; i < 60; i++) {
      await touch.move(...await cssAt(page, -200 + 7 * i, 300 + 2 * i));
      await frame();
    }
    await touch.end();
    await sleep(1000);
  }
}

const tapButton = async (page, name) => drive.tap(page, await drive.until(page, name, (p) => drive.button(p, name)));

// The shop bench's visit: an unlock of each category with its draw, a tab
// change and back (tools/scripts/shop_and_room_visit.txt from the shop on).
async function shopVisit(page) {
  const steps = [["ShopButton", 60], ["BuyButton", 240], ["Tab_PUPITRE", 60], ["BuyButton", 240],
                 ["Tab_SKIN", 60], ["ShopBackButton", 60]];
  for (const [name, frames] of steps) {
    await tapButton(page, name);
    await drive.waitFrames(page, frames);
  }
}

// The saved game of the league and the shop visit, put into the page's save
// folder at each load once the folder has been read from IndexedDB, before
// the game opens it: the page's removeRunDependency("saves") is wrapped as
// the game's script sets it.
function seedSave(bytes) {
  let module;
  Object.defineProperty(window, "Module", { configurable: true, get: () => module, set(m) {
    if (m === module) return;
    module = m;
    let remove;
    Object.defineProperty(m, "removeRunDependency", { configurable: true, set(f) { remove = f; }, get: () => remove && ((id) => {
      if (id === "saves") m.FS.writeFile("/data/prefs.sqlite", new Uint8Array(bytes));
      return remove(id);
    }) });
  } });
}

async function seededPage(browser, size) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...size, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(countPuts);
  await page.evaluateOnNewDocument(seedSave, [...savedGame]);
  await openGame(page);
  const p = await drive.until(page, "the title", (q) => drive.button(q, "LeagueButton") && q);
  if (p.balance !== 2000) throw new Error(`the saved game did not take: balance ${p.balance}`);
  const out = {};
  await frameTimes(page);
  await tapButton(page, "LeagueButton");
  await drive.waitFrames(page, 60);
  await frameTimes(page);
  await dragGlobe(page, 5);
  out.league = sceneStats(await frameTimes(page));
  await openGame(page);  // the saved game again, on the title, as the native visit starts
  await drive.until(page, "the title", (q) => drive.button(q, "ShopButton"));
  await frameTimes(page);
  await shopVisit(page);
  out.visit = sceneStats(await frameTimes(page));
  await context.close();
  return out;
}

async function gamePage(browser, size) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...size, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(countPuts);
  await openGame(page);
  const out = { firstFrameMs: await page.evaluate(() => Module.qsFirstFrameAt) };
  out.canvas = await page.evaluate(() => `${Module.canvas.width} x ${Module.canvas.height}`);
  out.build = await page.evaluate(() => Module.qsBuild);
  await frameTimes(page);
  await sleep(2000);
  out.title = sceneStats(await frameTimes(page));
  await drive.playMatch(page);
  await drive.leaveResults(page);
  out.match = sceneStats(await frameTimes(page));
  const shop = await drive.until(page, "the shop button", (p) => drive.button(p, "ShopButton"));
  await drive.tap(page, shop);
  await sleep(500);
  await frameTimes(page);
  await sleep(3000);
  out.shop = sceneStats(await frameTimes(page));
  const m = await page.metrics();
  out.jsHeapMB = m.JSHeapUsedSize / 1048576;
  out.wasmMB = await page.evaluate(() => Module.HEAP8.length / 1048576);
  await context.close();
  return out;
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qs-bench-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                           protocolTimeout: 300000 });
  const f = (x) => x.toFixed(2);
  console.log("| canvas | scene | frames | median ms | p99 ms | putImageData ms a frame | bare canvas median / p99 ms |");
  console.log("|---|---|---|---|---|---|---|");
  const extra = [];
  for (const size of SIZES) {
    const bare = await barePage(browser, size);
    const g = { ...await gamePage(browser, size), ...await seededPage(browser, size) };
    for (const scene of ["title", "match", "shop", "league", "visit"])
      console.log(`| ${g.canvas} | ${scene} | ${g[scene].frames} | ${f(g[scene].median)} | ${f(g[scene].p99)} | ${f(g[scene].putPerFrame)} | ${f(bare.median)} / ${f(bare.p99)} |`);
    extra.push(`${g.canvas} (${g.build}): first frame ${g.firstFrameMs.toFixed(0)} ms after navigation; ` +
               `memory: wasm ${g.wasmMB.toFixed(0)} MB + JS heap ${g.jsHeapMB.toFixed(1)} MB`);
  }
  console.log("");
  for (const e of extra) console.log(`- ${e}`);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
})().catch((e) => { console.error(e); process.exit(1); });
