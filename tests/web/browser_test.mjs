// The web build in a real browser: headless chromium (Debian's), driven by puppeteer-core.
//   node tests/web/browser_test.mjs --site DIR --desktop VELMORA --classes DIR [--out DIR]
//        [--measure 1|start|frames] [--cores 0,1]
// 1. the scripted walk (tests/web/walk.script) on the page prints the trace the desktop host
//    prints for the same script, line for line; ?script= takes nothing but a file beside the page;
// 2. the page: letterbox and pixel ratio, slow frames drop the buffer to the design size, a
//    hidden tab stands still and is silent, the exit dialog;
// 3. connections: a slow one holds the chooser until the activities' pictures are in; a dropped
//    one and damaged packages are fetched again until they arrive whole;
// 4. a walk by real touch events, in real time: title, chooser, every activity, the camera and
//    the Facebook share, which must bring Image_Save.png as a download (a 768 x 1024 PNG);
// 5. the kept site: a second visit fetches nothing, an offline reload plays the whole walk with
//    the WebGL context lost and restored on every screen, the page is installable, and a new
//    build replaces the old copy;
// 6. with --measure: the figures of docs/web.md (chromium pinned to --cores, default 0,1;
//    `--measure start` only the start-up's, `--measure frames` only the frame times).
// Every wait is on what the page prints (trace lines, notes), never a fixed sleep.
// Exits 0 when every check passed; 3 (with the reason) when chromium cannot start here at all.
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
         writeFileSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const require = createRequire(join(root, 'web/package.json'));
const puppeteer = require('puppeteer-core');
const { startServer } = await import(join(root, 'web/serve.mjs'));

const args = {};
for (let i = 2; i < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = resolve(args.site || 'build/web/site');
const out = resolve(args.out || 'build/web/test');
mkdirSync(out, { recursive: true });

const TRACE_LINE = /^\d+\.\d{3} /;
const results = [];
function check(name, ok, detail = '') {
    results.push({ name, ok });
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function findChromium() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {}
    return null;
}

async function launch(executablePath, profile) {
    const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                   '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio',
                   `--user-data-dir=${profile}`];
    // Chromium refuses to start as root with its sandbox on; other users keep it.
    if (process.getuid?.() === 0)
        flags.push('--no-sandbox');
    return puppeteer.launch({ executablePath, headless: true, args: flags, pipe: true,
                              defaultViewport: { width: 600, height: 800, hasTouch: true } });
}

// --- The site behind a front that counts what it sends and can fail on purpose ---------------
// `front.fault(url)` may answer 'drop' (the connection goes, as when the network does), 'damage'
// (the body with one byte changed), 'badgzip' (garbage said to be gzip) or nothing.
async function startFront(backPort) {
    const front = { bytes: 0, requests: [], fault: () => null, inflight: 0, dataDone: [] };
    front.server = createServer((req, res) => {
        const fault = front.fault(req.url);
        front.requests.push(req.url);
        if (fault === 'drop') {
            req.socket.destroy();
            return;
        }
        const headers = { ...req.headers };
        if (fault === 'damage')
            headers['accept-encoding'] = 'identity';
        const up = httpRequest({ host: '127.0.0.1', port: backPort, path: req.url,
                                 method: req.method, headers }, (answer) => {
            if (fault === 'badgzip') {
                answer.resume();
                const junk = Buffer.alloc(4096, 0x5a);
                res.writeHead(200, { ...answer.headers, 'content-encoding': 'gzip',
                                     'content-length': junk.length });
                res.end(junk);
                return;
            }
            if (fault === 'damage') {
                const chunks = [];
                answer.on('data', (c) => chunks.push(c));
                answer.on('end', () => {
                    const body = Buffer.concat(chunks);
                    body[body.length >> 1] ^= 0xff;
                    res.writeHead(answer.statusCode, answer.headers);
                    res.end(body);
                });
                return;
            }
            res.writeHead(answer.statusCode, answer.headers);
            answer.on('data', (c) => { front.bytes += c.length; });
            ++front.inflight;
            res.on('close', () => {
                --front.inflight;
                if (/\.data$/.test(req.url))
                    front.dataDone.push(Date.now());
            });
            answer.pipe(res);
        });
        up.on('error', () => res.destroy());
        req.pipe(up);
    });
    await new Promise((ok) => front.server.listen(0, '127.0.0.1', ok));
    front.base = `http://127.0.0.1:${front.server.address().port}/`;
    return front;
}

// A page of its own browser context (its own service worker and caches, unless `context` is
// given) that records the console: trace lines, the page's notes, errors and warnings.
// `before(page, cdp)` runs before the page loads; `dialogs` false leaves dialogs to the caller.
async function openPage(browser, url, { context, downloads, before, dialogs = true,
                                        viewport } = {}) {
    const ctx = context || await browser.createBrowserContext();
    const page = await ctx.newPage();
    if (viewport)
        await page.setViewport(viewport);
    const log = { trace: [], notes: [], errors: [], warnings: [], uncaught: [] };
    page.on('console', (m) => {
        const text = m.text();
        if (TRACE_LINE.test(text))
            log.trace.push(text);
        else if (text.startsWith('velmora: '))
            log.notes.push(text.slice(9));
        else if (m.type() === 'error')
            log.errors.push(text);
        else if (m.type() === 'warn' || m.type() === 'warning')
            log.warnings.push(text);
    });
    page.on('pageerror', (e) => {
        log.errors.push(String(e));
        log.uncaught.push(String(e));
    });
    if (dialogs)
        page.on('dialog', (d) => d.dismiss());
    const cdp = await page.createCDPSession();
    if (downloads)
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                       browserContextId: ctx.id,
                                                       eventsEnabled: true });
    if (before)
        await before(page, cdp);
    await page.goto(url);
    return { page, log, cdp, context: ctx, owned: !context };
}

