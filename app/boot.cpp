#include "app/boot.h"

#include "app/AppDelegate.h"
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_writer.h"

namespace {
// The game's engine context, made by boot_game() and destroyed by shutdown_game(). Not a
// static with a destructor: a process that ends without the shutdown (the display lost, say)
// must not take the context down after the statics it uses are gone.
engine::Engine* g_engine = nullptr;

// The host's part of the definition: its folders and seed.
engine::EngineDef host_def(const BootOptions& options) {
    engine::EngineDef def;
    def.asset_dir = options.asset_dir;
    def.writable_dir = options.writable_dir;
    def.seed = options.seed;
    return def;
}
} // namespace

bool boot_game(const BootOptions& options) {
    g_engine = new engine::Engine(host_def(options));
    if (options.trace_sink)
        engine::set_trace_sink(options.trace_sink);
    engine::set_log_sink(options.log_sink);
    velmora_main_hook();
    AppDelegate* delegate = app_delegate();
    engine::EngineDef def = delegate->engine_def();
    const engine::EngineDef host = host_def(options);
    def.asset_dir = host.asset_dir;
    def.writable_dir = host.writable_dir;
    def.seed = host.seed;
    g_engine->director().define(def);
    g_engine->set_application(delegate);
    if (options.before_launch && !options.before_launch())
        return false;
    delegate->application_did_finish_launching();
    return true;
}

void shutdown_game() {
    if (!g_engine)
        return;
    engine::PictureWriter::instance().wait_idle();
    engine::Director::instance().reset();
    engine::audio().stop_all_effects();
    engine::audio().stop_background_music();
    destroy_app_delegate();
    reset_shared_state();
    AdmobHelper::isAdShowing = true;
    delete g_engine;
    g_engine = nullptr;
}
