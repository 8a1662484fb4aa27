// The PNG reader of the site's makers (pngscale.cjs) and of the browser tests.
'use strict';
const zlib = require('node:zlib');

// The pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced): { width, height, at(x, y)
// answering [r, g, b] }, and for loops over many of them the decoded rows: `pixels`, `bpp`
// bytes a pixel (3 or 4), `stride` bytes a row.
function decodePng(buffer) {
    let pos = 8, width = 0, height = 0, type = 0;
    const data = [];
    while (pos < buffer.length) {
        const length = buffer.readUInt32BE(pos);
        const kind = buffer.toString('latin1', pos + 4, pos + 8);
        const chunk = buffer.subarray(pos + 8, pos + 8 + length);
        if (kind === 'IHDR') {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            type = chunk[9];
        } else if (kind === 'IDAT') {
            data.push(chunk);
        }
        pos += 12 + length;
    }
    const bpp = type === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * bpp;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let x = 0; x < stride; x++) {
            const a = x >= bpp ? out[x - bpp] : 0, b = up[x], c = x >= bpp ? up[x - bpp] : 0;
            let p = 0;
            if (filter === 1) p = a;
            else if (filter === 2) p = b;
            else if (filter === 3) p = (a + b) >> 1;
            else if (filter === 4) {
                const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[x] = (line[x] + p) & 255;
        }
    }
    return { width, height, pixels, bpp, stride,
             at: (x, y) => [...pixels.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

module.exports = { decodePng };