async function closePage(opened) {
    await opened.page.close();
    if (opened.owned)
        await opened.context.close();
}

async function waitFor(what, predicate, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
        if (await predicate())
            return true;
        await new Promise((r) => setTimeout(r, 25));
    }
    throw new Error(`timed out after ${ms} ms waiting for ${what}`);
}

// The trace without the lines that depend on the writer thread's timing ("file NAME BYTES"
// arrives at whatever frame the encoding ends) and without the host's shutdown.
function comparable(lines) {
    return lines.filter((l) => !/^\d+\.\d{3} file /.test(l));
}

function pngSize(bytes) {
    const sig = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
    if (bytes.length < 24 || !sig.every((b, i) => bytes[i] === b))
        return null;
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

function median(values) {
    const s = [...values].sort((a, b) => a - b);
    return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

// --- Playing by the trace ----------------------------------------------------------------------
// The game's screens and panels answer a touch with a trace line (a sound, a scene, the touch
// dispatch coming back on). A touch that comes while a screen still builds is not answered: it
// is given again until its line comes.
function player(page, log) {
    const box = () => page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
    });
    const tap = async (x, y) => {
        const [l, t, w, h] = await box();
        await page.touchscreen.tap(l + x / 768 * w, t + (1024 - y) / 1024 * h);
    };
    const since = (n, pattern) => log.trace.slice(n).some((l) => pattern.test(l));
    // A line matching `pattern` after the n-th.
    const line = (what, pattern, n = 0, ms = 20000) =>
        waitFor(what, () => since(n, pattern), ms).catch((e) => {
            writeFileSync(join(out, 'failed-trace.txt'), [...log.trace, '--- notes', ...log.notes]
                .join('\n'));
            throw new Error(`${e.message}; the trace ends: ${log.trace.slice(-6).join(' | ')}; ` +
                            `notes: ${log.notes.slice(-4).join(' | ')} (${page.url()})`);
        });
    // Touches (x, y) until `pattern` is printed, then waits for `then` (when given).
    const act = async (what, x, y, pattern, then) => {
        const n = log.trace.length;
        for (let attempt = 0; attempt < 12 && !since(n, pattern); ++attempt) {
            await tap(x, y);
            await waitFor(what, () => since(n, pattern), 900).catch(() => {});
        }
        if (!since(n, pattern))
            throw new Error(`no answer to ${what}`);
        if (then)
            await line(what, then, n);
    };
    const scene = (name) => new RegExp(` scene ${name}$`);
    // Lets the game run `seconds` of its own time (a screen's entrance, a page's slide): the
    // waits of tests/web/walk.script, on the game's clock.
    const settle = async (seconds) => {
        // (A build without the game's clock, measured for comparison, waits on the page's.)
        const clock = () => page.evaluate(() => Module._velmora_game_seconds
            ? Module._velmora_game_seconds() : performance.now() / 1000);
        const start = await clock();
        await waitFor(`${seconds} s of the game`, async () => (await clock()) - start >= seconds,
                      30000);
    };
    return { tap, line, act, scene, settle };
}

// The whole walk by touch: title, chooser, every activity and the photo view's share. `at(name)`
// is awaited on each screen once it stands (title, chooser, spa, makeup, dressup, photo).
async function walk(page, log, at = async () => {}, back = async () => {}) {
    const { act, line, scene, settle } = player(page, log);
    await line('the title', scene('HelloWorld'));
    await settle(1.2);
    await at('title');
    await act('play', 384, 170, scene('level_screen'));
    await settle(1.0);
    await at('chooser');
    const enter = async (pages, name) => {
        for (let i = 1; i < pages; ++i) {
            await act('the next page', 700, 264, / sound click\.mp3$/);
            await settle(0.8);
        }
        await act(name, 384, 650, / sound level_viewtap\.mp3$/, scene(name));
        await settle(2.0);
    };
    const leave = async (how) => {
        const n = log.trace.length;
        await back(how);
        await line('the chooser again', scene('level_screen'), n);
        await settle(0.8);
    };
    await enter(1, 'spa_screen_playarea');
    await at('spa');
    await leave('history');
    await enter(2, 'Makeup_screen_playarea');
    await act('the lenses', 150, 238, / sound tap_sound\.mp3$/, / dispatch on$/);
    await act('a lens', 715, 765, / sound texture_change\.mp3$/, / dispatch on$/);
    await at('makeup');
    await leave('escape');
    await enter(3, 'Dressup_playarea');
    await act('the dresses', 70, 820, / sound tap_sound\.mp3$/, / dispatch on$/);
    await act('a dress', 715, 607, / sound texture_change\.mp3$/, / dispatch on$/);
    await at('dressup');
    await act('the finish', 710, 906, scene('photo_view_playarea'));
    await settle(2.0);
    await act('the camera', 85, 750, / sound camera_Click\.wav$/,
              / file Image_Save\.png \d+$/);
    await settle(1.5);
    await at('photo');
    await act('the Facebook share', 260, 280, / java shareFb /);
}

