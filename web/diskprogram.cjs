// node diskprogram.cjs <program dir> <name> <out file>
// Writes the program <name> (<name>.js and <name>.wasm of <program dir>) as one classic script
// for the pages opened from a folder on the disk (a USB stick, a zip unpacked): a browser
// fetches nothing from file:// addresses, but it runs a script beside the page. The script
// hands Qt's loader the two files as if they had been fetched: the loader's code path is the
// one of a web server's page. The .wasm travels gzip-compressed in base64 and is inflated by
// the browser's own DecompressionStream.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const [dir, name, out] = process.argv.slice(2);
const source = fs.readFileSync(path.join(dir, `${name}.js`), 'utf8');
const wasm = zlib.gzipSync(fs.readFileSync(path.join(dir, `${name}.wasm`)), { level: 9 });

const script = `// The program of the stands for their pages opened from the disk (written by the build).
(function () {
    'use strict';
    var source = ${JSON.stringify(source).replace(/</g, '\\u003c')};
    var wasm = '${wasm.toString('base64')}';
    function bytes(base64) {
        var text = atob(base64), out = new Uint8Array(text.length);
        for (var i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
        return out;
    }
    var files = {
        '${name}.js': function () {
            return new Response(source, { headers: { 'Content-Type': 'text/javascript' } });
        },
        '${name}.wasm': function () {
            var inflated = new Blob([bytes(wasm)]).stream().pipeThrough(new DecompressionStream('gzip'));
            return new Response(inflated, { headers: { 'Content-Type': 'application/wasm' } });
        }
    };
    var fetchFromNetwork = window.fetch;
    window.fetch = function (input, init) {
        var name = String(input && input.url ? input.url : input).split(/[?#]/)[0].split('/').pop();
        if (Object.prototype.hasOwnProperty.call(files, name)) return Promise.resolve(files[name]());
        return fetchFromNetwork.apply(this, arguments);
    };
})();
`;
fs.writeFileSync(out, script);
