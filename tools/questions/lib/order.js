// Orders the bank. The game reads it in order, match after match, so the order
// is the difficulty curve. Each match of `perMatch` questions ends with a
// typeable question (the typed turn); holds at most `maxPerMatch` questions of
// one category, at most one of any one template and at least `minHandwritten`
// handwritten ones; no subject comes back in the same match or the next one.
// The first matches are easy; after them every match mixes levels, and the
// share of hard questions grows along the bank.
import { fold, typeable, mulberry32 } from './common.js';

// Where each level is asked, as parts of the bank: a level's questions are
// used at an even pace from its start to its end, so the windows overlap and
// a match draws on several levels at once.
const LEVEL_WINDOWS = { 1: [0, 0.55], 2: [0.015, 0.8], 3: [0.06, 1], 4: [0.25, 1] };

const groupOf = (q) => q.template || q.category;
const key = (q) => `${q.level}|${groupOf(q)}`;

// Takes `count` items spread evenly over the list, keeping their order.
export function spread(list, count) {
  const out = [];
  for (let j = 0; j < count; j++) out.push(list[Math.floor((j * list.length) / count)]);
  return out;
}

// A pool drawn from slot after slot. Levels and groups (a template, or a
// handwritten category) take turns by credit: each earns, every slot, its
// share of what should be asked now, and pays one when it is asked. The level
// due earns the slot's credit (see levelPlan), so the levels whose windows
// overlap alternate within each match; within a level,
// every group runs out of that level's questions at about the same time.
class Pool {
  constructor(items, slots, firstEasy, noise) {
    this.noise = noise; // a little seeded noise in the groups' credit, for another try
    this.items = items.slice();
    this.slots = slots;
    this.used = 0;
    this.firstEasy = firstEasy; // slots before any level but 1
    this.levelCredit = new Map();
    this.credit = new Map();
  }
  // The level due at each slot: every level's questions placed evenly over
  // its window, all of them merged in order of place.
  levelPlan() {
    const byLevel = new Map();
    for (const q of this.items) byLevel.set(q.level, (byLevel.get(q.level) || 0) + 1);
    const places = [];
    for (const [level, n] of byLevel) {
      const [from, to] = LEVEL_WINDOWS[level] || [0, 1];
      const start = level === 1 ? 0 : Math.max(this.firstEasy / this.slots, from);
      for (let k = 0; k < n; k++) places.push([start + ((k + 0.5) / n) * (to - start), level]);
    }
    return places.sort((x, y) => x[0] - y[0] || x[1] - y[1]).map((p) => p[1]);
  }
  // Once per slot, before taking.
  tick() {
    const byGroup = new Map();
    const byLevel = new Map();
    for (const q of this.items) {
      byGroup.set(key(q), (byGroup.get(key(q)) || 0) + 1);
      byLevel.set(q.level, (byLevel.get(q.level) || 0) + 1);
    }
    // Within a level, each group earns in proportion to what it has left of that level.
    for (const [k, n] of byGroup) this.credit.set(k, (this.credit.get(k) || 0) + n / byLevel.get(Number(k.split('|')[0])));
    // And over the bank, in proportion to all it has left, so that no group is left over at the end.
    const byWhole = new Map();
    for (const q of this.items) {
      byWhole.set(groupOf(q), (byWhole.get(groupOf(q)) || 0) + 1);
      // A category of several templates (maths, chemistry) too: a match takes only two of it.
      if (q.template) byWhole.set(`category ${q.category}`, (byWhole.get(`category ${q.category}`) || 0) + 1);
    }
    for (const [g, n] of byWhole) this.credit.set(g, (this.credit.get(g) || 0) + n / this.items.length);
    if (!this.plan) this.plan = this.levelPlan();
    const due = this.plan[Math.min(this.used, this.plan.length - 1)];
    this.levelCredit.set(due, (this.levelCredit.get(due) || 0) + 1);
  }
  // The best item `fits` accepts, or null: the level with most credit, then
  // the group with most credit, then the earliest item.
  take(fits) {
    let best = -1;
    let bestScore = -Infinity;
    this.items.forEach((q, i) => {
      if (!fits(q)) return;
      const score = (this.levelCredit.get(q.level) || 0) * 1000 + (this.credit.get(key(q)) || 0) + (this.credit.get(groupOf(q)) || 0) + (this.credit.get(`category ${q.category}`) || 0) + this.noise(groupOf(q)) - i * 1e-6;
      if (score > bestScore) [best, bestScore] = [i, score];
    });
    if (best < 0) return null;
    const q = this.items.splice(best, 1)[0];
    this.credit.set(key(q), (this.credit.get(key(q)) || 0) - 1);
    this.credit.set(groupOf(q), (this.credit.get(groupOf(q)) || 0) - 1);
    if (q.template) this.credit.set(`category ${q.category}`, this.credit.get(`category ${q.category}`) - 1);
    this.levelCredit.set(q.level, (this.levelCredit.get(q.level) || 0) - 1);
    this.used++;
    return q;
  }
}

