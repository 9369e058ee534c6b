// Serves the built page on 127.0.0.1 only, with the headers a page with threads needs
// (cross-origin isolation), the cache rules of the site (names with their content's hash kept a
// year, the rest revalidated by ETag) and gzip where it helps. Usage: node serve.mjs DIR [PORT]
// Prints the address; port 0 (the default) takes a free one.
//
// Only GET and HEAD, only regular files inside DIR and never through a symbolic link; a request
// it cannot read is a 400, never the end of the server. Files are streamed (a gzip'd copy is
// made once a file and shared by every reader) and connections are capped, so many slow readers
// cost little memory.
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { gzip } from 'node:zlib';
import { promisify } from 'node:util';

const gzipAsync = promisify(gzip);

export const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.txt': 'text/plain; charset=utf-8', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ico': 'image/x-icon',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.txt', '.json',
                              '.webmanifest']);
// A name carrying its content's hash (velmora.3f9a0c1d2b.wasm) never changes its bytes.
const HASHED = /\.[0-9a-f]{10,}\.[a-z]+$/;
// Compressed copies kept, by bytes (the site is a few megabytes; a bigger file is sent as is).
const GZIP_LIMIT = 64 << 20;

// The cache rule for a file of the site: a year for hashed names, revalidation for the rest.
export function cacheControl(name) {
    return HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

export async function startServer(root, port = 0, host = '127.0.0.1',
                                  { maxConnections = 64 } = {}) {
    const base = await realpath(root);
    const gzipped = new Map(); // file -> Promise of { tag, bytes }

    // The file a path names, opened without following a link, when it is a regular file
    // inside the folder; null otherwise.
    async function openFile(path) {
        const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
        if (!file.startsWith(base + sep))
            return null;
        let real;
        try {
            real = await realpath(file);
        } catch {
            return null;
        }
        // A link anywhere on the way (a folder or the file) shows as a different real path.
        if (real !== file)
            return null;
        let handle;
        try {
            handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW);
            const stat = await handle.stat();
            if (stat.isFile())
                return { file, handle, stat };
        } catch {}
        await handle?.close();
        return null;
    }

    async function packed(file, handle, tag) {
        let entry = gzipped.get(file);
        if (entry) {
            const got = await entry;
            if (got.tag === tag)
                return got;
        }
        entry = handle.readFile().then(async (raw) => ({ tag, bytes: await gzipAsync(raw, { level: 9 }),
                                                         raw: raw.length }));
        gzipped.set(file, entry);
        return entry;
    }

    const server = createServer(async (req, res) => {
        const plain = (status, text, extra = {}) => {
            if (!res.headersSent)
                res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...extra });
            res.end(req.method === 'HEAD' ? undefined : text);
        };
        if (req.method !== 'GET' && req.method !== 'HEAD')
            return plain(405, 'method not allowed', { Allow: 'GET, HEAD' });
        let path;
        try {
            path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
        } catch {
            return plain(400, 'bad request');
        }
        if (path.includes('\0'))
            return plain(400, 'bad request');
        const found = await openFile(path);
        if (!found)
            return plain(404, 'not found');
        const { file, handle, stat } = found;
        try {
            const ext = extname(file);
            const tag = `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
            const headers = {
                'Content-Type': TYPES[ext] || 'application/octet-stream',
                'Cross-Origin-Opener-Policy': 'same-origin',
                'Cross-Origin-Embedder-Policy': 'require-corp',
                'Cross-Origin-Resource-Policy': 'same-origin',
                'Cache-Control': cacheControl(file),
                'ETag': tag,
                'Vary': 'Accept-Encoding',
            };
            const match = req.headers['if-none-match'];
            if (match && match.split(',').some((t) => t.trim() === tag || t.trim() === '*')) {
                res.writeHead(304, headers).end();
                return;
            }
            if (COMPRESSIBLE.has(ext) && stat.size <= GZIP_LIMIT &&
                /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
                const copy = await packed(file, handle, tag);
                if (copy.bytes.length < copy.raw) {
                    headers['Content-Encoding'] = 'gzip';
                    headers['Content-Length'] = copy.bytes.length;
                    res.writeHead(200, headers);
                    res.end(req.method === 'HEAD' ? undefined : copy.bytes);
                    return;
                }
            }
            headers['Content-Length'] = stat.size;
            res.writeHead(200, headers);
            if (req.method === 'HEAD') {
                res.end();
                return;
            }
            const stream = handle.createReadStream({ start: 0, autoClose: false,
                                                   highWaterMark: 64 << 10 });
            await new Promise((done) => {
                stream.on('error', () => { res.destroy(); done(); });
                res.on('close', () => { stream.destroy(); done(); });
                stream.pipe(res);
            });
        } catch {
            if (!res.headersSent)
                plain(500, 'cannot read');
            else
                res.destroy();
        } finally {
            await handle.close().catch(() => {});
        }
    });
    server.maxConnections = maxConnections;
    // A request line the parser cannot read: answered, the connection closed, the server on.
    server.on('clientError', (err, socket) => {
        if (socket.writable && !socket.writableEnded)
            socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
        else
            socket.destroy();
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
