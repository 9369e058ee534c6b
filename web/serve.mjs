// Serves the built page on 127.0.0.1 only, with the headers a page with threads needs
// (cross-origin isolation) and gzip where it helps. Usage: node serve.mjs DIR [PORT]
// Prints the address; port 0 (the default) takes a free one.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
};
// Compressed once, then kept: the page's files do not change while it is served.
const COMPRESSIBLE = new Set(['.html', '.js', '.css', '.wasm', '.data', '.txt']);

export function startServer(root, port = 0, host = '127.0.0.1') {
    const base = resolve(root);
    const gzipped = new Map();
    const server = createServer(async (req, res) => {
        const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        const file = normalize(join(base, path === '/' ? 'index.html' : path));
        if (file !== base && !file.startsWith(base + sep)) {
            res.writeHead(403).end();
            return;
        }
        let body;
        try {
            body = await readFile(file);
        } catch {
            res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        const ext = extname(file);
        const headers = {
            'Content-Type': TYPES[ext] || 'application/octet-stream',
            'Cross-Origin-Opener-Policy': 'same-origin',
            'Cross-Origin-Embedder-Policy': 'require-corp',
            'Cross-Origin-Resource-Policy': 'same-origin',
            'Cache-Control': 'no-cache',
        };
        if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
            let packed = gzipped.get(file);
            if (!packed || packed.size !== body.length) {
                packed = { size: body.length, bytes: gzipSync(body, { level: 9 }) };
                gzipped.set(file, packed);
            }
            if (packed.bytes.length < body.length) {
                headers['Content-Encoding'] = 'gzip';
                body = packed.bytes;
            }
        }
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
    });
    return new Promise((ok, fail) => {
        server.once('error', fail);
        server.listen(port, host, () => ok(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const [root, port] = process.argv.slice(2);
    if (!root) {
        console.error('usage: node serve.mjs DIR [PORT]');
        process.exit(2);
    }
    const server = await startServer(root, Number(port || 0));
    console.log(`velmora: serving ${root} at http://127.0.0.1:${server.address().port}/`);
}
