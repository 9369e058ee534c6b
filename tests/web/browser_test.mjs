// The web build in a real browser: headless chromium (Debian's), driven by puppeteer-core.
//   node tests/web/browser_test.mjs --site DIR --desktop VELMORA --classes DIR [--out DIR]
// 1. the scripted walk (tests/web/walk.script) on the page prints the trace the desktop host
//    prints for the same script, line for line;
// 2. a walk by real touch events, in real time: title, chooser, every activity, the camera and
//    the Facebook share, which must bring Image_Save.png as a download (a 768 x 1024 PNG), with
//    the back key as Escape and as the browser's back, a screenshot that is not blank, and the
//    audio held until the first touch;
// 3. measurements: sizes as served, the first title frame, frame times, memory.
// Exits 0 when every check passed; 3 (with the reason) when chromium cannot start here at all.
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
         writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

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

const TRACE_LINE = /^\d+\.\d{3} /;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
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

// A page of the site that records the console: trace lines, the page's notes. `before(page,
// cdp)` runs before the page loads; `dialogs` false leaves dialogs to the caller (otherwise they
// are dismissed).
async function openPage(browser, url, { downloads, before, dialogs = true } = {}) {
    const page = await browser.newPage();
    const log = { trace: [], notes: [], errors: [] };
    page.on('console', (m) => {
        const text = m.text();
        if (TRACE_LINE.test(text))
            log.trace.push(text);
        else if (text.startsWith('velmora: '))
            log.notes.push(text.slice(9));
        else if (m.type() === 'error')
            log.errors.push(text);
    });
    page.on('pageerror', (e) => log.errors.push(String(e)));
    if (dialogs)
        page.on('dialog', (d) => d.dismiss());
    const cdp = await page.createCDPSession();
    if (downloads)
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                       eventsEnabled: true });
    if (before)
        await before(page, cdp);
    await page.goto(url);
    return { page, log, cdp };
}

async function waitFor(what, predicate, ms) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
        if (await predicate())
            return true;
        await sleep(50);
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

// Peak resident memory of the page's process (the renderer that has worked the most: chromium
// keeps other, idle renderers for itself) and of the GPU process, where WebGL's textures live.
// Sampled until stop(); KB.
function sampleMemory(pid) {
    const peak = { renderer: 0, gpu: 0 };
    const sample = () => {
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
        let busiest = { cpu: -1, rss: 0 };
        for (const [p, , cpu, rss, ...cmd] of rows) {
            if (!under.has(p))
                continue;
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

// --- 1. The scripted walk against the desktop host's trace --------------------------------
async function scriptedWalk(browser, base) {
    copyFileSync(join(here, 'walk.script'), join(site, 'walk.script'));
    const { page, log } = await openPage(browser, base + '?script=walk.script');
    await waitFor('the script to finish',
                  () => log.notes.some((n) => n.startsWith('script-')), 120000);
    check('the scripted walk runs to its end on the page',
          log.notes.includes('script-done'),
          log.notes.filter((n) => n.startsWith('script-')).join());
    await page.close();

    const desktop = spawnSync(args.desktop, [
        '--headless', '--script', join(here, 'walk.script'), '--trace', '--writable',
        mkdtempSync(join(tmpdir(), 'velmora-desktop-')), '--java-classpath', args.classes], {
        encoding: 'utf8',
        env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
               ASAN_OPTIONS: 'handle_segv=0:detect_leaks=0:allow_user_segv_handler=1' },
    });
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

// --- 2. The page: letterbox, pixel ratio, a hidden tab as the background ----------------
async function pageAndLifecycle(browser, base) {
    const { page, log } = await openPage(browser, base, {
        dialogs: false,
        before: (p) => p.setViewport({ width: 1000, height: 700, deviceScaleFactor: 2,
                                       hasTouch: true }),
    });
    const { notes, trace } = log;
    await waitFor('the first title frame', () => notes.some((n) => n.startsWith('first frame')),
                  30000);
    const box = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width,
                 ph: c.height, loading: !document.getElementById('loading').hidden };
    });
    check('the canvas is letterboxed in portrait, centred, at twice its size on a 2x screen',
          Math.abs(box.width / box.height - 0.75) < 0.01 && box.height === 700 &&
          Math.abs(box.left - (1000 - box.width) / 2) <= 1 && box.pw === 2 * box.width &&
          box.ph === 2 * box.height && !box.loading, JSON.stringify(box));

    const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
                                                             configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const play = () => page.touchscreen.tap(box.left + box.width / 2,
                                            box.top + (1024 - 170) / 1024 * box.height);
    await sleep(1300);
    await setHidden(true);
    await sleep(200);
    await play();
    await sleep(1500);
    const whileHidden = trace.some((l) => l.endsWith(' scene level_screen'));
    await setHidden(false);
    await sleep(300);
    await play();
    await waitFor('the chooser after the return', async () =>
        trace.some((l) => l.endsWith(' scene level_screen')), 10000).catch(() => {});
    check('a hidden tab is the background: the game stands still, and goes on when shown',
          !whileHidden && trace.some((l) => l.endsWith(' scene level_screen')));

    // The exit dialog: the back key on the title asks; "no" stays, "yes" leaves the game.
    const dialogs = [];
    let answer = false;
    page.on('dialog', (d) => {
        dialogs.push(d.message());
        return answer ? d.accept() : d.dismiss();
    });
    await sleep(1200);
    await page.keyboard.press('Escape'); // chooser to title
    await waitFor('the title again', async () =>
        trace.filter((l) => l.endsWith(' scene HelloWorld')).length === 2, 10000);
    await sleep(1200);
    await page.keyboard.press('Escape');
    await sleep(500);
    const stayed = await page.evaluate(() => document.getElementById('farewell').hidden);
    answer = true;
    await page.keyboard.press('Escape');
    await sleep(800);
    // Leaving goes back to where the player came from (here the blank tab the test opened).
    const left = !page.url().startsWith(base);
    check('the exit dialog asks "Leave Velmora?"; no stays, yes leaves',
          dialogs.length === 2 && dialogs[0] === 'Leave Velmora?' && stayed && left,
          JSON.stringify({ dialogs, stayed, left }));
    await page.close();
}

