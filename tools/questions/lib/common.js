// Shared pieces of the generator: paths, the seeded random numbers, answer
// comparison and the question record.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const HERE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
// Data files are read straight from the installed packages (some of them do not export their JSON).
export const dataFile = (pkg, file) => path.join(HERE, 'node_modules', pkg, file);
export const readData = (pkg, file) => JSON.parse(fs.readFileSync(dataFile(pkg, file), 'utf8'));
export const packageVersion = (pkg) => readData(pkg, 'package.json').version;

export const MAX_ANSWER_LENGTH = 28;
export const TYPED_ANSWER = /^[A-Za-z]{3,10}$/;
export const TYPED_WRONG = /^[A-Za-z]+$/;

// ---------------------------------------------------------------------------
// Deterministic random numbers: one generator with a fixed seed for the whole run.

export function mulberry32(seed) {
  let a = seed >>> 0;
  return function next() {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
export const random = mulberry32(351);

export const shuffle = (list) => shuffleWith(random, list);
export function shuffleWith(next, list) {
  const a = list.slice();
  for (let i = a.length - 1; i > 0; i--) {
    const j = Math.floor(next() * (i + 1));
    [a[i], a[j]] = [a[j], a[i]];
  }
  return a;
}

export const lower = (s) => s.toLowerCase();
// Case- and accent-insensitive form, as the bank check compares names.
export const fold = (s) => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
// Two answers count as the same when they differ only in case or accents.
// Rial and riyal are two spellings of one word, so they never stand side by side.
export const answerKey = (s) => fold(s).replace(/^riyal$/, 'rial');
const words = (s) => fold(s).split(/[^a-z0-9\u0080-\uffff]+/).filter(Boolean);
// True when `text` holds all of `part`'s words in a row ("Mexico City" holds "Mexico").
export function containsWords(text, part) {
  const t = words(text);
  const p = words(part);
  if (!p.length) return false;
  for (let i = 0; i + p.length <= t.length; i++) if (p.every((w, k) => t[i + k] === w)) return true;
  return false;
}

// Picks `count` distinct answers from the candidate groups, trying the first
// group first; never one equal (case-insensitively) to an excluded value,
// nor one that holds the question's subject.
export function pickWrong(groups, exclude, count = 3, accept = () => true, subject = '') {
  const seen = new Set(exclude.map(answerKey));
  const out = [];
  for (const group of groups) {
    for (const cand of shuffle(group)) {
      if (out.length === count) return out;
      if (!cand || seen.has(answerKey(cand)) || !accept(cand)) continue;
      if (cand.length > MAX_ANSWER_LENGTH || /[,"]/.test(cand)) continue;
      if (subject && containsWords(cand, subject)) continue;
      seen.add(answerKey(cand));
      out.push(cand);
    }
  }
  return out.length === count ? out : null;
}

// One question: `category` for the spread over a match, `subject` (a country,
// an element...) so that it is not asked about twice close together, `level`
// 1 (easy) upwards for the difficulty curve, `source` for the reviewer.
export function makeQuestion(fields) {
  return { picture: '', subject: '', level: 1, ...fields };
}

// Answers with a common second spelling or name are not used for typed questions.
const TYPED_SKIP = new Set(
  'Kyiv Ruble Rouble Naypyidaw Ashgabat Kathmandu Bern Tugrik Hryvnia Sulfur Sulphur Aluminium Caesium Myanmar Czechia Yuan Renminbi Tungsten Wolfram Riyal Rial Eswatini'.split(' '));

export const typeable = (q) => !q.noTyping &&
  !q.picture && !TYPED_SKIP.has(q.good) && TYPED_ANSWER.test(q.good) && q.wrong.length === 3 &&
  q.wrong.every((w) => TYPED_WRONG.test(w) && !TYPED_SKIP.has(w));

export function byLevelThenShuffled(items) {
  const levels = new Map();
  for (const it of items) {
    if (!levels.has(it.level)) levels.set(it.level, []);
    levels.get(it.level).push(it);
  }
  return [...levels.keys()].sort((a, b) => a - b).flatMap((l) => shuffle(levels.get(l)));
}
