// Country outline questions: each country drawn from Natural Earth's 1:50m
// shapes (the world-atlas package, also used for the league's globe), filled
// red among its neighbours' land in grey and the sea in blue.
import { feature } from 'topojson-client';
import { readData, packageVersion, pickWrong, makeQuestion, byLevelThenShuffled, lower } from './common.js';
import { canvas, fillPolygons, strokeRings, encodePng } from './png.js';

export const OUTLINE_WIDTH = 640;
export const OUTLINE_HEIGHT = 480;

// Countries whose outline is well drawn in the data and not disputed there
// (no Kashmir, Crimea, Western Sahara, Kosovo, Somaliland, northern Cyprus,
// Abyei or Palestine along their borders), roughly from best known to least.
const OUTLINE_CODES = (
  'IT GB FR ES JP AU BR CL GR MX IE PT NO DE US CA AR IS NZ SE FI MG LK CU TR ' +
  'IR SA TH VN PH ID MN KZ PE CO VE BO PL NG KE ET DZ LY NA MZ ZA TZ CD AO ML NE TD AF ' +
  'NP BD MM MY KR KP PG JO IQ SY YE OM AT CH HR DK NL BE CZ HU RO BG BY ' +
  'LV LT EE SK SI AL MK BA EC PY UY CR PA NI HN GT BZ JM HT DO BW ZM ZW CM GA GH CI ' +
  'SN MR TN UZ TM KG TJ LA KH TL BT LU'
).split(' ');
// Shapes nearly everyone knows: the easiest outline questions.
const FAMOUS = new Set('IT GB FR ES JP AU BR CL GR MX US CA IE PT NO'.split(' '));
// The data's short names that differ from countries-list's.
const NAME_FIX = {
  'United States of America': 'US', Turkey: 'TR', 'Dominican Rep.': 'DO', 'Dem. Rep. Congo': 'CD',
  'Central African Rep.': 'CF', 'Bosnia and Herz.': 'BA', "Côte d'Ivoire": 'CI', Congo: 'CG',
  'Eq. Guinea': 'GQ', eSwatini: 'SZ', Macedonia: 'MK', 'Timor-Leste': 'TL', 'Solomon Is.': 'SB', 'S. Sudan': 'SS',
};

const SEA = [0x9c, 0xc4, 0xe4];
const LAND = [0xd9, 0xd4, 0xc7];
const COUNTRY = [0xc8, 0x3a, 0x2e];
const BORDER = [0xa8, 0xa2, 0x94];

export const outlineFile = (code) => `outline_${lower(code)}.png`;
const SOURCE = () => `world-atlas ${packageVersion('world-atlas')} (Natural Earth 1:50m); name from countries-list ${packageVersion('countries-list')}`;

// Every country's rings as [lon, lat] lists, by ISO code (others by their data name).
export function loadShapes(countries) {
  const topology = readData('world-atlas', 'countries-50m.json');
  const byName = new Map(countries.map((c) => [c.dataName, c.code]));
  const shapes = [];
  for (const f of feature(topology, topology.objects.countries).features) {
    const code = NAME_FIX[f.properties.name] || byName.get(f.properties.name) || '';
    const polys = f.geometry ? (f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates) : [];
    // A ring drawn across the 180th meridian is moved west, so that it does not span the whole map.
    const fixed = polys.map((poly) => poly.map((ring) => {
      const xs = ring.map((p) => p[0]);
      return Math.max(...xs) - Math.min(...xs) > 180 ? ring.map(([x, y]) => [x > 0 ? x - 360 : x, y]) : ring;
    }));
    shapes.push({ code, name: f.properties.name, polygons: fixed });
  }
  return shapes;
}

const ringArea = (ring) => {
  let a = 0;
  for (let i = 0; i < ring.length; i++) {
    const [x1, y1] = ring[i];
    const [x2, y2] = ring[(i + 1) % ring.length];
    a += x1 * y2 - x2 * y1;
  }
  return Math.abs(a / 2);
};
const bounds = (rings) => {
  const b = [Infinity, Infinity, -Infinity, -Infinity];
  for (const r of rings) for (const [x, y] of r) {
    b[0] = Math.min(b[0], x); b[1] = Math.min(b[1], y); b[2] = Math.max(b[2], x); b[3] = Math.max(b[3], y);
  }
  return b;
};

