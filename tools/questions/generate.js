#!/usr/bin/env node
// Builds Quiz Studio's question bank, its pictures (flags, element tiles and
// country outlines) and the opponent name lists from pinned npm data packages
// and the handwritten questions (handwritten.tsv and written/*.tsv), then
// checks the result.
//
//   node generate.js              regenerate everything under content/, then check
//   node generate.js --check      only check what is already under content/
//   node generate.js --reproduce  generate into a scratch folder and compare it,
//                                 byte for byte, with what is under content/
//
// Every random choice (wrong answers, ordering, names) comes from a PRNG with
// a fixed seed, so running it again gives byte-identical files.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

import { HERE, dataFile, fold, answerKey, containsWords, typeable, makeQuestion, byLevelThenShuffled, TYPED_ANSWER, TYPED_WRONG, MAX_ANSWER_LENGTH } from './lib/common.js';
import { loadCountries, countryPools, namedAfter } from './lib/countries.js';
import { loadElements, elementPools, checkTileFonts, tileSvg, tileProblems, TILE_WIDTH, TILE_HEIGHT } from './lib/elements.js';
import { mathsPools } from './lib/maths.js';
import { orderQuestions, spread } from './lib/order.js';
import { loadShapes, drawOutline, outlinePool } from './lib/outlines.js';
import { decodePng, encodePng } from './lib/png.js';
import { answerInQuestion, checkNearDuplicates, decoyKindProblem } from './lib/checks.js';
import { buildNames } from './lib/names.js';

const ROOT = path.resolve(HERE, '..', '..');
const HANDWRITTEN_FILE = path.join(HERE, 'handwritten.tsv');
const outputs = (content) => ({
  content,
  questions: path.join(content, 'questions.csv'),
  meta: path.join(content, 'questions.meta.json'),
  pictures: path.join(content, 'resources', 'ImageQuestions_Sprites'),
  names: path.join(content, 'resources', 'names'),
});

// The bank's rules, written into questions.meta.json for `quizstudio bank check`.
// Questions per match come from the game's own settings.
const PER_MATCH = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'match.json'), 'utf8')).countTurn;
const RULES = {
  minQuestions: 2000,
  minCategories: 15,
  maxCategoryShare: 0.2,
  maxCategoryPerMatch: 2,
  minPictureQuestions: 250,
  minPictureKinds: 3,
  minTypeable: 250,
  // Questions made from a template (every generated one) against handwritten ones.
  maxTemplateShare: 0.35,
  maxTemplatePerMatch: 1,
  maxTemplateMatchShare: { capital: 0.4 },
  maxTemplateCount: { continent: 10 },
  minHandwrittenPerMatch: 2,
  // Difficulty: the first matches are easy, every match from this one mixes
  // levels, and the mean level of each tenth of the bank is no lower than the
  // tenth's before it (give or take the slack).
  mixedLevelsFromMatch: 4,
  levelBands: 10,
  levelBandSlack: 0.15,
  maxTypedLevel: 3,
  // Every question carries its source or reasoning in the metadata.
  requireSources: true,
};
// Share of templates and of one category in the generated bank, a little under the rules.
const TEMPLATE_TARGET = 0.34;
const CATEGORY_CAP = 0.19;
// Matches of level 1 only at the start of the bank.
const EASY_MATCHES = RULES.mixedLevelsFromMatch - 1;
const MIN_NAMES = 150;
const FLAG_WIDTH = 640;
const FLAG_HEIGHT = 480;
const MAX_PICTURE_BYTES = 6 * 1024 * 1024;
export const PICTURE_KINDS = { flag_: 'flags', element_: 'element tiles', outline_: 'country outlines' };
const pictureKind = (name) => Object.keys(PICTURE_KINDS).find((p) => name.startsWith(p));
// The league shows these flags, so their flag questions are always in the bank.
const LEAGUE_FLAGS = new Set(JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'league.json'), 'utf8')).localisations.map((l) => l.flag.toUpperCase()));

