// Chemical element questions from periodic-table, cross-checked with
// node-periodic-table, and the element tiles drawn for the picture questions.
import { readData, packageVersion, pickWrong, makeQuestion, lower, TYPED_WRONG } from './common.js';
import { canvas, fillRect, drawText, textWidth, encodePng } from './png.js';

const ELEMENT_NAME_FIX = { Al: 'Aluminium', Cs: 'Caesium' };
// Elements worth asking about, roughly from best known to least known.
const ELEMENT_ORDER = (
  'H O C N He Fe Au Ag Na Cu Ca K Cl Ne Mg Al S Zn Pb Hg U Sn P Si I Pt Li F Ar Ni ' +
  'Co Cr Ti Mn B Be Kr Xe Rn Ra W Ba Sr Br Pu Bi Sb As Se Ga Ge Cd Cs Rb V Sc Mo Zr Nb'
).split(' ');
// Further elements shown only as tiles, for the hardest picture questions.
const TILE_ONLY = 'Ir Os Pd Rh Ta Te Tl Th Np Am Cm Po Fr Ac Y La Ce Nd Eu Gd Er Yb Lu Hf Re In Ru Tc Pa Sm Pr Tb Dy Ho Tm Bk Cf Es Fm At'.split(' ');

// Drawn at the zoomed picture's size, so the tile stays sharp when zoomed.
export const TILE_WIDTH = 640;
export const TILE_HEIGHT = 480;

export function loadElements() {
  const main = readData('periodic-table', 'data.json');
  const other = readData('node-periodic-table', 'elements.json');
  const byNumber = new Map(other.map((e) => [e.number, e]));
  const out = new Map();
  for (const e of main) {
    const name = ELEMENT_NAME_FIX[e.symbol] || e.name;
    const o = byNumber.get(e.atomicNumber);
    // Keep only elements on which both packages agree.
    if (!o || o.symbol !== e.symbol) continue;
    const otherName = ELEMENT_NAME_FIX[o.symbol] || o.name;
    if (otherName !== name) continue;
    out.set(e.symbol, { symbol: e.symbol, name, number: e.atomicNumber });
  }
  return out;
}

const SOURCE = () => `periodic-table ${packageVersion('periodic-table')}, cross-checked with node-periodic-table ${packageVersion('node-periodic-table')}`;
export const tileFile = (e) => `element_${lower(e.symbol)}.png`;

export function elementPools(elements) {
  const get = (s) => {
    const e = elements.get(s);
    if (!e) throw new Error(`element ${s} missing or not agreed on`);
    return e;
  };
  const known = ELEMENT_ORDER.map(get);
  const all = [...elements.values()].filter((e) => e.number <= 100);
  const table = [...elements.values()];
  const q = (kind, e, level, fields) =>
    makeQuestion({ kind, template: kind, category: 'chemistry', subject: e.name, level, source: SOURCE(), ...fields });
  const pools = { tile: [], nameToSymbol: [], numberToName: [], nameToNumber: [] };

  const tile = (e, level) => {
    // Element names starting with the symbol's letter make the best decoys
    // (Fe: Fluorine, Fermium, Francium), the better known first; the whole
    // table is searched before any other name is taken.
    const alike = table.filter((o) => o !== e && o.name[0] === e.symbol[0]).map((o) => o.name);
    const common = known.filter((o) => o !== e).map((o) => o.name);
    const wrong = pickWrong([alike.filter((n) => known.some((k) => k.name === n)), alike.filter((n) => all.some((k) => k.name === n)), alike, common], [e.name], 3,
      (w) => TYPED_WRONG.test(w));
    pools.tile.push(q('tile', e, level, { question: 'Which element does this tile of the periodic table show?', good: e.name, wrong, picture: tileFile(e), element: e }));
  };
  // Each element is asked about once: half as a tile, the rest in one of three ways.
  known.forEach((e, i) => {
    const level = i < 20 ? 1 : i < 40 ? 2 : 3;
    if (i % 2 === 0) return tile(e, level);
    const way = ['nameToSymbol', 'numberToName', 'nameToNumber'][((i - 1) / 2) % 3];
    if (way === 'nameToSymbol') {
      const letters = new Set(lower(e.name));
      const alike = all.filter((o) => o !== e && letters.has(lower(o.symbol[0]))).map((o) => o.symbol);
      const first = all.filter((o) => o !== e && o.symbol[0] === e.name[0]).map((o) => o.symbol);
      // A made-up symbol from the name's first two letters is a classic trap, if it is no real symbol of another element.
      const trap = e.name.slice(0, 2);
      const traps = trap === e.symbol || all.some((o) => o.symbol === trap) ? [] : [trap];
      const wrong = pickWrong([traps, first, alike], [e.symbol]);
      pools.nameToSymbol.push(q(way, e, level, { question: `What is the chemical symbol for ${e.name}?`, good: e.symbol, wrong }));
    } else if (way === 'numberToName') {
      const near = all.filter((o) => o !== e && Math.abs(o.number - e.number) <= 3).map((o) => o.name);
      const wrong = pickWrong([near, known.map((o) => o.name)], [e.name], 3, (w) => TYPED_WRONG.test(w));
      pools.numberToName.push(q(way, e, level, { question: `Which element has the atomic number ${e.number}?`, good: e.name, wrong }));
    } else {
      const near = [];
      for (let d = 1; d <= 4; d++) near.push(String(e.number + d), e.number - d > 0 ? String(e.number - d) : '');
      const wrong = pickWrong([near.filter(Boolean)], [String(e.number)]);
      pools.nameToNumber.push(q(way, e, level, { question: `What is the atomic number of ${e.name}?`, good: String(e.number), wrong }));
    }
  });
  for (const s of TILE_ONLY) tile(get(s), 4);
  return pools;
}

// A tile as on a periodic table: the atomic number in the corner, the symbol
// large (its descenders, as in Np or Mg, inside the frame).
export function drawTile(e) {
  const ink = [0x1f, 0x2a, 0x44];
  const c = canvas(TILE_WIDTH, TILE_HEIGHT, ink);
  fillRect(c, 20, 20, TILE_WIDTH - 40, TILE_HEIGHT - 40, [0xf3, 0xee, 0xdc]);
  drawText(c, String(e.number), 52, 48, 10, ink);
  const scale = 30;
  drawText(c, e.symbol, Math.floor((TILE_WIDTH - textWidth(e.symbol, scale)) / 2), 150, scale, [0x1d, 0x4e, 0x89]);
  return encodePng(c);
}
