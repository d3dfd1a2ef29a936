// Driving the game in a page as a player would, for the browser tests and
// the browser benchmark: what the game shows (its probe), taps on its
// controls through touch events, and a whole match played right.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const WAIT_MS = Number(process.env.QS_BROWSER_WAIT_MS || 90000);  // the longest wait for one thing the game shows

// QS_BROWSER_SHOTS=DIR keeps pictures of the flow (README's screenshots).
const shotsDir = process.env.QS_BROWSER_SHOTS;
async function shot(page, name) {
  if (!shotsDir || page.shotsTaken?.has(name)) return;
  (page.shotsTaken ??= new Set()).add(name);
  fs.mkdirSync(shotsDir, { recursive: true });
  await page.screenshot({ path: path.join(shotsDir, `web_${name}.png`) });
}

const probe = (page) => page.evaluate(() => Module.qsProbe());

async function until(page, what, check) {
  const start = Date.now();
  for (;;) {
    const p = await probe(page);
    const got = check(p);
    if (got) return got;
    if (Date.now() - start > WAIT_MS) {
      const picture = path.join(os.tmpdir(), `qs-browser-failure-${Date.now()}.png`);
      await page.screenshot({ path: picture }).catch(() => {});
      throw new Error(`the game never showed ${what} (picture: ${picture}); last: ${JSON.stringify(p)}`);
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
  await tapTaken(page, play, (q) => !button(q, "PlayButton"), "the match started", 600);
  let answered = 0, typed = false, lastFrame = -1;
  for (const start = Date.now(); Date.now() - start < 4 * WAIT_MS;) {
    const p = await probe(page);
    if (p.success || p.gameOver) {
      if (shotsDir) { await waitFrames(page, 60); await shot(page, "results"); }
      return { before, results: p, answered, typed };
    }
    if (p.frames === lastFrame) { await new Promise((r) => setTimeout(r, 20)); continue; }
    lastFrame = p.frames;
    if (p.question && p.typed) {
      const keys = await settledKeys(page);
      if (keys.length) {
        const word = p.goodAnswer.toUpperCase().replace(/[^A-Z]/g, "");
        for (const [i, letter] of [...word].entries()) {
          const k = keys.find((b) => b.name === "Key_" + letter);
          assert.ok(k, `no key ${letter} on the game's keyboard`);
          await tapTaken(page, k, (q) => (q.typedWord || "").length > i || !q.typed, `the letter ${letter}`);
        }
        if (shotsDir) { await waitFrames(page, 4); await shot(page, "typed"); }
        await tapTaken(page, keys.find((b) => b.name === "KeyReturn"),
                       (q) => !q.question || !q.typed || q.success || q.gameOver, "OK on the typed answer", 3000);
        typed = true;
      }
      continue;
    }
    if (p.question) {
      const good = p.buttons.find((b) => b.good === true);
      if (good) {
        if (answered === 1 && shotsDir) { await waitFrames(page, 20); await shot(page, "question"); }
        // A tap that found the answers still moving in is tried again.
        if (await tapUntil(page, good, (q) => !q.buttons.some((b) => b.good === true) || !q.question)) answered++;
        continue;
      }
    }
    await new Promise((r) => setTimeout(r, 20));
  }
  throw new Error("the match did not end");
}

// Taps a control and waits up to `frames` game frames for `done`; the
// probe then, or null when the tap was not taken.
async function tapUntil(page, b, done, frames = 120) {
  await tap(page, b);
  const at = (await probe(page)).frames;
  for (;;) {
    const q = await probe(page);
    if (done(q)) return q;
    if (q.frames >= at + frames) return null;
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The same, tried three times: a control that a finger never gets through
// to is a fault.
async function tapTaken(page, b, done, what, frames = 120) {
  for (let i = 0; i < 3; i++) {
    const q = await tapUntil(page, b, done, frames);
    if (q) return q;
  }
  throw new Error(`three taps on ${b.name} and still not ${what}`);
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
  const gone = (p) => !p.buttons.some((b) => b.name === go.name);
  await tapTaken(page, go, gone, "the results left", 600);
  return until(page, "the title again", (p) => button(p, "PlayButton") && !p.success && !p.gameOver && p);
}


module.exports = { WAIT_MS, probe, until, button, tap, countColour, pixel, playMatch, leaveResults, waitFrames, shot };