// ---------------------------------------------------------------------------
// Handwritten questions: handwritten.tsv, then every written/*.tsv by name.

const HANDWRITTEN_COLUMNS = ['category', 'level', 'question', 'good', 'wrong1', 'wrong2', 'wrong3', 'subject', 'typed', 'source'];

export function handwrittenFiles() {
  const dir = path.join(HERE, 'written');
  const more = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.tsv')).sort().map((f) => path.join(dir, f)) : [];
  return [HANDWRITTEN_FILE, ...more];
}

function handwrittenPool() {
  return handwrittenFiles().flatMap(readHandwritten);
}

function readHandwritten(file) {
  const name = path.relative(HERE, file);
  const lines = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n').split('\n');
  if (lines[0] !== HANDWRITTEN_COLUMNS.join('\t')) throw new Error(`${name}: the first line must name the columns`);
  const out = [];
  lines.slice(1).forEach((line, i) => {
    if (!line.trim() || line.startsWith('#')) return;
    const cells = line.split('\t');
    const where = `${name} line ${i + 2}`;
    if (cells.length !== HANDWRITTEN_COLUMNS.length) throw new Error(`${where}: ${cells.length} cells, ${HANDWRITTEN_COLUMNS.length} wanted`);
    const [category, level, question, good, w1, w2, w3, subject, typed, source] = cells.map((c) => c.trim());
    if (!/^[a-z]+$/.test(category)) throw new Error(`${where}: category "${category}"`);
    if (!/^[1-4]$/.test(level)) throw new Error(`${where}: level "${level}" is not 1 to 4`);
    if (!question || !good || !w1 || !w2 || !w3) throw new Error(`${where}: an empty question or answer`);
    if (!source) throw new Error(`${where}: no source or reasoning`);
    if (typed !== '' && typed !== 'no') throw new Error(`${where}: typed is "${typed}", empty or "no" wanted`);
    if (/"/.test(question)) throw new Error(`${where}: the question holds a double quote`);
    if (/[,"]/.test([good, w1, w2, w3].join(''))) throw new Error(`${where}: an answer holds a comma or a double quote`);
    // A subject named by the good answer is that answer: "Shakespeare" for "William Shakespeare".
    const about = containsWords(good, subject) ? good : subject;
    if ([w1, w2, w3].some((w) => containsWords(w, about))) throw new Error(`${where}: a wrong answer holds the subject "${about}"`);
    out.push(makeQuestion({ kind: 'handwritten', template: '', category, level: Number(level), question, good, wrong: [w1, w2, w3], subject: about, source, noTyping: typed === 'no', where }));
  });
  return out;
}

// ---------------------------------------------------------------------------
// Building

// Every generated question by template, each list from easy to hard.
function templatePools() {
  const countries = loadCountries();
  const pools = new Map();
  const all = [...Object.values(countryPools(countries)).flat(), ...Object.values(elementPools(loadElements())).flat(),
    ...Object.values(mathsPools()).flat(), ...outlinePool(countries)];
  for (const q of all) {
    if (!q.template) throw new Error(`no template for "${q.question}"`);
    if (!q.wrong || q.wrong.length !== 3) throw new Error(`${q.template}: no three wrong answers for "${q.question}" (${q.good})`);
    if (!pools.has(q.template)) pools.set(q.template, []);
    pools.get(q.template).push(q);
  }
  for (const [t, l] of pools) pools.set(t, [...l].sort((a, b) => a.level - b.level));
  return { pools, countries };
}

// A category's questions from easy to hard. Within a level, handwritten
// questions keep their order in the files (best known first).
function byDifficulty(list) {
  return [...list].sort((a, b) => a.level - b.level);
}

// Each handwritten category capped to its share of the bank to be (its
// hardest questions are the ones left out).
function capHandwritten(hand) {
  const total = Math.floor(hand.length / (1 - TEMPLATE_TARGET));
  const cap = Math.floor(total * CATEGORY_CAP);
  const byCategory = new Map();
  for (const q of hand) {
    if (!byCategory.has(q.category)) byCategory.set(q.category, []);
    byCategory.get(q.category).push(q);
  }
  return [...byCategory.keys()].sort().flatMap((c) => byDifficulty(byCategory.get(c)).slice(0, cap));
}

// How many questions of each template: the pictures first (the rule's count
// and a little more, or two fifths of the templates' share), then the others
// by weight, within each template's own limits.
const WEIGHTS = { capital: 5, currency: 2, continent: 1 };
function templateQuotas(pools, budget, matches, categoryRoom) {
  const quota = new Map([...pools.keys()].map((t) => [t, 0]));
  const limit = (t) => {
    let n = Math.min(pools.get(t).length, matches);
    if (RULES.maxTemplateCount[t] !== undefined) n = Math.min(n, RULES.maxTemplateCount[t]);
    if (RULES.maxTemplateMatchShare[t] !== undefined) n = Math.min(n, Math.floor(matches * RULES.maxTemplateMatchShare[t]) - 1);
    return n;
  };
  const category = (t) => pools.get(t)[0].category;
  const used = new Map();
  // Round after round, each template takes up to its weight while it has room.
  const fill = (templates, want, weight) => {
    let given = 0;
    for (let moved = true; moved && given < want;) {
      moved = false;
      for (const t of templates) {
        for (let k = 0; k < weight(t) && given < want; k++) {
          const c = category(t);
          if (quota.get(t) >= limit(t) || (used.get(c) || 0) >= categoryRoom) break;
          quota.set(t, quota.get(t) + 1);
          used.set(c, (used.get(c) || 0) + 1);
          given++;
          moved = true;
        }
      }
    }
    return given;
  };
  const pictures = [...pools.keys()].filter((t) => pools.get(t).some((q) => q.picture)).sort();
  const others = [...pools.keys()].filter((t) => !pictures.includes(t)).sort();
  const wantPictures = Math.min(budget, Math.max(RULES.minPictureQuestions + 5, Math.round(budget * 0.4)));
  const p = fill(pictures, wantPictures, () => 1);
  fill(others, budget - p, (t) => WEIGHTS[t] || 1);
  return quota;
}

// The questions of one template for its quota: those the game needs first,
// then taken evenly from easiest to hardest.
function pickFromPool(list, n) {
  const must = list.filter((q) => q.template === 'flag' && LEAGUE_FLAGS.has(q.picture.slice(5, 7).toUpperCase()));
  const rest = list.filter((q) => !must.includes(q));
  const picked = new Set([...must, ...spread(rest, Math.max(0, n - must.length))]);
  return list.filter((q) => picked.has(q));
}

function selectBank() {
  const hand = capHandwritten(handwrittenPool());
  const { pools, countries } = templatePools();
  // Templates take up to TEMPLATE_TARGET of the bank (fewer when their data
  // runs out); the bank is whole matches.
  const wanted = Math.floor((hand.length * TEMPLATE_TARGET) / (1 - TEMPLATE_TARGET));
  const roughMatches = Math.floor((hand.length + wanted) / PER_MATCH);
  const categoryRoom = Math.floor(roughMatches * PER_MATCH * CATEGORY_CAP);
  const handByCategory = new Map();
  for (const q of hand) handByCategory.set(q.category, (handByCategory.get(q.category) || 0) + 1);
  // Generated geography and maths share their categories with handwritten questions.
  const room = categoryRoom - Math.max(handByCategory.get('geography') || 0, handByCategory.get('maths') || 0);
  const quotas = templateQuotas(pools, wanted, roughMatches, room);
  const made = [...quotas.values()].reduce((a, n) => a + n, 0);
  // Whole matches: the template with the largest quota gives up the rest.
  const extra = (hand.length + made) % PER_MATCH;
  const largest = [...quotas].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0][0];
  quotas.set(largest, quotas.get(largest) - extra);
  const total = hand.length + made - extra;
  const questions = [...hand, ...[...quotas].flatMap(([t, n]) => pickFromPool(pools.get(t), n))];
  if (questions.length !== total) throw new Error(`${questions.length} questions picked, ${total} wanted`);
  return { questions, total, countries };
}

function generateInto(out) {
  const { questions, total, countries } = selectBank();
  const ordered = orderQuestions(questions, {
    perMatch: PER_MATCH, maxPerMatch: RULES.maxCategoryPerMatch, maxShare: RULES.maxCategoryShare, total,
    minHandwritten: RULES.minHandwrittenPerMatch, mixFrom: RULES.mixedLevelsFromMatch, maxTypedLevel: RULES.maxTypedLevel,
    easyMatches: EASY_MATCHES,
  });
  fs.mkdirSync(out.content, { recursive: true });
  fs.writeFileSync(out.questions, ordered.map((q, i) => [String(i + 1), q.question, q.good, ...q.wrong, q.picture].join(',')).join('\n') + '\n');
  fs.writeFileSync(out.meta, metadataText(ordered));
  writePictures(out.pictures, ordered, countries);
  return ordered;
}

// One entry per line, so a change to one question is a one-line change.
function metadataText(ordered) {
  const head = { questionsPerMatch: PER_MATCH, ...RULES };
  const entries = ordered.map((q) => '    ' + JSON.stringify({ category: q.category, subject: q.subject, level: q.level, template: q.template, source: q.source }));
  const rules = Object.entries(head).map(([k, v]) => `  ${JSON.stringify(k)}: ${JSON.stringify(v)},`);
  return ['{', ...rules, '  "questions": [', entries.join(',\n'), '  ]', '}', ''].join('\n');
}

function writePictures(dir, ordered, countries) {
  try {
    execFileSync('rsvg-convert', ['--version'], { stdio: 'ignore' });
  } catch {
    throw new Error('rsvg-convert is needed to draw the flags and the element tiles (Debian: apt-get install librsvg2-bin)');
  }
  if (ordered.some((q) => q.element)) checkTileFonts();
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (pictureKind(f)) fs.unlinkSync(path.join(dir, f));
  const flagDir = dataFile('flag-icons', path.join('flags', '4x3'));
  const shapes = ordered.some((q) => q.outline) ? loadShapes(countries) : [];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quizstudio-pictures-'));
  // rsvg-convert's RGBA is stored again with a palette: a quarter of the bytes.
  const render = (svg, width, height) => {
    const drawn = path.join(scratch, 'drawn.png');
    execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-o', drawn, svg]);
    return decodePng(fs.readFileSync(drawn));
  };
  try {
    for (const q of ordered) {
      if (!q.picture) continue;
      const file = path.join(dir, q.picture);
      if (q.element) {
        const svg = path.join(scratch, 'tile.svg');
        fs.writeFileSync(svg, tileSvg(q.element));
        const tile = render(svg, TILE_WIDTH, TILE_HEIGHT);
        const problems = tileProblems(tile);
        if (problems.length) throw new Error(`${q.picture}: ${problems.join('; ')}`);
        fs.writeFileSync(file, encodePng(tile));
      } else if (q.outline) {
        fs.writeFileSync(file, drawOutline(q.outline, shapes));
      } else {
        fs.writeFileSync(file, encodePng(render(path.join(flagDir, `${q.picture.slice(5, 7)}.svg`), FLAG_WIDTH, FLAG_HEIGHT)));
      }
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function writeNames(dir) {
  const names = await buildNames();
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'men.txt'), names.male.join('\n'));
  fs.writeFileSync(path.join(dir, 'women.txt'), names.female.join('\n'));
}

// ---------------------------------------------------------------------------
// Checks

// Parses one line the way the game does: cell 0 ignored, the last five cells
// are good answer, three wrong answers and picture, the rest is the question.
function parseLine(line) {
  const cells = line.split(',');
  const n = cells.length;
  return {
    cells: n,
    number: cells[0],
    question: n >= 7 ? cells.slice(1, n - 5).join(',') : '',
    good: cells[n - 5],
    wrong: [cells[n - 4], cells[n - 3], cells[n - 2]],
    picture: cells[n - 1],
  };
}

function checkLines(lines, meta, fail) {
  const seenQuestions = new Set();
  const used = new Set();
  const kinds = new Map();
  let typeableCount = 0;
  lines.forEach((line, i) => {
    const where = `questions.csv line ${i + 1}`;
    if (!line.trim()) return fail(`${where}: empty line`);
    if (line.includes('"')) fail(`${where}: double quote`);
    const p = parseLine(line);
    if (p.cells < 7) return fail(`${where}: ${p.cells} cells, at least 7 needed`);
    if (p.number !== String(i + 1)) fail(`${where}: number cell is "${p.number}"`);
    if (!p.question.trim() || p.question !== p.question.trim()) fail(`${where}: empty question or spaces around it`);
    const answers = [p.good, ...p.wrong];
    for (const a of answers) {
      if (!a || a !== a.trim()) fail(`${where}: empty answer or spaces around "${a}"`);
      if (a && a.length > MAX_ANSWER_LENGTH) fail(`${where}: answer "${a}" longer than ${MAX_ANSWER_LENGTH}`);
    }
    if (new Set(answers.map(answerKey)).size !== 4) fail(`${where}: answers not all different: ${answers.join(' / ')}`);
    const key = `${fold(p.question)}|${p.picture}`;
    if (seenQuestions.has(key)) fail(`${where}: duplicate question "${p.question}"`);
    seenQuestions.add(key);
    if (p.picture) {
      if (!/^[A-Za-z0-9_]+\.png$/.test(p.picture)) fail(`${where}: odd picture name "${p.picture}"`);
      used.add(p.picture.replace(/\.[^.]*$/, ''));
      const kind = pictureKind(p.picture) || 'other';
      kinds.set(kind, (kinds.get(kind) || 0) + 1);
    }
    const m = meta[i] || {};
    const canType = typeable({ good: p.good, wrong: p.wrong, picture: p.picture });
    if (canType) typeableCount++;
    if (i % PER_MATCH === PER_MATCH - 1 && !canType) fail(`${where}: the typed turn's question cannot be typed (${p.good})`);
    if (m.subject && answers.some((a) => fold(a) !== fold(m.subject) && containsWords(a, m.subject)))
      fail(`${where}: an answer holds the subject "${m.subject}"`);
  });
  const rows = lines.map(parseLine);
  checkSpellings(rows, fail);
  rows.forEach((p, i) => {
    const m = meta[i] || {};
    const given = answerInQuestion({ question: p.question, good: p.good, wrong: p.wrong, subject: m.subject, template: m.template });
    if (given) fail(`questions.csv line ${i + 1}: ${given}`);
  });
  checkNearDuplicates(rows, meta, fail);
  checkDecoys(rows, meta, fail);
  return { used, kinds, typeableCount };
}

// A name written two ways across the bank ("Reykjavik" and "Reykjavík") reads as a slip.
function checkSpellings(rows, fail) {
  const first = new Map();
  rows.forEach((p, i) => {
    for (const a of [p.good, ...p.wrong]) {
      for (const w of (a || '').split(/[^A-Za-z0-9\u0080-\uffff]+/)) {
        if (w.length < 3) continue;
        const k = fold(w);
        if (!first.has(k)) first.set(k, [w.toLowerCase(), i]);
        else if (first.get(k)[0] !== w.toLowerCase()) fail(`questions.csv line ${i + 1}: "${w}" is written "${first.get(k)[0]}" on line ${first.get(k)[1] + 1}`);
      }
    }
  });
}

// The rules over matches and the whole bank, from the metadata.
function checkSpread(meta, fail) {
  const count = new Map();
  const lastSeen = new Map();
  meta.forEach((m, i) => {
    count.set(m.category, (count.get(m.category) || 0) + 1);
    if (!m.source) fail(`questions.meta.json entry ${i + 1}: no source`);
    if (m.subject) {
      const k = fold(m.subject);
      if (lastSeen.has(k) && Math.floor(i / PER_MATCH) <= Math.floor(lastSeen.get(k) / PER_MATCH) + 1)
        fail(`line ${i + 1}: "${m.subject}" also on line ${lastSeen.get(k) + 1}, in this match or the one before`);
      lastSeen.set(k, i);
    }
  });
  if (count.size < RULES.minCategories) fail(`${count.size} categories, at least ${RULES.minCategories} wanted`);
  for (const [c, n] of count) if (n > RULES.maxCategoryShare * meta.length) fail(`category ${c}: ${n} of ${meta.length} questions`);
  for (let s = 0; s + PER_MATCH <= meta.length; s += PER_MATCH) {
    const inMatch = new Map();
    for (const m of meta.slice(s, s + PER_MATCH)) inMatch.set(m.category, (inMatch.get(m.category) || 0) + 1);
    for (const [c, n] of inMatch) if (n > RULES.maxCategoryPerMatch) fail(`match ${s / PER_MATCH + 1}: ${n} questions of ${c}`);
  }
  checkTemplates(meta, fail);
  checkLevels(meta, fail);
  return count;
}

// Templates against handwritten questions, over the bank and in each match.
function checkTemplates(meta, fail) {
  const templated = meta.filter((m) => m.template).length;
  if (templated > RULES.maxTemplateShare * meta.length)
    fail(`${templated} of ${meta.length} questions come from templates, more than ${RULES.maxTemplateShare * 100} %`);
  const perTemplate = new Map();
  const matchesWith = new Map();
  for (let s = 0, match = 1; s + PER_MATCH <= meta.length; s += PER_MATCH, match++) {
    const inMatch = new Map();
    let handwritten = 0;
    for (const m of meta.slice(s, s + PER_MATCH)) {
      if (!m.template) handwritten++;
      else inMatch.set(m.template, (inMatch.get(m.template) || 0) + 1);
    }
    for (const [t, n] of inMatch) {
      perTemplate.set(t, (perTemplate.get(t) || 0) + n);
      matchesWith.set(t, (matchesWith.get(t) || 0) + 1);
      if (n > RULES.maxTemplatePerMatch) fail(`match ${match}: ${n} questions of the template ${t}`);
    }
    if (handwritten < RULES.minHandwrittenPerMatch) fail(`match ${match}: ${handwritten} handwritten questions, at least ${RULES.minHandwrittenPerMatch} wanted`);
  }
  const matches = Math.floor(meta.length / PER_MATCH);
  for (const [t, share] of Object.entries(RULES.maxTemplateMatchShare))
    if ((matchesWith.get(t) || 0) > share * matches) fail(`the template ${t} is in ${matchesWith.get(t)} of ${matches} matches, more than ${share * 100} %`);
  for (const [t, most] of Object.entries(RULES.maxTemplateCount))
    if ((perTemplate.get(t) || 0) > most) fail(`${perTemplate.get(t)} questions of the template ${t}, at most ${most}`);
}

// The first matches easy, then every match mixing levels; the mean level of
// each tenth of the bank no lower than the one before; the typed turn answerable.
function checkLevels(meta, fail) {
  for (let s = 0, match = 1; s + PER_MATCH <= meta.length; s += PER_MATCH, match++) {
    const levels = new Set(meta.slice(s, s + PER_MATCH).map((m) => m.level));
    if (match >= RULES.mixedLevelsFromMatch && levels.size < 2) fail(`match ${match}: every question of level ${[...levels][0]}`);
    const typed = meta[s + PER_MATCH - 1];
    if (typed.level > RULES.maxTypedLevel) fail(`match ${match}: the typed turn is of level ${typed.level}, at most ${RULES.maxTypedLevel}`);
  }
  const means = [];
  for (let b = 0; b < RULES.levelBands; b++) {
    const part = meta.slice(Math.floor((b * meta.length) / RULES.levelBands), Math.floor(((b + 1) * meta.length) / RULES.levelBands));
    means.push(part.reduce((sum, m) => sum + m.level, 0) / Math.max(1, part.length));
  }
  means.forEach((m, b) => {
    if (b > 0 && m < means[b - 1] - RULES.levelBandSlack) fail(`part ${b + 1} of ${RULES.levelBands} of the bank: mean level ${m.toFixed(2)} after ${means[b - 1].toFixed(2)}`);
  });
  if (means.length > 1 && means[means.length - 1] <= means[0]) fail('the mean level does not rise along the bank');
  return means;
}

// Decoys of the answer's own kind and fame: an element tile's decoys begin
// with its symbol's letter where the table has such names, and a little-known
// country's capital is never offered with the best-known capitals.
function checkDecoys(rows, meta, fail) {
  let elements;
  let countries;
  try {
    elements = [...loadElements().values()];
    countries = loadCountries();
  } catch {
    return fail('decoys: the data packages are not installed (npm ci)');
  }
  const famousCapitals = new Set(countries.filter((c) => c.tier === 1 && c.capital).map((c) => fold(c.capital)));
  rows.forEach((p, i) => {
    const m = meta[i] || {};
    const where = `questions.csv line ${i + 1}`;
    const kind = decoyKindProblem(p);
    if (kind) fail(`${where}: ${kind}`);
    if (m.template === 'tile') {
      const letter = p.picture.slice(8, 9).toUpperCase();
      const alike = elements.filter((e) => e.name[0] === letter && fold(e.name) !== fold(p.good));
      const off = p.wrong.filter((w) => w[0] !== letter);
      if (off.length && alike.length > p.wrong.length - off.length) fail(`${where}: decoy ${off[0]} does not begin with ${letter} as ${alike.map((e) => e.name).join(', ')} do`);
    }
    if (m.template === 'capital' && m.level === 3 && fold(p.good) !== fold(m.subject || '')) {
      const famous = p.wrong.find((w) => famousCapitals.has(fold(w)));
      if (famous) fail(`${where}: the famous ${famous} offered for the capital of ${m.subject}`);
    }
  });
}

function checkPictures(dir, used, fail) {
  const files = fs.existsSync(dir) ? fs.readdirSync(dir) : [];
  const baseNames = new Set();
  let bytes = 0;
  for (const f of files) {
    const base = f.replace(/\.[^.]*$/, '');
    if (baseNames.has(base)) fail(`pictures: two files named ${base}`);
    baseNames.add(base);
    const data = fs.readFileSync(path.join(dir, f));
    bytes += data.length;
    if (!f.endsWith('.png') || data.length < 8 || data.readUInt32BE(0) !== 0x89504e47) fail(`pictures: ${f} is not a PNG`);
    if (!used.has(base)) fail(`pictures: ${f} is used by no question`);
  }
  for (const u of used) if (!baseNames.has(u)) fail(`pictures: ${u} is named by a question but missing`);
  if (bytes > MAX_PICTURE_BYTES) fail(`pictures: ${bytes} bytes in all, more than ${MAX_PICTURE_BYTES}`);
  return { files: files.length, bytes };
}

function checkNames(dir, fail) {
  for (const file of ['men.txt', 'women.txt']) {
    const text = fs.readFileSync(path.join(dir, file), 'utf8');
    if (/[\r\t]/.test(text)) fail(`${file}: carriage return or tab`);
    if (text.endsWith('\n')) fail(`${file}: ends with a line break (gives an empty name)`);
    const names = text.split('\n');
    if (names.length < MIN_NAMES) fail(`${file}: ${names.length} names, at least ${MIN_NAMES} wanted`);
    names.forEach((n, i) => {
      if (!/^[A-Za-z]{2,10}$/.test(n)) fail(`${file} line ${i + 1}: "${n}" is not a short plain name`);
    });
    if (new Set(names).size !== names.length) fail(`${file}: duplicate names`);
  }
}

function check(out) {
  const errors = [];
  const fail = (msg) => errors.push(msg);
  const raw = fs.readFileSync(out.questions, 'utf8');
  if (raw.includes('\r')) fail('questions.csv: carriage return found (LF only)');
  if (raw.endsWith('\n')) fail('questions.csv: ends with a line break (the last line would be an empty record)');
  const lines = raw.split('\n');
  if (lines.length < RULES.minQuestions) fail(`questions.csv: ${lines.length} questions, at least ${RULES.minQuestions} wanted`);
  if (lines.length % PER_MATCH) fail(`questions.csv: ${lines.length} questions, not a whole number of matches of ${PER_MATCH}`);
  const meta = JSON.parse(fs.readFileSync(out.meta, 'utf8')).questions;
  if (meta.length !== lines.length) fail(`questions.meta.json: ${meta.length} entries for ${lines.length} questions`);

  const { used, kinds, typeableCount } = checkLines(lines, meta, fail);
  const categories = checkSpread(meta, fail);
  const pictureQuestions = [...kinds.values()].reduce((s, n) => s + n, 0);
  if (pictureQuestions < RULES.minPictureQuestions) fail(`${pictureQuestions} picture questions, at least ${RULES.minPictureQuestions} wanted`);
  if (kinds.size < RULES.minPictureKinds) fail(`${kinds.size} kinds of picture, at least ${RULES.minPictureKinds} wanted`);
  if (typeableCount < RULES.minTypeable) fail(`${typeableCount} typeable questions, at least ${RULES.minTypeable} wanted`);
  const { files, bytes } = checkPictures(out.pictures, used, fail);
  checkNames(out.names, fail);

  if (errors.length) {
    for (const e of errors) console.error(`FAIL ${e}`);
    console.error(`${errors.length} problem(s) found`);
    process.exit(1);
  }
  const share = [...categories].sort((a, b) => b[1] - a[1]).map(([c, n]) => `${c} ${n}`).join(', ');
  console.log(`check passed: ${lines.length} questions in ${categories.size} categories (${share}); ` +
    `${pictureQuestions} with a picture (${[...kinds].map(([k, n]) => `${PICTURE_KINDS[k] || k} ${n}`).join(', ')}); ` +
    `${typeableCount} typeable; ${files} pictures, ${bytes} bytes`);
}

// Every file of `a` equal, byte for byte, to the same file under `b`.
function compareTrees(a, b, rel = '') {
  const diffs = [];
  for (const f of fs.readdirSync(path.join(a, rel))) {
    const r = path.join(rel, f);
    if (fs.statSync(path.join(a, r)).isDirectory()) diffs.push(...compareTrees(a, b, r));
    else if (!fs.existsSync(path.join(b, r)) || !fs.readFileSync(path.join(a, r)).equals(fs.readFileSync(path.join(b, r)))) diffs.push(r);
  }
  return diffs;
}

// ---------------------------------------------------------------------------

const committed = outputs(path.join(ROOT, 'content'));
if (process.argv.includes('--reproduce')) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quizstudio-questions-'));
  const fresh = outputs(scratch);
  generateInto(fresh);
  await writeNames(fresh.names);
  const diffs = compareTrees(scratch, committed.content);
  fs.rmSync(scratch, { recursive: true, force: true });
  if (diffs.length) {
    for (const d of diffs) console.error(`FAIL ${d} differs from the committed file`);
    process.exit(1);
  }
  console.log('reproduced: every generated file is byte-identical to the committed one');
} else if (!process.argv.includes('--check')) {
  const ordered = generateInto(committed);
  await writeNames(committed.names);
  const byCategory = {};
  for (const q of ordered) byCategory[q.category] = (byCategory[q.category] || 0) + 1;
  console.log(`wrote ${ordered.length} questions:`, byCategory);
}
check(committed);
