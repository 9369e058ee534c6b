// The page around the game: it sizes the canvas, shows the loading bar, keeps the back gesture
// on the page, and is the activity the game's bridge calls (advertisements, rating and more
// games only log; the shares offer the captured picture; the exit dialog asks first).
'use strict';

// The page's own names stay inside; only Module is global (the program's script reads it).
(() => {

    // Asset packages in the order the game needs them: the first holds the menus, the sounds,
    // the particles and the font, and the game starts when it is in; the activities' pages follow
    // at once, one after the other, long before a child can reach them.
    const PACKAGES = ['assets-start', 'assets-spa', 'assets-makeup', 'assets-dressup',
                      'assets-photo'];
    const DESIGN = { width: 768, height: 1024 };
    const PICTURE = '/writable/Image_Save.png';

    const params = new URLSearchParams(location.search);
    const scripted = !!params.get('script');
    const canvas = document.getElementById('canvas');
    const bar = document.getElementById('bar');
    const loading = document.getElementById('loading');

    // --- The canvas: letterboxed in portrait, sharp on high-density screens ---------------------
    function fitCanvas() {
        const scale = Math.min(window.innerWidth / DESIGN.width,
                               window.innerHeight / DESIGN.height);
        const cssWidth = Math.max(1, Math.floor(DESIGN.width * scale));
        const cssHeight = Math.max(1, Math.floor(DESIGN.height * scale));
        const ratio = window.devicePixelRatio || 1;
        canvas.style.width = cssWidth + 'px';
        canvas.style.height = cssHeight + 'px';
        canvas.width = Math.round(cssWidth * ratio);
        canvas.height = Math.round(cssHeight * ratio);
    }
    window.addEventListener('resize', fitCanvas);
    fitCanvas();
    // A change of the pixel ratio (a window dragged to another screen, a zoom) fires no resize.
    (function watchRatio() {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
            .addEventListener('change', () => { fitCanvas(); watchRatio(); }, { once: true });
    })();
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // --- The loading bar ---------------------------------------------------------------------
    function showProgress(fraction) {
        bar.style.width = Math.round(Math.min(1, Math.max(0, fraction)) * 100) + '%';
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
            const scene = / scene (\S+)$/.exec(text);
            if (scene) {
                Module.sceneChanges.push([performance.now(), scene[1]]);
                if (scene[1] === 'level_screen')
                    holdChooserUntilLoaded();
            }
        },
        sceneChanges: [],
        printErr: (text) => console.warn(text),
        // The packages report "Downloading data... (done/total)" while they arrive.
        setStatus: (text) => {
            const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
            if (m && Number(m[2]) > 0)
                showProgress(Number(m[1]) / Number(m[2]));
        },
        preRun: [],
        monitorRunDependencies: (n) => { waitingFor = n; },
        // ?measure: every frame waits for the GPU, so its time is its whole cost (measurements).
        measureFrames: params.has('measure'),
        onGameEvent: (name, detail) => {
            if (name === 'first-frame') {
                loading.hidden = true;
                // performance.now() counts from the start of the page's navigation.
                note('first frame ' + Math.round(performance.now()) + ' ms after load');
                if (!scripted)
                    loadPackages(PACKAGES.slice(1)).catch((e) => note('failed ' + e.message));
            } else {
                note(name + (detail ? ' ' + detail : ''));
            }
        },
    };

    // A test hands the page a script in the desktop host's language: ?script=FILE, a file
    // beside the page.
    if (scripted) {
        Module.preRun.push(() => {
            Module.addRunDependency('script');
            fetch(params.get('script'))
                .then((r) => r.ok ? r.text() : Promise.reject(new Error(r.status)))
                .then((text) => { Module.velmoraScript = text; })
                .catch((e) => note('script-failed cannot fetch ' + params.get('script') + ': ' + e))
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

    // The activities' packages still on their way (after the first frame), and the runtime's count
    // count of what it waits for (a package's data among them).
    let pending = 0;
    let waitingFor = 0;

    async function loadPackages(names) {
        pending += names.length;
        for (const name of names) {
            await loadScript(name + '.js');
            // The package's script fetches its data and adds it to the file system; it is done when
            // its run dependency goes.
            await new Promise((resolve) => {
                const wait = () => waitingFor > 0 ? setTimeout(wait, 20) : resolve();
                wait();
            });
            --pending;
            showProgress(1 - pending / (PACKAGES.length - 1));
            if (pending === 0)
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
        if (shield.hidden)
            return;
        shield.hidden = true;
        loading.hidden = true;
        note('the activities\' pictures are in');
    }

    // A script runs faster than a child plays: it gets every package before it starts.
    loadPackages(scripted ? PACKAGES : PACKAGES.slice(0, 1))
        .then(() => loadScript('velmora.js'))
        .catch((e) => note('failed ' + e.message));
})();