// The back key as the game hears it: Escape, or the browser's own back.
function backBy(page) {
    return async (how) => {
        if (how === 'history')
            await page.goBack({ timeout: 2000 }).catch(() => {});
        else
            await page.keyboard.press('Escape');
    };
}

// Colours of a screenshot (4 bits a channel, on a 96 x 128 sample), and its mean difference
// from another one, per channel of 255.
async function compareShots(page, a64, b64) {
    return page.evaluate(async (a, b) => {
        const sample = async (b64) => {
            const img = new Image();
            img.src = 'data:image/png;base64,' + b64;
            await img.decode();
            const c = document.createElement('canvas');
            c.width = 96;
            c.height = 128;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0, 96, 128);
            return g.getImageData(0, 0, 96, 128).data;
        };
        const x = await sample(b);
        const seen = new Set();
        for (let i = 0; i < x.length; i += 4)
            seen.add((x[i] >> 4) << 8 | (x[i + 1] >> 4) << 4 | x[i + 2] >> 4);
        let diff = 0;
        if (a) {
            const y = await sample(a);
            for (let i = 0; i < x.length; i += 4)
                diff += Math.abs(x[i] - y[i]) + Math.abs(x[i + 1] - y[i + 1]) +
                        Math.abs(x[i + 2] - y[i + 2]);
            diff /= (x.length / 4) * 3;
        }
        return { colours: seen.size, diff };
    }, a64, b64);
}

// Peak resident memory of the page's process (the renderer that has worked the most: chromium
// keeps other, idle renderers for itself) and of the GPU process, where WebGL's textures live.
// Sampled until stop(); KB.
function chromiumProcesses(pid) {
    const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,cputimes=,rss=,args=']).toString()
        .trim().split('\n').map((l) => l.trim().split(/\s+/));
    const under = new Set([String(pid)]);
    for (let grew = true; grew;) {
        grew = false;
        for (const [p, pp] of rows)
            if (under.has(pp) && !under.has(p)) {
                under.add(p);
                grew = true;
            }
    }
    return rows.filter(([p]) => under.has(p));
}

function sampleMemory(pid) {
    const peak = { renderer: 0, gpu: 0 };
    const sample = () => {
        let busiest = { cpu: -1, rss: 0 };
        for (const [, , cpu, rss, ...cmd] of chromiumProcesses(pid)) {
            const line = cmd.join(' ');
            if (line.includes('--type=renderer') && Number(cpu) > busiest.cpu)
                busiest = { cpu: Number(cpu), rss: Number(rss) };
            else if (line.includes('--type=gpu-process'))
                peak.gpu = Math.max(peak.gpu, Number(rss));
        }
        peak.renderer = Math.max(peak.renderer, busiest.rss);
    };
    const timer = setInterval(sample, 250);
    return { stop: () => { clearInterval(timer); sample(); return peak; } };
}

const noteAt = (notes, prefix) => {
    const n = notes.find((x) => x.startsWith(prefix));
    return n ? Number(/(\d+) ms/.exec(n)[1]) : NaN;
};

// --- 1. The scripted walk against the desktop host's trace --------------------------------
async function scriptedWalk(browser, base) {
    copyFileSync(join(here, 'walk.script'), join(site, 'walk.script'));
    const opened = await openPage(browser, base + '?script=walk.script');
    const { log } = opened;
    await waitFor('the script to finish',
                  () => log.notes.some((n) => n.startsWith('script-')), 120000);
    check('the scripted walk runs to its end on the page',
          log.notes.includes('script-done'),
          log.notes.filter((n) => n.startsWith('script-')).join());
    await closePage(opened);

    const writable = mkdtempSync(join(tmpdir(), 'velmora-desktop-'));
    const desktop = spawnSync(args.desktop, [
        '--headless', '--script', join(here, 'walk.script'), '--trace', '--writable', writable,
        '--java-classpath', args.classes], {
        encoding: 'utf8',
        env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
               ASAN_OPTIONS: 'handle_segv=0:detect_leaks=0:allow_user_segv_handler=1' },
    });
    rmSync(writable, { recursive: true, force: true });
    const expected = comparable(desktop.stdout.split('\n').filter((l) => TRACE_LINE.test(l)));
    const actual = comparable(log.trace);
    let first = -1;
    for (let i = 0; i < Math.max(expected.length, actual.length); ++i)
        if (expected[i] !== actual[i]) {
            first = i;
            break;
        }
    check(`the page's trace is the desktop host's, line for line (${expected.length} lines)`,
          desktop.status === 0 && expected.length > 50 && first < 0,
          first < 0 ? ''
                    : `line ${first + 1}: desktop "${expected[first]}", page "${actual[first]}"`);
}

