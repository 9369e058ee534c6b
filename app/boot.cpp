#include "app/boot.h"

#include "app/AppDelegate.h"
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/picture_writer.h"
#include "engine/random.h"

namespace {
// The game's engine context, made by boot_game() and destroyed by shutdown_game(). Not a
// static with a destructor: a process that ends without the shutdown (the display lost, say)
// must not take the context down after the statics it uses are gone.
engine::Engine* g_engine = nullptr;
} // namespace

void boot_game(const BootOptions& options) {
    engine::seed_random(options.seed);
    velmora_main_hook();
    AppDelegate* delegate = app_delegate();
    engine::EngineDef def = delegate->engine_def();
    def.asset_dir = options.asset_dir;
    def.writable_dir = options.writable_dir;
    g_engine = new engine::Engine(def);
    if (options.before_launch)
        options.before_launch();
    delegate->application_did_finish_launching();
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
