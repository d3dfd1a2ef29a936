// Chemical element questions from periodic-table, cross-checked with
// node-periodic-table, and the element tiles drawn for the picture questions.
import { execFileSync } from 'node:child_process';
import { readData, packageVersion, pickWrong, makeQuestion, lower, TYPED_WRONG } from './common.js';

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

// The tile's fonts, as fontconfig must find them for rsvg-convert: DejaVu
// Sans Bold, and DejaVu Sans Mono Bold for the lower-case l only, whose foot
// tells it from a capital I (in DejaVu Sans both are plain bars: Cl would read
// CI). Debian: fonts-dejavu-core.
export const TILE_FONTS = [
  { family: 'DejaVu Sans', file: 'DejaVuSans-Bold.ttf' },
  { family: 'DejaVu Sans Mono', file: 'DejaVuSansMono-Bold.ttf' },
];
const INK = '#1f2a44';
const CARD = '#f3eedc';
const SYMBOL_INK = '#1d4e89';
// The card inside the border: no ink may come this close to its edge.
export const TILE_CARD = { x: 20, y: 20, width: TILE_WIDTH - 40, height: TILE_HEIGHT - 40, rgb: [0xf3, 0xee, 0xdc], margin: 24 };

// Throws unless every tile font resolves to its own file: a missing font would
// let rsvg-convert fall back to another one without a word.
export function checkTileFonts() {
  for (const { family, file } of TILE_FONTS) {
    let found;
    try {
      found = execFileSync('fc-match', ['-f', '%{file}', `${family}:bold`], { encoding: 'utf8' });
    } catch {
      throw new Error('fc-match is needed to find the tile fonts (Debian: apt-get install fontconfig)');
    }
    if (!found.endsWith(`/${file}`))
      throw new Error(`the element tiles need ${family} Bold (${file}; Debian: apt-get install fonts-dejavu-core), fontconfig gives ${found || 'nothing'}`);
  }
}

// A tile as on a periodic table, as SVG for rsvg-convert: the atomic number in
// the corner, the symbol large in the middle (its descenders, as in Np or Mg,
// well inside the card), no name (the name is the answer).
export function tileSvg(e) {
  if (!/^[A-Z][a-z]{0,2}$/.test(e.symbol)) throw new Error(`element symbol "${e.symbol}" cannot be drawn`);
  const size = Math.min(240, Math.floor(480 / e.symbol.length));
  const letters = [...e.symbol].map((ch) => (ch === 'l' ? `<tspan font-family="${TILE_FONTS[1].family}">l</tspan>` : ch)).join('');
  const c = TILE_CARD;
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${TILE_WIDTH}" height="${TILE_HEIGHT}" viewBox="0 0 ${TILE_WIDTH} ${TILE_HEIGHT}">`,
    `<rect width="${TILE_WIDTH}" height="${TILE_HEIGHT}" fill="${INK}"/>`,
    `<rect x="${c.x}" y="${c.y}" width="${c.width}" height="${c.height}" fill="${CARD}"/>`,
    `<g font-family="${TILE_FONTS[0].family}" font-weight="bold">`,
    `<text x="52" y="100" font-size="72" fill="${INK}">${e.number}</text>`,
    `<text x="${TILE_WIDTH / 2}" y="350" font-size="${size}" text-anchor="middle" fill="${SYMBOL_INK}">${letters}</text>`,
    '</g>',
    '</svg>',
    '',
  ].join('\n');
}

// Names what of a drawn tile (an RGB canvas) strays into the card's margin or
// is missing: a symbol too wide or a descender too low shows there, and a
// tile with no ink at all was drawn without its font.
export function tileProblems(c) {
  const m = TILE_CARD;
  const card = (x, y) => {
    const i = (y * c.width + x) * 3;
    return c.pixels[i] === m.rgb[0] && c.pixels[i + 1] === m.rgb[1] && c.pixels[i + 2] === m.rgb[2];
  };
  let inked = 0;
  let stray = 0;
  for (let y = m.y; y < m.y + m.height; y++)
    for (let x = m.x; x < m.x + m.width; x++) {
      if (card(x, y)) continue;
      const inMargin = x < m.x + m.margin || x >= m.x + m.width - m.margin || y < m.y + m.margin || y >= m.y + m.height - m.margin;
      if (inMargin) stray++;
      else inked++;
    }
  const out = [];
  if (stray) out.push(`${stray} pixels of ink within ${m.margin} pixels of the card's edge`);
  if (inked < 2000) out.push(`only ${inked} pixels of ink (number and symbol not drawn?)`);
  return out;
}