// ?script= runs nothing but a plain file beside the page: no URL, no folder, nothing fetched.
async function scriptParameter(browser, front) {
    const refused = ['data:text/plain,wait%201', 'http://127.0.0.2:9/x.script', '//evil/x',
                     '../walk.script', 'sub/walk.script', '.hidden'];
    const bad = [];
    for (const value of refused) {
        const asked = front.requests.length;
        const opened = await openPage(browser, front.base + '?script=' + encodeURIComponent(value));
        await waitFor('the refusal', () => opened.log.notes.some((n) =>
            n.startsWith('script-failed')), 30000);
        const fetched = front.requests.slice(asked).filter((u) => /script|evil|hidden/.test(u) &&
                                                          !u.startsWith('/?'));
        if (fetched.length > 0 || !opened.log.notes.some((n) => n.includes('not a file beside')))
            bad.push(value);
        await closePage(opened);
    }
    check('?script= takes only a plain file name beside the page', bad.length === 0,
          bad.join(', '));
}

// --- 2. The page: letterbox, pixel ratio, a hidden tab as the background ----------------
async function pageAndLifecycle(browser, base) {
    const opened = await openPage(browser, base, {
        dialogs: false, viewport: { width: 1000, height: 700, deviceScaleFactor: 3,
                                    hasTouch: true } });
    const { page, log } = opened;
    const { notes, trace } = log;
    const { act, line, scene } = player(page, log);
    await line('the title', scene('HelloWorld'));
    const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width,
                 ph: c.height, loading: !document.getElementById('loading').hidden };
    });
    // A 3x screen draws at twice the design size's pixels at most (here less: the window).
    const wanted = Math.min(box.width * 3, 768 * 2);
    check('the canvas is letterboxed in portrait, centred, and draws at most twice the ' +
          "design size's pixels on a 3x screen",
          Math.abs(box.width / box.height - 0.75) < 0.01 && box.height === 700 &&
          Math.abs(box.left - (1000 - box.width) / 2) <= 1 && box.pw === Math.round(wanted) &&
          Math.abs(box.ph - box.pw * 4 / 3) <= 1 && !box.loading, JSON.stringify(box));

    const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
                                                             configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const audio = () => page.evaluate(() => Module.webAudio.ctx ? Module.webAudio.ctx.state
                                                                : 'none');
    const before = await audio();
    await act('play', 384, 170, scene('level_screen'));
    const playing = await audio();
    await setHidden(true);
    const n = trace.length;
    await waitFor('the audio asleep', async () => (await audio()) === 'suspended', 5000)
        .catch(() => {});
    const silent = await audio();
    // A tap on the hidden page's activity picture: the game stands still.
    await player(page, log).tap(384, 650);
    await new Promise((r) => setTimeout(r, 1500)); // time that must pass with nothing in it
    const still = !trace.slice(n).some((l) => / scene spa_screen_playarea$/.test(l));
    await setHidden(false);
    await waitFor('the audio back', async () => (await audio()) === 'running', 5000)
        .catch(() => {});
    check('no audio before the first touch; a hidden tab is silent and stands still, and ' +
          'plays on when shown',
          before === 'none' && playing === 'running' && silent === 'suspended' && still &&
          (await audio()) === 'running', JSON.stringify({ before, playing, silent, still }));

    // The exit dialog: the back key on the title asks; "no" stays, "yes" leaves the game.
    const dialogs = [];
    let answer = false;
    page.on('dialog', (d) => {
        dialogs.push(d.message());
        return answer ? d.accept() : d.dismiss();
    });
    const m = trace.length;
    await page.keyboard.press('Escape'); // chooser to title
    await line('the title again', scene('HelloWorld'), m);
    // The title takes the back key once it stands: pressed until the dialog comes.
    await waitFor('the exit dialog', async () => {
        await page.keyboard.press('Escape');
        await new Promise((r) => setTimeout(r, 300));
        return dialogs.length > 0;
    }, 15000);
    const stayed = await page.evaluate(() => document.getElementById('farewell').hidden);
    answer = true;
    const asked = dialogs.length;
    await page.keyboard.press('Escape');
    await waitFor('the second dialog', () => dialogs.length > asked, 5000).catch(() => {});
    // Leaving goes back to where the player came from (here the blank tab the test opened).
    await waitFor('the page left', () => !page.url().startsWith(base), 5000).catch(() => {});
    const left = !page.url().startsWith(base);
    check('the exit dialog asks "Leave Velmora?"; no stays, yes leaves',
          dialogs.length === asked + 1 && dialogs[0] === 'Leave Velmora?' && stayed && left,
          JSON.stringify({ dialogs, stayed, left }));
    await closePage(opened);
}

// A buffer above the design size (a 2x phone: 780 x 1040) drops to the design size once frames
// miss 1/60 s after the first touch: here every frame is made to take 40 ms, on whatever screen
// the child has reached.
async function slowFrames(browser, base) {
    const opened = await openPage(browser, base, {
        viewport: { width: 390, height: 520, deviceScaleFactor: 2, hasTouch: true,
                    isMobile: true } });
    const { page, log } = opened;
    const { act, line, scene, settle } = player(page, log);
    await line('the title', scene('HelloWorld'));
    const buffer = () => page.evaluate(() => document.getElementById('canvas').width);
    const sharp = await buffer();
    await act('play', 384, 170, scene('level_screen'));
    await settle(0.5);
    await page.evaluate(() => {
        const spin = () => {
            const end = performance.now() + 40;
            while (performance.now() < end) {}
            requestAnimationFrame(spin);
        };
        requestAnimationFrame(spin);
    });
    const dropped = await waitFor('the buffer at the design size', async () =>
        (await buffer()) === 768, 20000).catch(() => false);
    check('slow frames after the first touch drop a buffer above the design size to it',
          sharp === 780 && dropped &&
          log.notes.some((n) => /^frames of [\d.]+ ms: drawing at the design size$/.test(n)),
          `buffer ${sharp} then ${await buffer()}; notes: ${log.notes.slice(-3).join(' | ')}`);
    await closePage(opened);
}

