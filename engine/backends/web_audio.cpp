#include "web_audio.h"

#include "engine/files.h"
#include "engine/log.h"

#include <emscripten/emscripten.h>

#include <string>
#include <unordered_set>

namespace engine {
namespace {

// The page side: one AudioContext, a decoded buffer per file, playing sources by id. The
// context is made at the first gesture (a browser refuses to start one before, and warns), and
// it sleeps while the page is hidden or left: a hidden tab is silent. Until the first gesture
// the music asked for waits and effects are dropped.
// clang-format off
EM_JS(void, wa_init, (), {
    if (Module.webAudio)
        return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    const wa = { ctx: null, buffers: new Map(), effects: new Map(), music: null,
                 volume: { music: 1, effects: 1 }, waiting: [] };
    Module.webAudio = wa;
    if (!Ctx)
        return;
    const hidden = () => document.visibilityState === 'hidden';
    const gestures = ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'];
    const unlock = () => {
        if (!wa.ctx) {
            const ctx = new Ctx();
            wa.ctx = ctx;
            wa.musicGain = ctx.createGain();
            wa.effectsGain = ctx.createGain();
            wa.musicGain.gain.value = wa.volume.music;
            wa.effectsGain.gain.value = wa.volume.effects;
            wa.musicGain.connect(ctx.destination);
            wa.effectsGain.connect(ctx.destination);
            for (const go of wa.waiting.splice(0))
                go();
        }
        if (wa.ctx.state !== 'running' && !hidden())
            wa.ctx.resume();
    };
    for (const type of gestures)
        window.addEventListener(type, unlock, { capture: true, passive: true });
    const sleep = () => { if (wa.ctx && wa.ctx.state === 'running') wa.ctx.suspend(); };
    const wake = () => { if (wa.ctx && wa.ctx.state !== 'running' && !hidden()) wa.ctx.resume(); };
    document.addEventListener('visibilitychange', () => (hidden() ? sleep() : wake()));
    window.addEventListener('pagehide', sleep);
    window.addEventListener('pageshow', wake);
    wa.buffer = (path) => {
        let entry = wa.buffers.get(path);
        if (!entry) {
            const bytes = FS.readFile(path);
            entry = wa.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset,
                                                              bytes.byteOffset + bytes.length))
                .catch(() => null);
            wa.buffers.set(path, entry);
        }
        return entry;
    };
    wa.start = (path, loop, gain, offset, done) => {
        const playing = { source: null, stopped: false, startedAt: 0, offset: offset };
        const go = () => wa.buffer(path).then((buffer) => {
            if (!buffer || playing.stopped)
                return;
            const source = wa.ctx.createBufferSource();
            source.buffer = buffer;
            source.loop = loop;
            source.connect(gain());
            source.onended = () => { if (!loop) done(); };
            playing.startedAt = wa.ctx.currentTime;
            playing.duration = buffer.duration;
            source.start(0, offset % buffer.duration);
            playing.source = source;
        });
        if (wa.ctx)
            go();
        else
            wa.waiting.push(go);
        return playing;
    };
    wa.stop = (playing) => {
        if (!playing)
            return;
        playing.stopped = true;
        if (playing.source) {
            try { playing.source.stop(); } catch (e) {}
        }
    };
});
// clang-format on

// clang-format off
EM_JS(void, wa_play_music, (const char* path, int loop, double offset), {
    const wa = Module.webAudio;
    if (!wa.start)
        return;
    wa.stop(wa.music && wa.music.playing);
    const p = UTF8ToString(path);
    wa.music = { path: p, loop: !!loop,
                 playing: wa.start(p, !!loop, () => wa.musicGain, offset, () => {}) };
});
// clang-format on

// clang-format off
EM_JS(void, wa_stop_music, (), {
    const wa = Module.webAudio;
    if (wa.music)
        wa.stop(wa.music.playing);
    wa.music = null;
});
// clang-format on

// Pausing keeps where the track was; resuming starts it again from there.
// clang-format off
EM_JS(void, wa_pause_music, (), {
    const wa = Module.webAudio;
    const m = wa.music;
    if (!m || !m.playing || m.playing.stopped)
        return;
    const p = m.playing;
    m.offset = p.source && wa.ctx ? p.offset + (wa.ctx.currentTime - p.startedAt) : p.offset;
    wa.stop(p);
});
// clang-format on