// Whether the `perMatch` questions of a finished match `k` keep the match rules.
function matchKeepsRules(items, k, out, rules) {
  const { perMatch, maxPerMatch, minHandwritten, mixFrom } = rules;
  const count = new Map();
  const templates = new Set();
  const subjects = new Set();
  for (const q of items) {
    count.set(q.category, (count.get(q.category) || 0) + 1);
    if (count.get(q.category) > maxPerMatch) return false;
    if (q.template && templates.has(q.template)) return false;
    if (q.template) templates.add(q.template);
    if (q.subject && subjects.has(fold(q.subject))) return false;
    if (q.subject) subjects.add(fold(q.subject));
  }
  if (items.filter((q) => !q.template).length < minHandwritten) return false;
  if (k + 1 >= mixFrom && new Set(items.map((q) => q.level)).size < 2) return false;
  // No subject of the match in the matches either side.
  for (const j of [k - 1, k + 1]) {
    for (const q of out.slice(j * perMatch, (j + 1) * perMatch)) if (q.subject && subjects.has(fold(q.subject))) return false;
  }
  return true;
}

// The last resort near the end of the bank, where what is left fits no slot:
// a question left over takes the place of one in an earlier match, and that
// one, which fits here, comes here instead.
function swapIn(out, rest, fitsHere, rules, m) {
  const { perMatch } = rules;
  for (const x of rest.items) {
    for (let k = m - 2; k >= 1; k--) {
      for (let j = 0; j < perMatch - 1; j++) {
        const y = out[k * perMatch + j];
        if (!fitsHere(y)) continue;
        const items = out.slice(k * perMatch, (k + 1) * perMatch);
        items[j] = x;
        if (!matchKeepsRules(items, k, out, rules)) continue;
        out[k * perMatch + j] = x;
        rest.items.splice(rest.items.indexOf(x), 1);
        rest.used++;
        return y;
      }
    }
  }
  return null;
}

// The typed turns' questions: each category gives in proportion to its
// typeable questions (capped, so no one category fills the typed turn), taken
// evenly from its easiest to its hardest; none above `maxLevel`.
function pickTyped(all, matches, maxShare, maxLevel) {
  const cap = Math.floor(matches * maxShare);
  const suitable = new Map();
  for (const q of all) {
    if (!typeable(q) || q.level > maxLevel) continue;
    if (!suitable.has(q.category)) suitable.set(q.category, []);
    suitable.get(q.category).push(q);
  }
  const total = [...suitable.values()].reduce((s, l) => s + l.length, 0);
  if (total < matches) throw new Error(`only ${total} typeable questions for ${matches} matches`);
  const quota = new Map();
  let given = 0;
  for (const [c, l] of suitable) {
    const n = Math.min(cap, l.length, Math.floor((l.length * matches) / total));
    quota.set(c, n);
    given += n;
  }
  // Rounding leaves a few turns: they go to the categories with most typeable questions to spare.
  while (given < matches) {
    const [c] = [...suitable].filter(([c, l]) => quota.get(c) < Math.min(cap, l.length))
      .sort((a, b) => b[1].length - quota.get(b[0]) - (a[1].length - quota.get(a[0])) || (a[0] < b[0] ? -1 : 1))[0] || [];
    if (!c) throw new Error('not enough typeable questions within the category cap');
    quota.set(c, quota.get(c) + 1);
    given++;
  }
  return [...suitable].flatMap(([c, l]) => spread(l, quota.get(c)));
}