// --- 3. Connections ------------------------------------------------------------------------
async function slowConnection(browser, front) {
    // About 1 MB/s: the title's package takes half a second, the rest six more. The chooser's
    // package is held back until Play is tapped, so the tap always comes before it.
    let tapped = false;
    front.fault = (url) => (!tapped && /^\/assets-common\./.test(url) ? 'drop' : null);
    const opened = await openPage(browser, front.base, {
        before: (p, cdp) => cdp.send('Network.emulateNetworkConditions', {
            offline: false, latency: 20, downloadThroughput: 1e6, uploadThroughput: 1e6 }),
    });
    const { page, log } = opened;
    const { notes, trace } = log;
    const { act, line, scene, tap } = player(page, log);
    await line('the title', scene('HelloWorld'), 0, 60000);
    const silent = await page.evaluate(() => !(Module.webAudio.music || {}).playing);
    const asked = trace.length;
    tapped = true;
    await act('play', 384, 170, scene('level_screen'));
    front.fault = () => null;
    // The chooser opened only after its pictures were in, the title's music once it arrived.
    const chooserWaited = notes.includes("waiting for the chooser's pictures") &&
        notes.some((n) => n.startsWith("the chooser's pictures are in")) &&
        trace.slice(asked).some((l) => / sound play_btn\.mp3$/.test(l));
    const music = await page.evaluate(() => {
        const m = Module.webAudio.music;
        return !!m && m.path.endsWith('Halloween.mp3') && !m.playing.stopped;
    });
    check("a tap on Play before the chooser's pictures are in waits for them; the title's " +
          'music starts once it arrives', silent && chooserWaited && music,
          JSON.stringify({ silent, chooserWaited, music }));
    await waitFor('the hold', () => notes.includes("waiting for the activities' pictures"), 5000)
        .catch(() => {});
    const held = notes.includes("waiting for the activities' pictures");
    const n = trace.length;
    await tap(384, 650);
    await waitFor('the activities\' pictures', async () =>
        notes.includes("the activities' pictures are in"), 60000);
    const openedEarly = trace.slice(n).some((l) => / scene spa_screen_playarea$/.test(l));
    await act('the spa', 384, 650, / sound level_viewtap\.mp3$/, scene('spa_screen_playarea'));
    const missing = trace.filter((l) => / log missing asset/.test(l));
    check("on a slow connection the chooser waits under the loading bar for the activities' " +
          'pictures, then opens them whole',
          held && !openedEarly && missing.length === 0,
          JSON.stringify({ held, openedEarly, missing }));
    await closePage(opened);
}

// The connection goes at the first frame and comes back three seconds later; meanwhile the
// makeup package arrives with a byte changed and the dress-up one as broken gzip, once each.
async function droppedConnection(browser, front) {
    let back = Infinity;
    const damaged = new Set();
    front.fault = (url) => {
        if (/^\/assets-(spa|photo)\.[0-9a-f]+\.data/.test(url) && Date.now() < back)
            return 'drop';
        for (const [name, how] of [['makeup', 'damage'], ['dressup', 'badgzip']])
            if (new RegExp(`^/assets-${name}\\.[0-9a-f]+\\.data`).test(url) && !damaged.has(name)) {
                damaged.add(name);
                return how;
            }
        return null;
    };
    try {
        const opened = await openPage(browser, front.base);
        const { page, log } = opened;
        const { notes, trace } = log;
        const { act, line, scene } = player(page, log);
        const progress = [];
        let cloud = false;
        const watch = setInterval(() => page.evaluate(() => {
            const w = document.getElementById('waiting');
            return [Module.progress || 0, !w.hasAttribute('hidden') &&
                    w.getBoundingClientRect().width > 0 &&
                    !document.getElementById('loading').hidden];
        }).then(([p, shown]) => {
            progress.push(p);
            cloud = cloud || shown;
        }, () => {}), 100);
        await line('the title', scene('HelloWorld'));
        back = Date.now() + 3000;
        await act('play', 384, 170, scene('level_screen'));
        await waitFor('the recovery', () => notes.includes("the activities' pictures are in"),
                      60000);
        clearInterval(watch);
        progress.push(await page.evaluate(() => Module.progress));
        const cloudGone = await page.evaluate(() =>
            document.getElementById('waiting').hasAttribute('hidden'));
        await act('the spa', 384, 650, / sound level_viewtap\.mp3$/, scene('spa_screen_playarea'));
        const retried = notes.filter((n) => n.startsWith('package '));
        const monotonic = progress.every((p, i) => i === 0 || p >= progress[i - 1]);
        const missing = trace.filter((l) => / log missing asset/.test(l));
        check('a dropped connection and damaged packages are fetched again, under a dozing ' +
              'cloud, until they arrive whole; the bar never goes back',
              cloud && cloudGone && retried.some((n) => n.includes('assets-spa')) &&
              retried.some((n) => n.includes('assets-makeup') && n.includes('damaged')) &&
              retried.some((n) => n.includes('assets-dressup')) && monotonic &&
              progress[progress.length - 1] === 1 && missing.length === 0 &&
              log.uncaught.length === 0,
              JSON.stringify({ cloud, cloudGone, retried, monotonic, missing,
                               last: progress[progress.length - 1],
                               uncaught: log.uncaught.slice(0, 2) }));
        await closePage(opened);
    } finally {
        front.fault = () => null;
    }
}

