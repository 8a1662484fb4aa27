// node pngscale.cjs <in.png> <size> <out.png>
// Scales a square RGB picture (the program's icon) to <size> x <size> pixels for the web app
// manifest, which asks for sizes the icon set lacks. Each output pixel is the tent-weighted mean
// of the source pixels under it: a tent as wide as one output pixel when shrinking (no source
// pixel is skipped), one source pixel wide when growing (linear between neighbours). The same
// input always gives the same bytes, so the service worker's version stays put between builds.
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');
const { decodePng } = require('./png.cjs');

const [input, sizeArg, output] = process.argv.slice(2);
const size = Number(sizeArg);
if (!input || !output || !Number.isInteger(size) || size < 1) {
    console.error('usage: node pngscale.cjs <in.png> <size> <out.png>');
    process.exit(2);
}

// For each output index along one axis, the source indices and their weights (summing to 1).
function taps(from, to) {
    const scale = to / from;
    const radius = Math.max(1, 1 / scale);
    const out = [];
    for (let i = 0; i < to; i++) {
        const centre = (i + 0.5) / scale - 0.5;
        const list = [];
        let sum = 0;
        for (let s = Math.ceil(centre - radius); s <= Math.floor(centre + radius); s++) {
            const w = 1 - Math.abs(s - centre) / radius;
            if (w <= 0) continue;
            list.push([Math.min(from - 1, Math.max(0, s)), w]);
            sum += w;
        }
        out.push(list.map(([s, w]) => [s, w / sum]));
    }
    return out;
}

function scale(png, width, height) {
    const across = taps(png.width, width), down = taps(png.height, height);
    // Rows first, into floating point, then columns, rounded once at the end.
    const rows = new Float64Array(png.height * width * 3);
    for (let y = 0; y < png.height; y++)
        for (let x = 0; x < width; x++)
            for (const [s, w] of across[x]) {
                const p = png.at(s, y);
                for (let c = 0; c < 3; c++) rows[(y * width + x) * 3 + c] += w * p[c];
            }
    const pixels = Buffer.alloc(width * height * 3);
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++)
            for (let c = 0; c < 3; c++) {
                let v = 0;
                for (const [s, w] of down[y]) v += w * rows[(s * width + x) * 3 + c];
                pixels[(y * width + x) * 3 + c] = Math.min(255, Math.max(0, Math.round(v)));
            }
    return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function chunk(kind, data) {
    const body = Buffer.concat([Buffer.from(kind, 'latin1'), data]);
    let crc = 0xffffffff;
    for (const b of body) crc = crcTable[(crc ^ b) & 255] ^ (crc >>> 8);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE((crc ^ 0xffffffff) >>> 0, body.length + 4);
    return out;
}

// An 8-bit RGB PNG of `pixels`, each row under the Sub filter (a pixel less its left neighbour),
// which deflate packs within a few per cent of what a choice of filter per row gives.
function encodePng(pixels, width, height) {
    const stride = width * 3;
    const raw = Buffer.alloc((stride + 1) * height);
    for (let y = 0; y < height; y++) {
        const line = pixels.subarray(y * stride, (y + 1) * stride);
        raw[y * (stride + 1)] = 1;
        for (let x = 0; x < stride; x++) raw[y * (stride + 1) + 1 + x] = (line[x] - (x >= 3 ? line[x - 3] : 0)) & 255;
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                          chunk('IHDR', header),
                          chunk('IDAT', zlib.deflateSync(raw, { level: 9 })),
                          chunk('IEND', Buffer.alloc(0))]);
}

const png = decodePng(fs.readFileSync(input));
fs.writeFileSync(output, encodePng(scale(png, size, size), size, size));
