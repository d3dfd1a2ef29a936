#!/usr/bin/env node
// Builds Quiz Studio's question bank, its pictures (flags and element tiles)
// and the opponent name lists from pinned npm data packages and the
// handwritten questions, then checks the result.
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
import { loadCountries, countryPools } from './lib/countries.js';
import { loadElements, elementPools, drawTile } from './lib/elements.js';
import { mathsPools } from './lib/maths.js';
import { orderQuestions } from './lib/order.js';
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

// The bank's rules. Questions per match come from the game's own settings.
const PER_MATCH = JSON.parse(fs.readFileSync(path.join(ROOT, 'content', 'match.json'), 'utf8')).countTurn;
const RULES = {
  minQuestions: 1000,
  minCategories: 10,
  maxCategoryShare: 0.25,
  maxCategoryPerMatch: 2,
  minPictureQuestions: 150,
  minPictureKinds: 2,
  minTypeable: 250,
};
// Share of a category in the generated bank, a little under the rule.
const CATEGORY_CAP = 0.24;
const MIN_NAMES = 150;
const FLAG_WIDTH = 160;
const FLAG_HEIGHT = 120;
const MAX_PICTURE_BYTES = 5 * 1024 * 1024;
const PICTURE_KINDS = { flag_: 'flags', element_: 'element tiles' };
const pictureKind = (name) => Object.keys(PICTURE_KINDS).find((p) => name.startsWith(p));

// ---------------------------------------------------------------------------
// Handwritten questions

const HANDWRITTEN_COLUMNS = ['category', 'level', 'question', 'good', 'wrong1', 'wrong2', 'wrong3', 'subject', 'typed', 'source'];