// --- 4. The touch walk ---------------------------------------------------------------------
async function touchWalk(browser, base) {
    const downloads = join(out, 'downloads');
    rmSync(downloads, { recursive: true, force: true });
    mkdirSync(downloads, { recursive: true });
    const opened = await openPage(browser, base + '?measure', { downloads });
    const { page, log, cdp } = opened;
    let popup = null;
    await walk(page, log, async (screen) => {
        if (['spa', 'makeup', 'dressup'].includes(screen))
            await page.screenshot({ path: join(out, screen + '.png') });
        if (screen === 'photo') {
            popup = await page.screenshot({ encoding: 'base64' });
            writeFileSync(join(out, 'popup.png'), Buffer.from(popup, 'base64'));
        }
    }, async (how) => {
        await backBy(page)(how);
        if (how === 'history')
            check("the browser's back gesture stays on the page",
                  (await page.evaluate(() => location.pathname)) === '/');
    });
    const { colours } = await compareShots(page, null, popup);
    check('the screenshot of the popup is not blank',
          statSync(join(out, 'popup.png')).size > 10000 && colours > 50, `${colours} colours`);

    await waitFor('the download', () => {
        try {
            return readdirSync(downloads).some((f) => f === 'Image_Save.png');
        } catch {
            return false;
        }
    }, 15000);
    await waitFor('the whole download', () => pngSize(readFileSync(join(downloads,
                                                                          'Image_Save.png'))),
                  5000).catch(() => {});
    const png = readFileSync(join(downloads, 'Image_Save.png'));
    const size = pngSize(png);
    check('Facebook offers the capture as a download of a 768 x 1024 PNG',
          size && size.width === 768 && size.height === 1024,
          size ? `${size.width} x ${size.height}, ${png.length} bytes` : 'not a PNG');

    const scenes = log.trace.filter((l) => / scene /.test(l)).map((l) => l.split(' scene ')[1]);
    const wanted = ['HelloWorld', 'level_screen', 'spa_screen_playarea', 'level_screen',
                    'Makeup_screen_playarea', 'level_screen', 'Dressup_playarea',
                    'photo_view_playarea'];
    check('the touch walk visits title, chooser and every activity in order',
          JSON.stringify(scenes) === JSON.stringify(wanted), scenes.join(' > '));
    const applied = log.trace.filter((l) => / sound texture_change\.mp3$/.test(l)).length;
    check('touches apply a lens and a dress', applied === 2, `${applied} items`);
    const missing = log.trace.filter((l) => / log missing asset/.test(l));
    check('no asset is missing', missing.length === 0, missing.slice(0, 3).join('; '));
    check('the page reports no error and no warning in a whole walk',
          log.errors.length === 0 && log.warnings.length === 0,
          [...log.errors, ...log.warnings].slice(0, 3).join('; '));

    const frames = await page.evaluate(() => ({ ms: Module.frameTimes || [],
                                                 ends: Module.frameEnds || [],
                                                 scenes: Module.sceneChanges,
                                                 capture: Module.captureAt }));
    await cdp.send('Performance.enable');
    const metrics = await cdp.send('Performance.getMetrics');
    const metric = (name) => (metrics.metrics.find((m) => m.name === name) || {}).value || 0;
    const heap = await page.evaluate(() => Module.wasmMemory.buffer.byteLength);
    const firstFrame = noteAt(log.notes, 'first frame');
    await closePage(opened);
    return { firstFrame, frames, heap, jsHeap: metric('JSHeapTotalSize') };
}

// --- 5. The kept site ------------------------------------------------------------------------
// A visit in `context`: the bytes the server sent for it and the page's notes.
// `ready` is when the activities could be opened: the page's note, or (a build measured for
// comparison, which has none) the end of the last package's answer, from the navigation's start.
async function visit(browser, front, context, url, options = {}) {
    const before = front.bytes;
    const done = front.dataDone.length;
    const start = Date.now();
    const opened = await openPage(browser, url, { context, ...options });
    const noted = () => opened.log.notes.some((n) => n.startsWith('activities ready'));
    await waitFor('the activities', () => noted() ||
        (!opened.log.notes.length ? false : front.dataDone.length - done >= 5 &&
         front.inflight === 0 && Date.now() - front.dataDone[front.dataDone.length - 1] > 2000),
                  180000);
    const ready = noted() ? noteAt(opened.log.notes, 'activities ready')
                          : front.dataDone[front.dataDone.length - 1] - start;
    return { opened, bytes: () => front.bytes - before, ready };
}

