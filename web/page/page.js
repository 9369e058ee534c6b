// The page around the game: it sizes the canvas, fetches the asset packages (again, with growing
// waits, when one fails or arrives damaged), shows the loading bar, keeps the back gesture on the
// page, registers the service worker that keeps the game for offline play, and is the activity
// the game's bridge calls (advertisements, rating and more games only log; the shares offer the
// captured picture; the exit dialog asks first).
'use strict';

// The page's own names stay inside; only Module is global (the program's script reads it).
(() => {

    // Asset packages in the order the game needs them: the first holds only what the title
    // draws, and the game starts when it is in; right after its first frame come the chooser's
    // page, the sounds, the particles and the font (the title's music starts when they are in,
    // and a screen asked for before waits under the loading bar), then the activities' pages,
    // one after the other, long before a child can reach them.
    const PACKAGES = ['assets-start', 'assets-common', 'assets-spa', 'assets-makeup',
                      'assets-dressup', 'assets-photo'];
    const COMMON = 'assets-common';
    const DESIGN = { width: 768, height: 1024 };
    // The build's files under their hashed names, and each package's size and SHA-256: written
    // into the page by the build (scripts/web). Without it (a page served from the sources) the
    // plain names are used and only a package's size is checked.
    const siteTag = document.getElementById('site');
    const SITE = siteTag ? JSON.parse(siteTag.textContent) : { files: {}, packages: {} };
    const fileName = (name) => SITE.files[name] || name;
    const PICTURE = '/writable/Image_Save.png';

    const params = new URLSearchParams(location.search);
    // A test's script: only a plain file name beside the page (no URL, no folder).
    const scriptName = params.get('script');
    const scriptAllowed = !!scriptName && /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(scriptName) &&
        !scriptName.includes('..');
    const scripted = !!scriptName;
    const canvas = document.getElementById('canvas');
    const bar = document.getElementById('bar');
    const loading = document.getElementById('loading');

    // --- The canvas: letterboxed in portrait, as sharp as the art and the device allow --------
    // The drawing buffer follows the screen's pixels up to twice the design size (1536 x 2048:
    // more buys nothing from 768 x 1024 art). When the game's frames, once playing, miss 1/60 s
    // at that size on any screen, it drops to at most the design size for the rest of the
    // visit: a smooth frame is worth more to a child than edges sharper than the art.
    const SHARP_LIMIT = 2;
    let pixelLimit = SHARP_LIMIT;
    function fitCanvas() {
        const turn = document.getElementById('turn');
        const aside = turn && getComputedStyle(turn).display !== 'none'
            ? turn.getBoundingClientRect().width : 0;
        const scale = Math.min((window.innerWidth - aside) / DESIGN.width,
                               window.innerHeight / DESIGN.height);
        const cssWidth = Math.max(1, Math.floor(DESIGN.width * scale));
        const cssHeight = Math.max(1, Math.floor(DESIGN.height * scale));
        const ratio = window.devicePixelRatio || 1;
        canvas.style.width = cssWidth + 'px';
        canvas.style.height = cssHeight + 'px';
        const limit = Math.min(ratio, pixelLimit) * DESIGN.width;
        const width = Math.min(Math.round(cssWidth * ratio), Math.round(limit));
        canvas.width = width;
        canvas.height = Math.round(width * DESIGN.height / DESIGN.width);
        Module.pixelLimit = pixelLimit;
    }
    // Judged from the first touch on (the title's own frames include its start), on every 60
    // frames by their median interval, until the buffer drops: the screens differ in cost, so
    // one that stands smooth says nothing about the next.
    function judgeFrames() {
        const times = [];
        let last = 0;
        // A hidden page has no frames: the gap until it shows again is no frame's interval.
        document.addEventListener('visibilitychange', () => { last = 0; });
        const step = (now) => {
            if (last)
                times.push(now - last);
            last = now;
            if (times.length < 60) {
                requestAnimationFrame(step);
                return;
            }
            const median = times.sort((a, b) => a - b)[times.length >> 1];
            times.length = 0;
            // Only a buffer above the design size has pixels to give up (a large window at 1x
            // too); one at it or below goes on being watched, as the window may grow.
            if (median <= 1000 / 60 + 1 || canvas.width <= DESIGN.width) {
                requestAnimationFrame(step);
                return;
            }
            pixelLimit = 1;
            fitCanvas();
            note('frames of ' + median.toFixed(1) + ' ms: drawing at the design size');
        };
        requestAnimationFrame(step);
    }
    window.addEventListener('pointerdown', judgeFrames, { once: true, capture: true });
    window.addEventListener('resize', fitCanvas);
    // A change of the pixel ratio (a window dragged to another screen, a zoom) fires no resize.
    (function watchRatio() {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
            .addEventListener('change', () => { fitCanvas(); watchRatio(); }, { once: true });
    })();
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // --- The loading bar: every package's bytes on one count, never going back ---------------
    let shown = 0;
    function showProgress(fraction) {
        shown = Math.max(shown, Math.min(1, Math.max(0, fraction)));
        bar.style.width = Math.round(shown * 100) + '%';
        Module.progress = shown;
    }

    // --- The back gesture stays on the page: it is the game's back key -------------------------
    let leaving = false;
    history.pushState({ velmora: true }, '');
    window.addEventListener('popstate', () => {
        if (leaving)
            return;
        history.pushState({ velmora: true }, '');
        if (Module.calledRun)
            Module._velmora_key_back();
    });

    // --- The activity --------------------------------------------------------------------------
    function note(text) {
        console.info('velmora: ' + text);
    }

    function leave() {
        leaving = true;
        Module.pauseMainLoop();
        if (Module.webAudio && Module.webAudio.ctx)
            Module.webAudio.ctx.suspend();
        canvas.hidden = true;
        document.getElementById('farewell').hidden = false;
        // Back past the page's own history entry, to where the player came from (if anywhere).
        history.go(-2);
    }

    async function sharePicture(how) {
        let bytes;
        try {
            bytes = new Uint8Array(FS.readFile(PICTURE));
        } catch (e) {
            note(how + ': no picture taken yet');
            return;
        }
        const file = new File([bytes], 'Image_Save.png', { type: 'image/png' });
        if (navigator.canShare && navigator.canShare({ files: [file] })) {
            try {
                await navigator.share({ files: [file], title: 'Velmora' });
                note(how + ': shared Image_Save.png');
                return;
            } catch (e) {
                if (e.name === 'AbortError')
                    return;
            }
        }
        const url = URL.createObjectURL(file);
        const link = document.createElement('a');
        link.href = url;
        link.download = 'Image_Save.png';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        note(how + ': offered Image_Save.png as a download (' + bytes.length + ' bytes)');
    }

    function logOnly(name) {
        return () => note(name + ': nothing to show on the web');
    }

    const activity = {
        extiDialog() {
            if (window.confirm('Leave Velmora?'))
                leave();
        },
        shareFb() { sharePicture('shareFb'); },
        shareTwitter() { sharePicture('shareTwitter'); },
        shareApp() { sharePicture('shareApp'); },
    };
    for (const name of ['hideAd', 'showAd', 'showFullAd', 'Prealod_fullad', 'rateUs', 'moreGames',
                        'game_desc', 'playphone_showLederBoard', 'playphone_submitscore',
                        'showChartboost_FULLAD', 'showChartboost_MOREAPP',
                        'showChartboost_VIDEOADD',
                        'Adcolony_V4V_Video', 'APPNEXT_VIDEO_AD', 'AppLovin_FullAd', 'viewBoard',
                        'displayVideoAds', 'showLeaderBoard', 'isSignedIn', 'gameServicesSignIn',
                        'gameServicesSignOut', 'Submit_Score', 'unlockAchievement',
                        'incrementAchievement', 'showAchievements', 'showLeaderboard'])
        activity[name] = logOnly(name);

    // --- The program ---------------------------------------------------------------------------
    const Module = window.Module = {
        canvas: canvas,
        activity: activity,
        // Trace lines go to the console; scene changes are also kept with their time, so frame
        // times can be told apart by screen.
        print: (text) => {
            console.log(text);
            // The camera's press, when measuring: its frame is told apart from the others.
            if (Module.measureFrames && / sound camera_Click\.wav$/.test(text))
                Module.captureAt = performance.now();
            const scene = / scene (\S+)$/.exec(text);
            if (scene) {
                Module.sceneChanges.push([performance.now(), scene[1]]);
                if (scene[1] === 'level_screen')
                    holdChooserUntilLoaded();
            }
        },
        sceneChanges: [],
        printErr: (text) => console.warn(text),
        setStatus: () => {},
        preRun: [],
        // The build's files under their hashed names (the wasm, the threads' script, the
        // packages' data).
        locateFile: (name, prefix) => (prefix || '') + fileName(name),
        // A package's data, fetched by the page before the package's script runs.
        getPreloadedPackage: (name) => {
            const bytes = arrived.get(name);
            arrived.delete(name);
            return bytes || null;
        },
        // Without a script the game starts on the first package alone; the rest arrive while
        // the title plays.
        assetsArriving: !scripted,
        // ?measure: every frame waits for the GPU, so its time is its whole cost (measurements).
        measureFrames: params.has('measure'),
        onGameEvent: (name, detail) => {
            if (name === 'first-frame') {
                loading.hidden = true;
                // performance.now() counts from the start of the page's navigation.
                note('first frame ' + Math.round(performance.now()) + ' ms after load');
                if (!scripted)
                    loadPackages(PACKAGES.slice(1)).catch((e) => note('failed ' + e.message));
            } else if (name === 'waiting-for-assets') {
                loading.hidden = false;
                shield.hidden = false;
                note('waiting for the chooser\'s pictures');
            } else {
                note(name + (detail ? ' ' + detail : ''));
            }
        },
    };
    fitCanvas();

    // A test hands the page a script in the desktop host's language: ?script=FILE, a file
    // beside the page.
    if (scripted) {
        Module.preRun.push(() => {
            Module.addRunDependency('script');
            const fetched = scriptAllowed
                ? fetch(scriptName).then((r) => r.ok ? r.text() : Promise.reject(new Error(r.status)))
                : Promise.reject(new Error('not a file beside the page'));
            fetched
                .then((text) => { Module.velmoraScript = text; })
                .catch((e) => note('script-failed cannot fetch ' + scriptName + ': ' + e.message))
                .finally(() => Module.removeRunDependency('script'));
        });
    }

    function loadScript(src) {
        return new Promise((resolve, reject) => {
            const s = document.createElement('script');
            s.src = src;
            s.onload = resolve;
            s.onerror = () => reject(new Error('cannot load ' + src));
            document.body.appendChild(s);
        });
    }

    // --- The packages ----------------------------------------------------------------------------
    // Each package's data is fetched by the page, counted into the one loading bar, checked
    // (its size and, where the browser can hash, its SHA-256) and only then handed to the
    // package's script. A package that fails or arrives damaged is fetched again after 1, 2, 4 ...
    // up to 30 s (at once when the connection comes back), while a dozing cloud says so.
    const arrived = new Map(); // data file name -> ArrayBuffer, until its script takes it
    const received = new Map(); // package -> most bytes seen of it
    const totalBytes = PACKAGES.reduce((n, p) => n + ((SITE.packages[p] || {}).bytes || 0), 0);
    const waiting = document.getElementById('waiting'); // an svg: shown by its attribute
    let failing = 0; // packages waiting to be fetched again

    function countBytes(name, bytes) {
        received.set(name, Math.max(received.get(name) || 0, bytes));
        if (totalBytes > 0) {
            let sum = 0;
            for (const n of received.values())
                sum += n;
            showProgress(sum / totalBytes);
        }
    }

    function pause(seconds) {
        return new Promise((resolve) => {
            const done = () => {
                clearTimeout(timer);
                window.removeEventListener('online', done);
                resolve();
            };
            const timer = setTimeout(done, seconds * 1000);
            window.addEventListener('online', done);
        });
    }

    async function digest(buffer) {
        const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
        return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('');
    }

    async function fetchData(name) {
        const info = SITE.packages[name] || {};
        const url = fileName(name + '.data');
        for (let attempt = 0; ; ++attempt) {
            try {
                // After a failure, past every cache: a damaged copy must not come back.
                const response = await fetch(url, attempt ? { cache: 'reload' } : {});
                if (!response.ok)
                    throw new Error('HTTP ' + response.status);
                const reader = response.body.getReader();
                const chunks = [];
                let length = 0;
                for (;;) {
                    const { done, value } = await reader.read();
                    if (done)
                        break;
                    chunks.push(value);
                    length += value.length;
                    countBytes(name, length);
                }
                if (info.bytes !== undefined && length !== info.bytes)
                    throw new Error(length + ' bytes, not ' + info.bytes);
                const bytes = new Uint8Array(length);
                let at = 0;
                for (const c of chunks) {
                    bytes.set(c, at);
                    at += c.length;
                }
                if (info.sha256 && window.crypto && crypto.subtle &&
                    (await digest(bytes.buffer)) !== info.sha256)
                    throw new Error('damaged');
                if (attempt > 0 && --failing === 0)
                    waiting.toggleAttribute('hidden', true);
                return bytes.buffer;
            } catch (e) {
                const wait = Math.min(30, 2 ** attempt);
                if (attempt === 0 && ++failing > 0)
                    waiting.toggleAttribute('hidden', false);
                loading.hidden = false;
                note('package ' + name + ' did not arrive (' + e.message + '); again in ' + wait +
                     ' s');
                await pause(wait);
            }
        }
    }

    // The activities' packages still on their way (after the first frame).
    let pending = 0;
    let activitiesAsked = false;

    // Fetches the packages' data one after the other (the next while the last one's script
    // runs) and runs each package's script once its data is in hand.
    async function loadPackages(names) {
        pending += names.length;
        activitiesAsked = activitiesAsked || names.length > 1;
        let next = fetchData(names[0]);
        for (let i = 0; i < names.length; ++i) {
            const name = names[i];
            const data = await next;
            if (i + 1 < names.length)
                next = fetchData(names[i + 1]);
            arrived.set(fileName(name + '.data'), data);
            // Its data goes into the file system as the script runs (before main, when the
            // program has not started yet).
            await loadScript(fileName(name + '.js'));
            if (name === COMMON && !scripted) {
                Module._velmora_assets_arrived();
                note('the chooser\'s pictures are in ' + Math.round(performance.now()) +
                     ' ms after load');
            }
            --pending;
            if (pending === 0 && activitiesAsked)
                releaseChooser();
        }
    }

    // On a slow connection a child can reach the chooser before the activities' pictures are in:
    // its pictures stay untouchable under the loading bar until they are, so no activity opens
    // without its pictures.
    const shield = document.getElementById('shield');
    function holdChooserUntilLoaded() {
        if (pending === 0 || scripted)
            return;
        loading.hidden = false;
        shield.hidden = false;
        note('waiting for the activities\' pictures');
    }
    function releaseChooser() {
        note('activities ready ' + Math.round(performance.now()) + ' ms after load');
        registerWorker();
        if (shield.hidden) {
            loading.hidden = true;
            return;
        }
        shield.hidden = true;
        loading.hidden = true;
        note('the activities\' pictures are in');
    }

    // --- Offline play ------------------------------------------------------------------------
    // The service worker keeps every file of this build for the next visit and for offline play.
    // Registered once everything has arrived (so it fetches nothing twice: its copies come from
    // the browser's cache); where it cannot register, the game plays on as it is.
    function registerWorker() {
        if (!('serviceWorker' in navigator) || !SITE.version)
            return;
        navigator.serviceWorker.register('sw.js').then(
            () => note('offline copy on its way'),
            (e) => note('no offline copy: ' + e.message));
    }

    // A script runs faster than a child plays: it gets every package before it starts.
    loadPackages(scripted ? PACKAGES : PACKAGES.slice(0, 1))
        .then(() => loadScript(fileName('velmora.js')))
        .catch((e) => note('failed ' + e.message));
})();