// The end of the bank can leave questions that fit no match (a subject just
// asked, a template already in the match): the order is then made again with
// another seed for the noise, a fixed number of times.
export function orderQuestions(all, rules) {
  let last;
  for (let attempt = 0; attempt < 40; attempt++) {
    try {
      return orderOnce(all, rules, attempt);
    } catch (e) {
      last = e;
    }
  }
  throw last;
}

function orderOnce(all, rules, attempt) {
  const next = mulberry32(1000 + attempt);
  const offsets = new Map();
  const noise = (g) => {
    if (!attempt) return 0;
    if (!offsets.has(g)) offsets.set(g, next() * 0.9);
    return offsets.get(g);
  };
  const { perMatch, maxPerMatch, maxShare, total, minHandwritten, mixFrom, maxTypedLevel, easyMatches } = rules;
  const matches = total / perMatch;
  const typedList = pickTyped(all, matches, maxShare, maxTypedLevel);
  const typedSet = new Set(typedList);
  const typed = new Pool(typedList, matches, easyMatches, noise);
  const rest = new Pool(all.filter((q) => !typedSet.has(q)), matches * (perMatch - 1), easyMatches * (perMatch - 1), noise);

  const out = [];
  let previousSubjects = new Set();
  let lastTypedCategory = '';
  for (let m = 0; m < matches; m++) {
    const subjects = new Set();
    const blocked = (q) => q.subject && (subjects.has(fold(q.subject)) || previousSubjects.has(fold(q.subject)));
    typed.tick();
    const t = typed.take((q) => !blocked(q) && q.category !== lastTypedCategory) || typed.take((q) => !blocked(q));
    if (!t) throw new Error(`match ${m + 1}: no typeable question left that fits`);
    lastTypedCategory = t.category;
    const count = new Map([[t.category, 1]]);
    const templates = new Set(t.template ? [t.template] : []);
    let handwritten = t.template ? 0 : 1;
    if (t.subject) subjects.add(fold(t.subject));
    const match = [];
    for (let s = 0; s < perMatch - 1; s++) {
      const prev = match.length ? match[match.length - 1].category : out.length ? out[out.length - 1].category : '';
      const slotsLeft = perMatch - 1 - s;
      const needHand = Math.max(0, minHandwritten - handwritten) >= slotsLeft;
      rest.tick();
      const levels = new Set([t.level, ...match.map((q) => q.level)]);
      const needMix = m + 1 >= mixFrom && slotsLeft === 1 && levels.size === 1;
      // The very first question of the bank is a handwritten one, in words: the player's first sight of the game.
      const handOnly = needHand || (m === 0 && s === 0);
      const hard = (q) => (count.get(q.category) || 0) < maxPerMatch && !(q.template && templates.has(q.template)) &&
        !blocked(q) && (!handOnly || !q.template);
      // Never the same category twice running, nor the typed turn's just before it; mixed levels where due.
      const q = rest.take((x) => hard(x) && !(needMix && levels.has(x.level)) && x.category !== prev && !(slotsLeft === 1 && x.category === t.category)) ||
        rest.take((x) => hard(x) && !(needMix && levels.has(x.level))) ||
        rest.take(hard) ||
        swapIn(out, rest, hard, rules, m);
      if (!q) throw new Error(`match ${m + 1}: no question left that fits (left: ${rest.items.map((x) => `${groupOf(x)} ${x.level} ${x.subject}`).join('; ')})`);
      count.set(q.category, (count.get(q.category) || 0) + 1);
      if (q.template) templates.add(q.template);
      else handwritten++;
      if (q.subject) subjects.add(fold(q.subject));
      match.push(q);
    }
    out.push(...match, t);
    previousSubjects = subjects;
  }
  return out;
}