// Every file of the build in the service worker's copy, and the page under its control.
async function keptCopy(page) {
    await waitFor('the offline copy', () => page.evaluate(async () => {
        if (!navigator.serviceWorker.controller)
            return false;
        const keys = await caches.keys();
        if (keys.length !== 1)
            return false;
        const files = JSON.parse(document.getElementById('site').textContent).files;
        const cache = await caches.open(keys[0]);
        return (await cache.keys()).length >= Object.keys(files).length + 3;
    }), 60000);
}

async function keptSite(browser, front) {
    // The browser's own context: an incognito one cannot install.
    const context = browser.defaultBrowserContext();
    try {
        const first = await visit(browser, front, context, front.base);
        await keptCopy(first.opened.page);
        const firstBytes = first.bytes();
        const cdp = first.opened.cdp;
        const { installabilityErrors: installErrors } =
            await cdp.send('Page.getInstallabilityErrors');
        const manifest = await cdp.send('Page.getAppManifest');
        await closePage(first.opened);
        check('the page is installable (manifest, icons, service worker)',
              installErrors.length === 0 && manifest.errors.length === 0,
              JSON.stringify({ installErrors, manifest: manifest.errors }));

        const asked = front.requests.length;
        const second = await visit(browser, front, context, front.base);
        const secondBytes = second.bytes();
        const fetched = front.requests.slice(asked);
        await closePage(second.opened);
        check('a second visit loads nothing from the network but the service worker\'s check',
              fetched.every((u) => u === '/sw.js') && secondBytes < 4096,
              `${firstBytes} bytes first, ${secondBytes} second (${fetched.join(' ')})`);

        // Offline: the server answers nothing. The whole walk, the context lost and restored
        // on every screen.
        front.fault = () => 'drop';
        const opened = await openPage(browser, front.base, { context });
        const { page, log } = opened;
        const restored = [];
        await walk(page, log, async (screen) => {
            const shot = await page.screenshot({ encoding: 'base64' });
            const lost = log.notes.length;
            await page.evaluate(() => {
                const gl = document.getElementById('canvas').getContext('webgl2');
                window.loseContext = gl.getExtension('WEBGL_lose_context');
                window.loseContext.loseContext();
            });
            await waitFor('the loss', () => log.notes.slice(lost).includes('context-lost'), 5000);
            await page.evaluate(() => window.loseContext.restoreContext());
            await waitFor('the restore', () =>
                log.notes.slice(lost).includes('context-restored'), 5000);
            // Two frames after the restore.
            const frames = log.trace.length;
            await page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
                requestAnimationFrame(() => requestAnimationFrame(r)))));
            const again = await page.screenshot({ encoding: 'base64' });
            writeFileSync(join(out, `restored-${screen}.png`), Buffer.from(again, 'base64'));
            restored.push({ screen, ...(await compareShots(page, shot, again)), frames });
        }, backBy(page));
        const scenes = log.trace.filter((l) => / scene /.test(l)).length;
        const missing = log.trace.filter((l) => / log missing asset/.test(l));
        check('an offline reload plays the whole walk', scenes === 8 && missing.length === 0 &&
              log.errors.length === 0, `${scenes} scenes, ${log.errors.slice(0, 2).join('; ')}`);
        check('a lost WebGL context is restored on every screen: the same picture as before',
              restored.length === 6 && restored.every((r) => r.colours > 50 && r.diff < 12),
              restored.map((r) => `${r.screen} ${r.colours} colours, diff ` +
                                  r.diff.toFixed(1)).join('; '));
        await closePage(opened);
        front.fault = () => null;

        // A new build (here: a new version of the worker) replaces the old copy at the next
        // visit.
        const sw = join(site, 'sw.js');
        const original = readFileSync(sw, 'utf8');
        writeFileSync(sw, original.replace(/"version": "([0-9a-f]+)"/, '"version": "$1-next"'));
        try {
            const next = await visit(browser, front, context, front.base);
            await waitFor('the new copy', () => next.opened.page.evaluate(async () => {
                const keys = await caches.keys();
                return keys.length === 1 && keys[0].endsWith('-next');
            }), 30000).catch(() => {});
            const keys = await next.opened.page.evaluate(() => caches.keys());
            check('a new build replaces the old copy at the next visit',
                  keys.length === 1 && keys[0].endsWith('-next'), keys.join(', '));
            await closePage(next.opened);
        } finally {
            writeFileSync(sw, original);
        }
    } finally {
        front.fault = () => null;
    }
}

// --- 6. Measurements (--measure) -------------------------------------------------------------
// Every thread of every chromium process on `cores`, re-pinned as threads appear (the GPU
// process's rasterizer threads keep their own affinity otherwise).
function pinChromium(pid, cores) {
    const pin = () => {
        for (const [p] of chromiumProcesses(pid))
            spawnSync('taskset', ['-a', '-p', '-c', cores, p], { stdio: 'ignore' });
    };
    pin();
    const timer = setInterval(pin, 200);
    return () => clearInterval(timer);
}

const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                  uploadThroughput: 0.75e6 / 8 };