// clang-format off
EM_JS(void, wa_resume_music, (), {
    const wa = Module.webAudio;
    const m = wa.music;
    if (!m || !m.playing || !m.playing.stopped)
        return;
    m.playing = wa.start(m.path, m.loop, () => wa.musicGain, m.offset || 0, () => {});
});
// clang-format on

// clang-format off
EM_JS(void, wa_play_effect, (unsigned id, const char* path, int loop), {
    const wa = Module.webAudio;
    if (!wa.ctx)
        return;
    wa.effects.set(id, wa.start(UTF8ToString(path), !!loop, () => wa.effectsGain, 0,
                                () => wa.effects.delete(id)));
});
// clang-format on

// clang-format off
EM_JS(void, wa_stop_effect, (unsigned id), {
    const wa = Module.webAudio;
    wa.stop(wa.effects.get(id));
    wa.effects.delete(id);
});
// clang-format on

// clang-format off
EM_JS(void, wa_stop_all_effects, (), {
    const wa = Module.webAudio;
    for (const playing of wa.effects.values())
        wa.stop(playing);
    wa.effects.clear();
});
// clang-format on

// clang-format off
EM_JS(void, wa_set_volume, (int music, double v), {
    const wa = Module.webAudio;
    wa.volume[music ? 'music' : 'effects'] = v;
    if (wa.ctx)
        (music ? wa.musicGain : wa.effectsGain).gain.value = v;
});
// clang-format on

// clang-format off
EM_JS(void, wa_preload, (const char* path), {
    const wa = Module.webAudio;
    if (wa.ctx)
        wa.buffer(UTF8ToString(path));
});
// clang-format on

double clamp_volume(float v) {
    if (!(v > 0.0f)) // also NaN
        return 0.0;
    return v > 1.0f ? 1.0 : double(v);
}

class WebAudio final : public Audio {
public:
    WebAudio() { wa_init(); }
    ~WebAudio() override {
        wa_stop_all_effects();
        wa_stop_music();
    }

    void play_music(const std::string& path, bool loop) override {
        wanted_music_ = path;
        if (present(path)) {
            wa_play_music(path.c_str(), loop, 0.0);
            return;
        }
        wa_stop_music();
        // Still on its way: it starts when it arrives, unless other music was asked for since.
        if (assets_arriving())
            when_assets_arrived([this, path, loop] {
                if (wanted_music_ == path)
                    play_music(path, loop);
            });
    }
    void stop_music() override {
        wanted_music_.clear();
        wa_stop_music();
    }
    void pause_music() override { wa_pause_music(); }
    void resume_music() override { wa_resume_music(); }
    unsigned play_effect(const std::string& path, bool loop) override {
        if (!present(path))
            return 0;
        unsigned id = next_id_++;
        if (next_id_ == 0)
            next_id_ = 1;
        wa_play_effect(id, path.c_str(), loop);
        return id;
    }
    void stop_effect(unsigned id) override {
        if (id != 0)
            wa_stop_effect(id);
    }
    void stop_all_effects() override { wa_stop_all_effects(); }
    void set_music_volume(float v) override { wa_set_volume(1, clamp_volume(v)); }
    void set_effects_volume(float v) override { wa_set_volume(0, clamp_volume(v)); }
    void preload_effect(const std::string& path) override {
        if (present(path))
            wa_preload(path.c_str());
    }

private:
    // Whether the file is in the page's file system; logs a missing one once.
    bool present(const std::string& path) {
        if (file_exists(path))
            return true;
        if (assets_arriving()) // not missing yet: on its way
            return false;
        if (reported_.insert(path).second) {
            const std::string& dir = asset_dir();
            const bool inside = path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
            log("missing asset: %s", (inside ? path.substr(dir.size() + 1) : path).c_str());
        }
        return false;
    }

    std::unordered_set<std::string> reported_;
    std::string wanted_music_; // the music last asked for, until stopped
    unsigned next_id_ = 1;
};

} // namespace

std::unique_ptr<Audio> make_web_audio() {
    return std::make_unique<WebAudio>();
}

} // namespace engine
