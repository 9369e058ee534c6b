// The page's local server under bad requests: node --test tests/web/serve_test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const serveScript = join(here, '../../web/serve.mjs');
const { startServer } = await import(serveScript);

// A site with a page, a hashed file, and links out of it (to a file and to a folder).
const site = mkdtempSync(join(tmpdir(), 'velmora-serve-'));
writeFileSync(join(site, 'index.html'), '<!doctype html><title>t</title>' + 'x'.repeat(2000));
writeFileSync(join(site, 'velmora.0123456789ab.wasm'), randomBytes(4096));
mkdirSync(join(site, 'sub'));
writeFileSync(join(site, 'sub', 'a.txt'), 'inside');
symlinkSync('/etc/passwd', join(site, 'passwd'));
symlinkSync('/etc', join(site, 'etc'));
symlinkSync(join(site, 'sub'), join(site, 'linked-sub'));

let server, port;
before(async () => {
    server = await startServer(site, 0);
    port = server.address().port;
});
after(() => {
    server.close();
    rmSync(site, { recursive: true, force: true });
});

// One raw request; the whole answer as text (status line first).
function raw(request) {
    return new Promise((resolve, reject) => {
        const socket = connect(port, '127.0.0.1', () => socket.write(request));
        let text = '';
        socket.on('data', (d) => { text += d.toString('latin1'); });
        socket.on('end', () => resolve(text));
        socket.on('error', reject);
    });
}
const get = (path, init) => fetch(`http://127.0.0.1:${port}${path}`, init);

test('a request it cannot read is a 400 and the server keeps serving', async () => {
    for (const request of ['GET /% HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n',
                           'GET http://[::1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n',
                           'GET /%00 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n',
                           'NONSENSE\r\n\r\n']) {
        const answer = await raw(request);
        assert.match(answer, /^HTTP\/1\.1 400 /, JSON.stringify(request));
    }
    assert.equal((await get('/')).status, 200);
});

test('only GET and HEAD are answered', async () => {
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH']) {
        const r = await get('/index.html', { method });
        assert.equal(r.status, 405, method);
        assert.equal(r.headers.get('allow'), 'GET, HEAD');
    }
    const head = await get('/index.html', { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal((await head.text()).length, 0);
});

test('only regular files inside the folder, never through a link', async () => {
    const cases = [['/passwd', 404], ['/etc/passwd', 404], ['/linked-sub/a.txt', 404],
                   ['/..%2f..%2fetc%2fpasswd', 404], ['/sub', 404], ['/sub/a.txt', 200],
                   ['/missing', 404]];
    for (const [path, status] of cases) {
        const r = await get(path);
        assert.equal(r.status, status, path);
        const body = await r.text();
        assert.ok(!body.includes('root:'), path);
    }
});

test('ETag revalidation, and a year for hashed names only', async () => {
    const page = await get('/');
    assert.equal(page.headers.get('cache-control'), 'no-cache');
    const tag = page.headers.get('etag');
    assert.ok(tag);
    assert.equal((await get('/', { headers: { 'If-None-Match': tag } })).status, 304);
    assert.equal((await get('/', { headers: { 'If-None-Match': 'W/"other"' } })).status, 200);
    const wasm = await get('/velmora.0123456789ab.wasm');
    assert.equal(wasm.headers.get('cache-control'), 'public, max-age=31536000, immutable');
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.equal(wasm.headers.get('cross-origin-embedder-policy'), 'require-corp');
    assert.deepEqual(Buffer.from(await wasm.arrayBuffer()),
                     readFileSync(join(site, 'velmora.0123456789ab.wasm')));
});

// The server in its own process, so its peak memory is its own: 300 readers that never read
// a 16 MB file that gzip cannot shrink.
test('many slow readers of a big file cost little memory', async () => {
    writeFileSync(join(site, 'big.data'), randomBytes(16 << 20));
    const child = spawn(process.execPath, [serveScript, site, '0'], { stdio: ['ignore', 'pipe',
                                                                             'inherit'] });
    try {
        const childPort = await new Promise((resolve) => child.stdout.once('data', (d) =>
            resolve(Number(/:(\d+)\//.exec(d.toString())[1]))));
        const sockets = [];
        for (let i = 0; i < 300; ++i) {
            const s = connect(childPort, '127.0.0.1', () =>
                s.write('GET /big.data HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n'));
            s.on('error', () => {});
            s.pause();
            sockets.push(s);
        }
        await new Promise((r) => setTimeout(r, 3000));
        const status = readFileSync(`/proc/${child.pid}/status`, 'utf8');
        const peakMb = Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024;
        for (const s of sockets)
            s.destroy();
        assert.ok(peakMb < 250, `peak ${peakMb.toFixed(0)} MB`);
        // Still serving afterwards.
        const r = await fetch(`http://127.0.0.1:${childPort}/sub/a.txt`);
        assert.equal(await r.text(), 'inside');
    } finally {
        child.kill();
    }
});