// --- On a slow connection the chooser waits for the activities' pictures --------------------
async function slowConnection(browser, base) {
    // About 1 MB/s: the start package takes a second and a half, the rest five more.
    const { page, log } = await openPage(browser, base, {
        before: (p, cdp) => cdp.send('Network.emulateNetworkConditions', {
            offline: false, latency: 20, downloadThroughput: 1e6, uploadThroughput: 1e6 }),
    });
    const { notes, trace } = log;
    await waitFor('the first title frame', () => notes.some((n) => n.startsWith('first frame')),
                  60000);
    const tapAt = (x, y) => page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
    }).then(([l, t, w, h]) => page.touchscreen.tap(l + x / 768 * w, t + (1024 - y) / 1024 * h));
    await sleep(1300);
    await tapAt(384, 170);
    await waitFor('the chooser', async () => trace.some((l) => l.endsWith(' scene level_screen')),
                  10000);
    await sleep(300);
    const held = notes.includes("waiting for the activities' pictures");
    await tapAt(384, 650);
    await sleep(1500);
    const openedEarly = trace.some((l) => l.endsWith(' scene spa_screen_playarea'));
    await waitFor('the activities\' pictures', async () =>
        notes.includes("the activities' pictures are in"), 60000);
    await tapAt(384, 650);
    await waitFor('the spa', async () =>
        trace.some((l) => l.endsWith(' scene spa_screen_playarea')), 10000).catch(() => {});
    await sleep(1500);
    const missing = trace.filter((l) => / log missing asset/.test(l));
    check("on a slow connection the chooser waits under the loading bar for the activities' " +
          'pictures, then opens them whole',
          held && !openedEarly && trace.some((l) => l.endsWith(' scene spa_screen_playarea')) &&
          missing.length === 0, JSON.stringify({ held, openedEarly, missing }));
    await page.close();
}