// Rings of a country that straddles the 180th meridian are moved west, so that
// its parts stay together (Fiji, the Aleutians).
function unwrapped(polygons) {
  const lons = polygons.flat(2).map((p) => p[0]);
  const straddles = lons.some((x) => x > 170) && lons.some((x) => x < -170);
  if (!straddles) return polygons;
  return polygons.map((poly) => poly.map((ring) => ring.map(([x, y]) => [x > 0 ? x - 360 : x, y])));
}

// The frame: the country's large parts near its largest one (not far-off
// islands or overseas regions), with a margin, at 4:3.
function frameOf(polygons) {
  const parts = polygons.map((p) => ({ p, area: ringArea(p[0]), b: bounds([p[0]]) })).sort((a, b) => b.area - a.area);
  const main = parts[0];
  const size = Math.max(main.b[2] - main.b[0], main.b[3] - main.b[1]);
  const near = (b) => b[0] < main.b[2] + size && b[2] > main.b[0] - size && b[1] < main.b[3] + size && b[3] > main.b[1] - size;
  const kept = parts.filter((x) => x === main || (x.area >= main.area * 0.1 && near(x.b)));
  let [x0, y0, x1, y1] = bounds(kept.map((x) => x.p[0]));
  const midLat = (y0 + y1) / 2;
  const k = Math.cos((midLat * Math.PI) / 180);
  let w = (x1 - x0) * k;
  let h = y1 - y0;
  // At least a few degrees across, so a small country shows its neighbours.
  const span = Math.max(w, h * 4 / 3, 4) * 1.3;
  const cx = ((x0 + x1) / 2) * k;
  const cy = (y0 + y1) / 2;
  return { k, left: cx - span / 2, top: cy + (span * 3 / 4) / 2, scale: OUTLINE_WIDTH / span };
}

export function drawOutline(code, shapes) {
  const own = shapes.find((s) => s.code === code);
  if (!own) throw new Error(`no shape for ${code}`);
  const polygons = unwrapped(own.polygons);
  const f = frameOf(polygons);
  const toPixel = (ring, shift) => ring.map(([x, y]) => [((x + shift) * f.k - f.left) * f.scale, (f.top - y) * f.scale]);
  const c = canvas(OUTLINE_WIDTH, OUTLINE_HEIGHT, SEA);
  const right = f.left + OUTLINE_WIDTH / f.scale;
  const bottom = f.top - OUTLINE_HEIGHT / f.scale;
  const visible = (ring, shift) => {
    const b = bounds([ring]);
    return (b[2] + shift) * f.k > f.left && (b[0] + shift) * f.k < right && b[3] > bottom && b[1] < f.top;
  };
  const draw = (polys, rgb, border) => {
    for (const shift of [-360, 0, 360]) {
      const rings = polys.flat().filter((r) => visible(r, shift)).map((r) => toPixel(r, shift));
      if (!rings.length) continue;
      fillPolygons(c, rings, rgb);
      if (border) strokeRings(c, rings, border, 2);
    }
  };
  // Each polygon filled on its own: its holes (lakes, enclaves) stay as the even-odd rule makes them.
  // The neighbours' borders show where the country's land ends and theirs begins.
  for (const s of shapes) if (s !== own) for (const p of s.polygons) draw([p], LAND, BORDER);
  for (const p of polygons) draw([p], COUNTRY);
  return encodePng(c);
}

export function outlinePool(countries) {
  const byCode = new Map(countries.map((c) => [c.code, c]));
  const named = (c) => c.name.length <= 28 && !/[,"]/.test(c.name);
  const out = [];
  const ordered = byLevelThenShuffled(OUTLINE_CODES.map((code) => ({ code, level: FAMOUS.has(code) ? 1 : Math.min(4, byCode.get(code).tier + 1) })));
  for (const { code, level } of ordered) {
    const c = byCode.get(code);
    if (!c) throw new Error(`outline country ${code} unknown`);
    // Decoys from the same continent and of about the same fame, so the shape is what decides.
    const sameContinent = countries.filter((o) => o.code !== code && o.continent === c.continent && named(o));
    const alike = sameContinent.filter((o) => Math.abs(o.tier - c.tier) <= 1).map((o) => o.name);
    const wrong = pickWrong([alike, sameContinent.map((o) => o.name)], [c.name], 3, () => true, c.name);
    out.push(makeQuestion({
      kind: 'outline', template: 'outline', category: 'maps', subject: c.name, level,
      question: 'Which country has this outline?', good: c.name, wrong, picture: outlineFile(code), outline: code, source: SOURCE(),
    }));
  }
  return out;
}
