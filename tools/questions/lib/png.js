// A small PNG reader and writer and a polygon filler, to draw the country
// outlines without any drawing program and to store every picture with a
// palette (small files): the same input gives the same bytes.
import zlib from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGB canvas: `pixels` holds width * height * 3 bytes.
export function canvas(width, height, [r, g, b]) {
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) pixels.set([r, g, b], i * 3);
  return { width, height, pixels };
}

export function fillRect(c, x, y, w, h, rgb) {
  for (let j = Math.max(0, y); j < Math.min(c.height, y + h); j++)
    for (let i = Math.max(0, x); i < Math.min(c.width, x + w); i++) c.pixels.set(rgb, (j * c.width + i) * 3);
}

// Stored with a palette when the picture has at most 256 colours (flat
// drawings and most flags); otherwise its colours are first brought down to
// the 256 most used ones, each pixel to the nearest of them.
export function encodePng(c) {
  const { palette, indices } = toPalette(c);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(c.width, 0);
  header.writeUInt32BE(c.height, 4);
  header.set([8, 3, 0, 0, 0], 8); // 8-bit palette, no interlace
  const rows = Buffer.alloc(c.height * (1 + c.width));
  for (let y = 0; y < c.height; y++) indices.copy(rows, y * (1 + c.width) + 1, y * c.width, (y + 1) * c.width);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', Buffer.from(palette.flat())),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function toPalette(c) {
  const n = c.width * c.height;
  const count = new Map();
  for (let i = 0; i < n; i++) {
    const k = (c.pixels[i * 3] << 16) | (c.pixels[i * 3 + 1] << 8) | c.pixels[i * 3 + 2];
    count.set(k, (count.get(k) || 0) + 1);
  }
  // Most used first, ties by colour value, so the result never depends on Map order.
  const kept = [...count].sort((a, b) => b[1] - a[1] || a[0] - b[0]).slice(0, 256).map(([k]) => k);
  const indexOf = new Map(kept.map((k, i) => [k, i]));
  const rgb = (k) => [k >> 16, (k >> 8) & 0xff, k & 0xff];
  const nearest = (k) => {
    const [r, g, b] = rgb(k);
    let best = 0;
    let bestD = Infinity;
    kept.forEach((q, i) => {
      const [qr, qg, qb] = rgb(q);
      const d = (qr - r) ** 2 + (qg - g) ** 2 + (qb - b) ** 2;
      if (d < bestD) [best, bestD] = [i, d];
    });
    indexOf.set(k, best);
    return best;
  };
  const indices = Buffer.alloc(n);
  for (let i = 0; i < n; i++) {
    const k = (c.pixels[i * 3] << 16) | (c.pixels[i * 3 + 1] << 8) | c.pixels[i * 3 + 2];
    const at = indexOf.get(k);
    indices[i] = at === undefined ? nearest(k) : at;
  }
  return { palette: kept.map(rgb), indices };
}

// Reads an 8-bit RGB or RGBA PNG without interlace (what rsvg-convert writes),
// laid over `background` where it is transparent.
export function decodePng(buf, background = [255, 255, 255]) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('ascii', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('only 8-bit RGB or RGBA PNGs without interlace are read');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = canvas(width, height, background);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = prev[i];
      const cc = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - cc;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - cc);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : cc;
      }
      row[i] = (row[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const alpha = channels === 4 ? row[x * 4 + 3] / 255 : 1;
      for (let k = 0; k < 3; k++)
        out.pixels[(y * width + x) * 3 + k] = Math.round(row[x * channels + k] * alpha + background[k] * (1 - alpha));
    }
    prev = row;
  }
  return out;
}

// Fills polygons (rings of [x, y] points, even-odd rule) with one colour,
// sampling each pixel at four heights so that thin shapes keep their body.
export function fillPolygons(c, rings, rgb) {
  const edges = [];
  for (const ring of rings)
    for (let i = 0; i < ring.length; i++) {
      const [x1, y1] = ring[i];
      const [x2, y2] = ring[(i + 1) % ring.length];
      if (y1 !== y2) edges.push(y1 < y2 ? [x1, y1, x2, y2] : [x2, y2, x1, y1]);
    }
  const cover = new Float32Array(c.width);
  for (let y = 0; y < c.height; y++) {
    cover.fill(0);
    for (const sy of [0.125, 0.375, 0.625, 0.875]) {
      const yy = y + sy;
      const xs = [];
      for (const [x1, y1, x2, y2] of edges) if (yy >= y1 && yy < y2) xs.push(x1 + ((yy - y1) * (x2 - x1)) / (y2 - y1));
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const from = Math.max(0, Math.round(xs[k]));
        const to = Math.min(c.width, Math.round(xs[k + 1]));
        for (let x = from; x < to; x++) cover[x] += 0.25;
      }
    }
    for (let x = 0; x < c.width; x++) if (cover[x] >= 0.5) c.pixels.set(rgb, (y * c.width + x) * 3);
  }
}

// Draws the rings' edges as lines `width` pixels wide.
export function strokeRings(c, rings, rgb, width) {
  const half = Math.floor(width / 2);
  for (const ring of rings)
    for (let i = 0; i < ring.length; i++) {
      const [x1, y1] = ring[i];
      const [x2, y2] = ring[(i + 1) % ring.length];
      const steps = Math.ceil(Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1), 1));
      if (steps > 4 * c.width) continue; // an edge along the frame's seam, not a border
      for (let k = 0; k <= steps; k++) {
        const x = Math.round(x1 + ((x2 - x1) * k) / steps) - half;
        const y = Math.round(y1 + ((y2 - y1) * k) / steps) - half;
        fillRect(c, x, y, width, width, rgb);
      }
    }
}
