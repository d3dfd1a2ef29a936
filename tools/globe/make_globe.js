// Makes the league globe's land mask, content/league/globe.json, from the
// Natural Earth land shapes (1:50m, through the world-atlas package): one
// row of cells per degree of latitude from north to south, one character per
// degree of longitude from 180 W eastwards, "1" for land and "0" for sea.
// Run: npm install && npm run build (from tools/globe/).
"use strict";
const fs = require("fs");
const path = require("path");
const topojson = require("topojson-client");

const topology = require("world-atlas/land-50m.json");
const land = topojson.feature(topology, topology.objects.land);

// Every ring of every polygon, with its bounding box for a quick reject.
const rings = [];
for (const f of land.features) {
  const polys = f.geometry.type === "Polygon" ? [f.geometry.coordinates] : f.geometry.coordinates;
  for (const poly of polys)
    for (const ring of poly) {
      let minX = 180, maxX = -180, minY = 90, maxY = -90;
      for (const [x, y] of ring) {
        minX = Math.min(minX, x); maxX = Math.max(maxX, x);
        minY = Math.min(minY, y); maxY = Math.max(maxY, y);
      }
      rings.push({ ring, minX, maxX, minY, maxY });
    }
}

// Even-odd rule over all rings: holes (lakes, inland seas) count as sea.
function isLand(lon, lat) {
  let inside = false;
  for (const r of rings) {
    if (lon < r.minX || lon > r.maxX || lat < r.minY || lat > r.maxY) continue;
    const p = r.ring;
    for (let i = 0, j = p.length - 1; i < p.length; j = i++) {
      const [xi, yi] = p[i], [xj, yj] = p[j];
      if ((yi > lat) !== (yj > lat) && lon < ((xj - xi) * (lat - yi)) / (yj - yi) + xi) inside = !inside;
    }
  }
  return inside;
}

const rows = [];
for (let row = 0; row < 180; ++row) {
  const lat = 89.5 - row;
  let s = "";
  for (let col = 0; col < 360; ++col) s += isLand(-179.5 + col, lat) ? "1" : "0";
  rows.push(s);
}
// Antarctica's shape ends short of the pole: its last row is land.
rows[179] = "1".repeat(360);

const out = {
  source: "Natural Earth 1:50m land, world-atlas 2.0.2",
  cellDegrees: 1,
  rows,
};
const file = path.join(__dirname, "..", "..", "content", "league", "globe.json");
fs.mkdirSync(path.dirname(file), { recursive: true });
fs.writeFileSync(file, JSON.stringify(out, null, 0).replace(/","/g, '",\n"') + "\n");
console.log(`wrote ${file}`);