// --- 3. The touch walk ---------------------------------------------------------------------
async function touchWalk(browser, base) {
    const downloads = join(out, 'downloads');
    rmSync(downloads, { recursive: true, force: true });
    mkdirSync(downloads, { recursive: true });
    const loadStart = Date.now();
    const { page, log, cdp } = await openPage(browser, base + '?measure', { downloads });
    await waitFor('the first title frame', () => log.notes.some((n) => n.startsWith('first frame')),
                  30000);
    const firstFrame = Number(/first frame (\d+)/.exec(log.notes.find((n) =>
        n.startsWith('first frame')))[1]);
    const audioState = () => page.evaluate(() => Module.webAudio.ctx.state);
    check('audio waits for the first touch', (await audioState()) === 'suspended');
    const canvas = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    // Design points (origin bottom left) to page points.
    const tap = async (x, y) => {
        await page.touchscreen.tap(canvas.left + x / 768 * canvas.width,
                                   canvas.top + (1024 - y) / 1024 * canvas.height);
    };
    const scene = (name) => waitFor('scene ' + name,
                                    () => log.trace.some((l) => l.endsWith(' scene ' + name)),
                                    15000);
    const sinceNow = () => log.trace.length;
    const scenesSince = (n) => log.trace.slice(n).filter((l) => / scene /.test(l))
        .map((l) => l.split(' scene ')[1]);
    const enter = async (page_index, name) => {
        for (let i = 1; i < page_index; ++i) {
            await tap(700, 264);
            await sleep(900);
        }
        const n = sinceNow();
        await tap(384, 650);
        await waitFor(name, async () => scenesSince(n).includes(name), 15000);
        await sleep(1500);
    };
    const back = async (how) => {
        const n = sinceNow();
        if (how === 'history')
            await page.goBack({ timeout: 2000 }).catch(() => {});
        else
            await page.keyboard.press('Escape');
        await waitFor('the chooser again', async () => scenesSince(n).includes('level_screen'),
                      15000);
        await sleep(900);
    };

    await sleep(1200);
    await tap(384, 170);
    await scene('level_screen');
    check('the first touch starts the audio', (await audioState()) === 'running');
    await sleep(1200);
    await enter(1, 'spa_screen_playarea');
    await page.screenshot({ path: join(out, 'spa.png') });
    await back('history');
    check("the browser's back gesture stays on the page",
          (await page.evaluate(() => location.pathname)) === '/');
    await enter(2, 'Makeup_screen_playarea');
    await tap(150, 238);
    await sleep(1300);
    await tap(715, 765);
    await sleep(1300);
    await page.screenshot({ path: join(out, 'makeup.png') });
    await back('escape');
    await enter(3, 'Dressup_playarea');
    await tap(70, 820);
    await sleep(1300);
    await tap(715, 607);
    await sleep(1300);
    await page.screenshot({ path: join(out, 'dressup.png') });
    await tap(710, 906);
    await scene('photo_view_playarea');
    await sleep(1800);
    await tap(85, 750);
    await waitFor('the capture written',
                  () => log.trace.some((l) => / file Image_Save\.png \d+$/.test(l)), 15000);
    await sleep(1500);
    const shot = join(out, 'popup.png');
    const picture = await page.screenshot({ encoding: 'base64' });
    writeFileSync(shot, Buffer.from(picture, 'base64'));
    // Colours of the screenshot, 4 bits a channel, on a 96 x 128 sample.
    const colours = await page.evaluate(async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = 96;
        c.height = 128;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, 96, 128);
        const d = g.getImageData(0, 0, 96, 128).data;
        const seen = new Set();
        for (let i = 0; i < d.length; i += 4)
            seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
        return seen.size;
    }, picture);
    check('the screenshot of the popup is not blank', statSync(shot).size > 10000 && colours > 50,
          `${colours} colours`);

    await tap(260, 280);
    await waitFor('the download', () => {
        try {
            return readdirSync(downloads).some((f) => f === 'Image_Save.png');
        } catch {
            return false;
        }
    }, 15000);
    await sleep(300);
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
    check('the page reports no error', log.errors.length === 0, log.errors.slice(0, 3).join('; '));

    const frames = await page.evaluate(() => ({ ms: Module.frameTimes || [],
                                                 ends: Module.frameEnds || [],
                                                 scenes: Module.sceneChanges }));
    await cdp.send('Performance.enable');
    const metrics = await cdp.send('Performance.getMetrics');
    const metric = (name) => (metrics.metrics.find((m) => m.name === name) || {}).value || 0;
    const heap = await page.evaluate(() => Module.wasmMemory.buffer.byteLength);
    await page.close();
    return { firstFrame, loadMs: Date.now() - loadStart, frames, heap,
             jsHeap: metric('JSHeapTotalSize') };
}

function servedSizes() {
    let raw = 0, gz = 0;
    for (const f of readdirSync(site)) {
        if (f === 'walk.script')
            continue;
        const bytes = readFileSync(join(site, f));
        const packed = gzipSync(bytes, { level: 9 }).length;
        raw += bytes.length;
        gz += Math.min(packed, bytes.length);
    }
    return { raw, gz };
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
const base = `http://127.0.0.1:${server.address().port}/`;
try {
    await scriptedWalk(browser, base);
    await pageAndLifecycle(browser, base);
    await slowConnection(browser, base);
    const memory = sampleMemory(browser.process().pid);
    const m = await touchWalk(browser, base);
    const peak = memory.stop();
    const sizes = servedSizes();
    // Per screen: a frame belongs to the screen that ran when it ended.
    const byScene = new Map();
    for (let i = 0, s = -1; i < m.frames.ms.length; ++i) {
        while (s + 1 < m.frames.scenes.length && m.frames.scenes[s + 1][0] <= m.frames.ends[i])
            ++s;
        const name = s >= 0 ? m.frames.scenes[s][1] : 'start';
        if (!byScene.has(name))
            byScene.set(name, []);
        byScene.get(name).push(m.frames.ms[i]);
    }
    for (const [name, ms] of byScene)
        console.log(`web: ${name}: ${ms.length} frames, median ${median(ms).toFixed(2)} ms, ` +
                    `largest ${Math.max(...ms).toFixed(2)} ms`);
    const f = m.frames.ms.slice(10);
    console.log(`web: served ${(sizes.gz / 1e6).toFixed(2)} MB gzip'd ` +
                `(${(sizes.raw / 1e6).toFixed(2)} MB raw); first title frame ${m.firstFrame} ms ` +
                `after load; game frame median ${median(f).toFixed(2)} ms, largest ` +
                `${Math.max(...f).toFixed(2)} ms over ${f.length} frames; wasm heap ` +
                `${(m.heap / 1048576).toFixed(0)} MB, JS heap ` +
                `${(m.jsHeap / 1048576).toFixed(0)} MB; peak resident: page process ` +
                `${(peak.renderer / 1024).toFixed(0)} MB, GPU process ` +
                `${(peak.gpu / 1024).toFixed(0)} MB`);
} catch (e) {
    check('the browser walk', false, e.message);
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}
const failed = results.filter((r) => !r.ok).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
