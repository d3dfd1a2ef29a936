// Arithmetic questions, worked out here: the answer is computed, the wrong
// answers are the near misses a hurried player makes.
import { makeQuestion, pickWrong, shuffle } from './common.js';

const SOURCE = 'computed by the generator';
// `template` names the kind of sum: a match asks at most one of each.
const q = (template, level, question, good, near) => {
  const wrong = pickWrong([near.filter((n) => n > 0).map(String)], [String(good)]);
  if (!wrong) throw new Error(`no wrong answers for "${question}"`);
  return makeQuestion({ kind: 'maths', template, category: 'maths', level, question, good: String(good), wrong, source: SOURCE });
};

const ROMAN = [[1000, 'M'], [900, 'CM'], [500, 'D'], [400, 'CD'], [100, 'C'], [90, 'XC'], [50, 'L'], [40, 'XL'], [10, 'X'], [9, 'IX'], [5, 'V'], [4, 'IV'], [1, 'I']];
export function roman(n) {
  let out = '';
  for (const [v, s] of ROMAN) while (n >= v) { out += s; n -= v; }
  return out;
}

export function mathsPools() {
  const items = [];
  // Times tables (a number times itself is asked as a square): the products a player has learnt by heart first, the harder ones later.
  const pairs = [];
  for (let a = 3; a <= 12; a++) for (let b = a; b <= 12; b++) if (a !== b && a !== 10 && b !== 10 && a * b > 20) pairs.push([a, b]);
  for (const [a, b] of shuffle(pairs).slice(0, 30)) {
    const p = a * b;
    items.push(q('times', p < 50 ? 1 : p < 90 ? 2 : 3, `What is ${a} times ${b}?`, p, [a * (b + 1), a * (b - 1), (a + 1) * b, (a - 1) * b, p + 10, p - 10]));
  }
  for (let n = 11; n <= 20; n++) items.push(q('squared', n <= 13 ? 2 : 3, `What is ${n} squared?`, n * n, [(n - 1) * (n - 1), (n + 1) * (n + 1), n * n + 10, n * n - 10, n * 2]));
  for (const [p, of] of [[50, 60], [25, 80], [10, 250], [75, 40], [20, 150], [5, 200], [30, 90], [40, 35], [15, 60], [60, 45]]) {
    const v = (p * of) / 100;
    items.push(q('percent', p === 50 || p === 10 ? 1 : p === 25 || p === 20 ? 2 : 3, `What is ${p} percent of ${of}?`, v, [v + 5, v - 5, v * 2, v + 10, Math.round(v / 2)]));
  }
  for (const [a, b] of [[48, 37], [125, 75], [199, 201], [86, 57], [350, 275], [64, 36], [93, 48], [247, 153], [512, 488], [77, 66]]) {
    const s = a + b;
    items.push(q('plus', s <= 100 ? 1 : s <= 400 ? 2 : 3, `What is ${a} plus ${b}?`, s, [s + 10, s - 10, s + 1, s - 1, s + 100]));
  }
  for (const [a, b] of [[100, 37], [250, 135], [91, 19], [1000, 999], [73, 28], [500, 175], [84, 47], [300, 123]]) {
    const d = a - b;
    items.push(q('minus', a <= 100 ? 1 : a <= 300 ? 2 : 3, `What is ${a} minus ${b}?`, d, [d + 10, d - 10, d + 1, d - 1, d + 2]));
  }
  // Roman numerals seen on clocks, in film credits and after kings' names.
  for (const n of [4, 9, 12, 14, 19, 24, 40, 49, 90, 99, 400, 1990, 2024, 1666, 1999]) {
    items.push(q('roman', n < 20 ? 2 : n < 100 ? 3 : 4, `Which number is written ${roman(n)} in Roman numerals?`, n, [n + 1, n - 1, n + 2, n - 2, n + 10, n - 10]));
  }
  return { maths: items };
}
