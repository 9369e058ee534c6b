#include "app/boot.h"

#include "app/AppDelegate.h"
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/picture_writer.h"
#include "engine/random.h"

void boot_game(const BootOptions& options) {
    engine::set_asset_dir(options.asset_dir);
    engine::set_writable_dir(options.writable_dir);
    engine::seed_random(options.seed);
    velmora_main_hook();
    AppDelegate* delegate = app_delegate();
    engine::Director::instance().define(delegate->engine_def());
    if (options.before_launch)
        options.before_launch();
    delegate->application_did_finish_launching();
}

void shutdown_game() {
    engine::PictureWriter::instance().wait_idle();
    engine::Director::instance().reset();
    engine::audio().stop_all_effects();
    engine::audio().stop_background_music();
    destroy_app_delegate();
    reset_shared_state();
    AdmobHelper::isAdShowing = true;
}
