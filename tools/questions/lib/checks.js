// Checks of what a question says, shared by the generator's check: the
// answer given away by the question, near-duplicates and decoys of another
// kind. `quizstudio bank check` applies the same rules (match/bank_check.cpp).
import { fold, containsWords } from './common.js';
import { namedAfter } from './countries.js';

const words = (s) => fold(s).split(/[^a-z0-9\u0080-\uffff]+/).filter(Boolean);

// Why the question gives its good answer away, or ''. A word of five letters
// or more counts when the question holds a word beginning like it ("Tunis"
// in "Tunisia", "Japan" in "Japanese"). A capital question also fails when
// the capital begins like its country (Algiers, Algeria).
// A word the wrong answers share ("vitamin" in Vitamin C and Vitamin A) gives nothing away.
export function answerInQuestion({ question, good, wrong = [], subject, template }) {
  if (containsWords(question, good)) return `the question holds its answer "${good}"`;
  const q = words(question);
  const stem = (w) => w.slice(0, 5);
  const shared = new Set(wrong.flatMap(words).map(stem));
  for (const w of words(good)) {
    if (w.length < 5 || /^\d/.test(w) || shared.has(stem(w))) continue;
    const hit = q.find((v) => v.length >= 5 && v.slice(0, 5) === w.slice(0, 5));
    if (hit) return `the question's "${hit}" begins like its answer "${good}"`;
  }
  if (template === 'capital' && subject) {
    // Asked one way the capital is the answer; the other way it is in the question.
    const capital = fold(good) === fold(subject) ? question.split(' ').filter((w) => /^[A-Z]/.test(w)).join(' ') : good;
    if (capital && namedAfter(capital, subject)) return `the capital "${capital}" is named after its country ${subject}`;
  }
  return '';
}

// The same sum asked twice in another form: 11 squared and 11 times 11,
// 75 percent of 40 and 40 percent of 75, 3 plus 4 and 4 plus 3.
export function arithmeticKey(question) {
  const n = (s) => Number(s);
  const pair = (op, a, b) => `${op}:${[n(a), n(b)].sort((x, y) => x - y).join(',')}`;
  let m;
  if ((m = /^What is (\d+) times (\d+)\?$/.exec(question))) return pair('times', m[1], m[2]);
  if ((m = /^What is (\d+) squared\?$/.exec(question))) return pair('times', m[1], m[1]);
  if ((m = /^What is (\d+) percent of (\d+)\?$/.exec(question))) return pair('percent', m[1], m[2]);
  if ((m = /^What is (\d+) plus (\d+)\?$/.exec(question))) return pair('plus', m[1], m[2]);
  return '';
}

// Counts share their decoys by nature (four, six, seven for five): never a near-duplicate.
const NUMBER_WORDS = new Set('one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen twenty'.split(' '));
const isNumber = (s) => /^-?\d[\d ,.]*$/.test(s);

// Near-duplicates over the bank: the same good answer about the same
// subject, the same answer with the same decoys, or the same sum.
export function checkNearDuplicates(rows, meta, fail) {
  const seen = new Map();
  const once = (key, i, what) => {
    if (!key) return;
    if (seen.has(key)) fail(`questions.csv line ${i + 1}: ${what} as on line ${seen.get(key) + 1}`);
    else seen.set(key, i);
  };
  rows.forEach((p, i) => {
    const m = meta[i] || {};
    if (m.subject) once(`good|${fold(p.good)}|${fold(m.subject)}|${m.template || ""}`, i, `the same answer "${p.good}" about "${m.subject}"`);
    // A template asks about many subjects with the same decoys by design: only handwritten ones count.
    if (!m.template && !isNumber(p.good) && !NUMBER_WORDS.has(fold(p.good))) once(`answers|${fold(p.good)}|${p.wrong.map(fold).sort().join('|')}`, i, 'the same answer and decoys');
    const sum = arithmeticKey(p.question);
    once(sum && `sum|${sum}`, i, 'the same sum');
  });
}

// Decoys of another kind than the answer: a number among words or a word among numbers.
export function decoyKindProblem(p) {
  const number = isNumber(p.good);
  const odd = p.wrong.filter((w) => isNumber(w) !== number);
  return odd.length ? `wrong answer "${odd[0]}" is ${number ? 'no number' : 'a number'}, the answer "${p.good}" ${number ? 'is' : 'is not'}` : '';
}