async function measure(browser, front) {
    const rows = [];
    // Start-up: cold (a fresh context) and warm (the same context again), local and slow 4G.
    for (const [label, conditions] of args.measure === 'frames' ? []
        : [['localhost', null], ['slow 4G', SLOW_4G]]) {
        const context = await browser.createBrowserContext();
        const before = async (p, cdp) => {
            if (conditions)
                await cdp.send('Network.emulateNetworkConditions', conditions);
        };
        for (const which of ['cold', 'warm']) {
            const v = await visit(browser, front, context, front.base, { before });
            const kept = await v.opened.page.evaluate(() => !!document.getElementById('site'));
            if (which === 'cold' && kept)
                await keptCopy(v.opened.page);
            rows.push(`| ${label} | ${which} | ${noteAt(v.opened.log.notes, 'first frame')} | ` +
                      `${v.ready} | ${(v.bytes() / 1e6).toFixed(2)} MB |`);
            await closePage(v.opened);
        }
        await context.close();
    }
    if (rows.length)
        console.log('web: start-up\n| connection | visit | first frame ms | chooser ready ms | ' +
                'fetched |\n|---|---|---|---|---|\n' + rows.join('\n'));
    if (args.measure === 'start')
        return;
    // Frame times by screen on the walk, at 768 x 1024 (dpr 1) and on a dpr-3 phone.
    for (const [label, viewport] of [
        ['768 x 1024', { width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true }],
        ['phone 390 x 844 dpr 3', { width: 390, height: 844, deviceScaleFactor: 3,
                                     hasTouch: true, isMobile: true }]]) {
        const opened = await openPage(browser, front.base + '?measure', { viewport });
        await walk(opened.page, opened.log, async () => {}, backBy(opened.page));
        const frames = await opened.page.evaluate(() => ({
            ms: Module.frameTimes, ends: Module.frameEnds, scenes: Module.sceneChanges,
            capture: Module.captureAt, buffer: [Module.canvas.width, Module.canvas.height] }));
        printFrames(`${label} (buffer ${frames.buffer.join(' x ')})`, frames);
        await closePage(opened);
    }
}

function printFrames(label, frames) {
    // Per screen: a frame belongs to the screen that ran when it ended.
    const byScene = new Map();
    for (let i = 0, s = -1; i < frames.ms.length; ++i) {
        while (s + 1 < frames.scenes.length && frames.scenes[s + 1][0] <= frames.ends[i])
            ++s;
        const name = s >= 0 ? frames.scenes[s][1] : 'start';
        if (!byScene.has(name))
            byScene.set(name, []);
        byScene.get(name).push(frames.ms[i]);
    }
    const all = frames.ms.slice(10);
    console.log(`web: frames at ${label}: median ${median(all).toFixed(2)} ms, largest ` +
                `${Math.max(...all).toFixed(2)} ms over ${all.length} frames`);
    for (const [name, ms] of byScene)
        console.log(`web:   ${name}: ${ms.length} frames, median ${median(ms).toFixed(2)} ms, ` +
                    `largest ${Math.max(...ms).toFixed(2)} ms`);
    // The camera's frame (the first to end after its press) and the three after it.
    if (frames.capture) {
        const i = frames.ends.findIndex((t) => t >= frames.capture);
        const next = frames.ms.slice(i, i + 4).map((ms) => ms.toFixed(1)).join(', ');
        console.log(`web:   capture frame ${frames.ms[i].toFixed(2)} ms = ` +
                    `${(frames.ms[i] / median(all)).toFixed(2)} x the median (with the next: ` +
                    `${next} ms)`);
    }
}

const chromium = findChromium();
if (!chromium) {
    console.log('web: SKIPPED: no chromium on this machine (set CHROMIUM to its path)');
    process.exit(3);
}
const profile = mkdtempSync(join(tmpdir(), 'velmora-chromium-'));
let browser;
try {
    browser = await launch(chromium, profile);
} catch (e) {
    console.log(`web: SKIPPED: chromium cannot start here: ${e.message.split('\n')[0]}`);
    process.exit(3);
}
const server = await startServer(site, 0);
const front = await startFront(server.address().port);
const base = front.base;
const unpin = args.measure ? pinChromium(browser.process().pid, args.cores || '0,1') : null;
try {
    if (args.measure) {
        await measure(browser, front);
    } else {
        // --only NAME,NAME runs some of the steps (while working on them).
        const only = args.only ? new Set(args.only.split(',')) : null;
        const run = (name) => !only || only.has(name);
        if (run('script')) {
            await scriptedWalk(browser, base);
            await scriptParameter(browser, front);
        }
        if (run('page')) {
            await pageAndLifecycle(browser, base);
            await slowFrames(browser, base);
        }
        if (run('connection')) {
            await slowConnection(browser, front);
            await droppedConnection(browser, front);
        }
        if (run('walk')) {
            const memory = sampleMemory(browser.process().pid);
            const m = await touchWalk(browser, base);
            const peak = memory.stop();
            printFrames('the touch walk', m.frames);
            console.log(`web: first title frame ${m.firstFrame} ms after load; wasm heap ` +
                        `${(m.heap / 1048576).toFixed(0)} MB, JS heap ` +
                        `${(m.jsHeap / 1048576).toFixed(0)} MB; peak resident: page process ` +
                        `${(peak.renderer / 1024).toFixed(0)} MB, GPU process ` +
                        `${(peak.gpu / 1024).toFixed(0)} MB`);
        }
        if (run('kept'))
            await keptSite(browser, front);
    }
} catch (e) {
    check('the browser walk', false, e.stack || e.message);
} finally {
    unpin?.();
    await browser.close();
    server.close();
    front.server.close();
    rmSync(profile, { recursive: true, force: true });
}
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