function handwrittenPool() {
  const lines = fs.readFileSync(HANDWRITTEN_FILE, 'utf8').replace(/\r\n?/g, '\n').split('\n');
  if (lines[0] !== HANDWRITTEN_COLUMNS.join('\t')) throw new Error('handwritten.tsv: the first line must name the columns');
  const out = [];
  lines.slice(1).forEach((line, i) => {
    if (!line.trim() || line.startsWith('#')) return;
    const cells = line.split('\t');
    const where = `handwritten.tsv line ${i + 2}`;
    if (cells.length !== HANDWRITTEN_COLUMNS.length) throw new Error(`${where}: ${cells.length} cells, ${HANDWRITTEN_COLUMNS.length} wanted`);
    const [category, level, question, good, w1, w2, w3, subject, typed, source] = cells;
    if (!/^[a-z]+$/.test(category)) throw new Error(`${where}: category "${category}"`);
    if (!/^[1-4]$/.test(level)) throw new Error(`${where}: level "${level}" is not 1 to 4`);
    if (!source.trim()) throw new Error(`${where}: no source or reasoning`);
    if (typed !== '' && typed !== 'no') throw new Error(`${where}: typed is "${typed}", empty or "no" wanted`);
    if (/[,"]/.test([good, w1, w2, w3].join(''))) throw new Error(`${where}: an answer holds a comma or a double quote`);
    // A subject named by the good answer is that answer: "Shakespeare" for "William Shakespeare".
    const about = containsWords(good, subject) ? good : subject;
    if ([w1, w2, w3].some((w) => containsWords(w, about))) throw new Error(`${where}: a wrong answer holds the subject "${about}"`);
    out.push(makeQuestion({ kind: 'handwritten', category, level: Number(level), question, good, wrong: [w1, w2, w3], subject: about, source, noTyping: typed === 'no' }));
  });
  return out;
}

// ---------------------------------------------------------------------------
// Building

function allQuestions() {
  const pools = {
    ...countryPools(loadCountries()),
    ...elementPools(loadElements()),
    ...mathsPools(),
    handwritten: handwrittenPool(),
  };
  for (const [kind, items] of Object.entries(pools)) {
    for (const q of items) {
      if (!q.wrong || q.wrong.length !== 3) throw new Error(`${kind}: no three wrong answers for "${q.question}" (${q.good})`);
    }
  }
  return Object.values(pools).flat();
}

// A category's questions from easy to hard. Within a level, handwritten
// questions keep their order in handwritten.tsv (best known first) and the
// generated ones, already roughly ordered by fame, are shuffled; the two are
// woven together evenly.
function byDifficulty(list) {
  const levels = [...new Set(list.map((q) => q.level))].sort((a, b) => a - b);
  return levels.flatMap((level) => {
    const hand = list.filter((q) => q.level === level && q.kind === 'handwritten');
    const made = byLevelThenShuffled(list.filter((q) => q.level === level && q.kind !== 'handwritten'));
    const at = (items) => items.map((q, i) => ({ q, f: (i + 0.5) / items.length }));
    return [...at(hand), ...at(made)].sort((x, y) => x.f - y.f).map((x) => x.q);
  });
}

// Each category in difficulty order, capped to its share of the bank (its
// hardest questions are the ones left out).
function capCategories(all) {
  const byCategory = new Map();
  for (const q of all) {
    if (!byCategory.has(q.category)) byCategory.set(q.category, []);
    byCategory.get(q.category).push(q);
  }
  const ordered = [...byCategory.keys()].sort().map((c) => byDifficulty(byCategory.get(c)));
  // Capping shrinks the bank, which lowers the cap: a few rounds settle it.
  let total = all.length;
  for (let round = 0; round < 3; round++) {
    const cap = Math.floor(total * CATEGORY_CAP);
    total = ordered.reduce((sum, l) => sum + Math.min(cap, l.length), 0);
  }
  const cap = Math.floor(total * CATEGORY_CAP);
  return ordered.flatMap((l) => l.slice(0, cap));
}

function generateInto(out) {
  const questions = capCategories(allQuestions());
  const total = Math.floor(questions.length / PER_MATCH) * PER_MATCH;
  const ordered = orderQuestions(questions, {
    perMatch: PER_MATCH, maxPerMatch: RULES.maxCategoryPerMatch, maxShare: RULES.maxCategoryShare, total,
  });
  fs.mkdirSync(out.content, { recursive: true });
  fs.writeFileSync(out.questions, ordered.map((q, i) => [String(i + 1), q.question, q.good, ...q.wrong, q.picture].join(',')).join('\n'));
  fs.writeFileSync(out.meta, metadataText(ordered));
  writePictures(out.pictures, ordered);
  return ordered;
}

// One entry per line, so a change to one question is a one-line change.
function metadataText(ordered) {
  const head = { questionsPerMatch: PER_MATCH, ...RULES };
  const entries = ordered.map((q) => '    ' + JSON.stringify({ category: q.category, subject: q.subject, level: q.level, source: q.source }));
  const rules = Object.entries(head).map(([k, v]) => `  ${JSON.stringify(k)}: ${JSON.stringify(v)},`);
  return ['{', ...rules, '  "questions": [', entries.join(',\n'), '  ]', '}', ''].join('\n');
}

function writePictures(dir, ordered) {
  try {
    execFileSync('rsvg-convert', ['--version'], { stdio: 'ignore' });
  } catch {
    throw new Error('rsvg-convert is needed to draw the flags (Debian: apt-get install librsvg2-bin)');
  }
  fs.mkdirSync(dir, { recursive: true });
  for (const f of fs.readdirSync(dir)) if (pictureKind(f)) fs.unlinkSync(path.join(dir, f));
  const flagDir = dataFile('flag-icons', path.join('flags', '4x3'));
  for (const q of ordered) {
    if (!q.picture) continue;
    const file = path.join(dir, q.picture);
    if (q.element) {
      fs.writeFileSync(file, drawTile(q.element));
    } else {
      const code = q.picture.slice(5, 7);
      execFileSync('rsvg-convert', ['-w', String(FLAG_WIDTH), '-h', String(FLAG_HEIGHT), '-o', file, path.join(flagDir, `${code}.svg`)]);
    }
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
  checkSpellings(lines.map(parseLine), fail);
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
  // Difficulty rises along the bank within each category, on the typed turns
  // and on the other questions; a step back of one level is allowed where a
  // subject had to wait, never two.
  const levelSeen = new Map();
  meta.forEach((m, i) => {
    const curve = `${m.category}${i % PER_MATCH === PER_MATCH - 1 ? ' (typed turn)' : ''}`;
    const prev = levelSeen.get(curve) || 0;
    if (m.level < prev - 1) fail(`line ${i + 1}: level ${m.level} of ${curve} after level ${prev}`);
    levelSeen.set(curve, Math.max(prev, m.level));
  });
  return count;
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
