// Orders the bank. The game reads it in order, match after match, so the order
// is the difficulty curve: every category runs from its easiest question to its
// hardest along the whole bank. Each match of `perMatch` questions ends with a
// typeable question (the typed turn), holds at most `maxPerMatch` questions of
// one category, and no subject comes back in the same match or the next one.
import { fold, typeable } from './common.js';

// Smooth weighted round robin: each category earns credit in proportion to
// what it has left, so all of them run out at about the same time.
class Scheduler {
  constructor(groups) {
    this.groups = [...groups.entries()].map(([category, items]) => ({ category, items: items.slice(), credit: 0 }));
  }
  left() {
    return this.groups.reduce((s, g) => s + g.items.length, 0);
  }
  // Takes the first item `fits` accepts from the best category `allowed` accepts.
  next(allowed, fits) {
    const live = this.groups.filter((g) => g.items.length);
    const total = live.reduce((s, g) => s + g.items.length, 0);
    for (const g of live) g.credit += g.items.length;
    const ranked = live.filter((g) => allowed(g.category)).sort((a, b) => b.credit - a.credit);
    for (const g of ranked) {
      const i = g.items.findIndex(fits);
      if (i < 0) continue;
      g.credit -= total;
      return g.items.splice(i, 1)[0];
    }
    return null;
  }
}

function groupByCategory(items) {
  const groups = new Map();
  for (const q of items) {
    if (!groups.has(q.category)) groups.set(q.category, []);
    groups.get(q.category).push(q);
  }
  return groups;
}

// Takes `count` items spread evenly over the list, keeping their order.
function spread(list, count) {
  const out = [];
  for (let j = 0; j < count; j++) out.push(list[Math.floor((j * list.length) / count)]);
  return out;
}

// The typed turns' questions: each category gives in proportion to its
// typeable questions (capped, so no one category fills the typed turn), taken
// evenly from its easiest to its hardest.
function pickTyped(byCategory, matches, maxShare) {
  const cap = Math.floor(matches * maxShare);
  const suitable = new Map([...byCategory].map(([c, items]) => [c, items.filter(typeable)]));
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
      .sort((a, b) => b[1].length - quota.get(b[0]) - (a[1].length - quota.get(a[0])))[0] || [];
    if (!c) throw new Error('not enough typeable questions within the category cap');
    quota.set(c, quota.get(c) + 1);
    given++;
  }
  return new Map([...suitable].map(([c, l]) => [c, spread(l, quota.get(c))]));
}

export function orderQuestions(all, { perMatch, maxPerMatch, maxShare, total }) {
  const matches = total / perMatch;
  const byCategory = groupByCategory(all);
  const typedPools = pickTyped(byCategory, matches, maxShare);
  const typedSet = new Set([...typedPools.values()].flat());
  const typed = new Scheduler(typedPools);
  const rest = new Scheduler(new Map([...byCategory].map(([c, l]) => [c, l.filter((q) => !typedSet.has(q))])));

  const out = [];
  let previousSubjects = new Set();
  let lastTypedCategory = '';
  for (let m = 0; m < matches; m++) {
    const subjects = new Set();
    const blocked = (q) => q.subject && (subjects.has(fold(q.subject)) || previousSubjects.has(fold(q.subject)));
    const t = typed.next((c) => c !== lastTypedCategory, (q) => !blocked(q)) || typed.next(() => true, (q) => !blocked(q));
    if (!t) throw new Error(`match ${m + 1}: no typeable question left that fits`);
    lastTypedCategory = t.category;
    const count = new Map([[t.category, 1]]);
    if (t.subject) subjects.add(fold(t.subject));
    const match = [];
    for (let s = 0; s < perMatch - 1; s++) {
      const prev = match.length ? match[match.length - 1].category : out.length ? out[out.length - 1].category : '';
      const room = (c) => (count.get(c) || 0) < maxPerMatch;
      // Never the same category twice running, nor the typed turn's just before it.
      const q = rest.next((c) => room(c) && c !== prev && !(s === perMatch - 2 && c === t.category), (x) => !blocked(x)) ||
        rest.next(room, (x) => !blocked(x));
      if (!q) throw new Error(`match ${m + 1}: no question left that fits`);
      count.set(q.category, (count.get(q.category) || 0) + 1);
      if (q.subject) subjects.add(fold(q.subject));
      match.push(q);
    }
    out.push(...match, t);
    previousSubjects = subjects;
  }
  return out;
}
