/*
 * Holds the process's single application delegate and the launch sequence it runs.
 * velmora_main_hook(), or JNI_OnLoad on Android, makes the delegate;
 * application_did_finish_launching() then readies the director, the view and the music before it
 * hands over the title scene, and the background and foreground handlers stop and start the
 * director's animation. The director must have been given the definition from engine_def() before
 * the launch, because the launch reads the design size back from the director.
 */
#include "app/AppDelegate.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "engine/audio.h"
#include "engine/log.h"

#include <memory>

#ifdef __ANDROID__
#include "bridge/jni_bridge.h"
#include <jni.h>
#endif

namespace {

std::unique_ptr<AppDelegate> the_delegate;

// A repeated call keeps the existing delegate, so a pointer from app_delegate() stays good until
// destroy_app_delegate().
void create_app_delegate() {
    if (!the_delegate)
        the_delegate = std::make_unique<AppDelegate>();
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::application_did_finish_launching() {
    engine::Director& director = engine::Director::instance();
    if (!director.view())
        director.set_view(std::make_unique<engine::View>("quillamere"));
    director.set_display_stats(false);
    director.set_animation_interval(double(1.0f / 60.0f));
    const engine::Size design = director.def().design;
    director.view()->set_design_resolution(design.width, design.height,
                                           engine::ResolutionPolicy::exact_fit);
    // Set before the title scene is made, since apply_squash() does nothing while this is false.
    // reset_shared_state() clears it, so each launch has to set it again.
    isiphone5 = true;
    engine::audio().play_background_music("Halloween.mp3", true);
    engine::audio().set_background_music_volume(0.5f);
    engine::audio().set_effects_volume(1.0f);
    director.run_with_scene(velmora::create_title_scene());
    return true;
}

void AppDelegate::application_did_enter_background() {
    engine::Director::instance().stop_animation();
}

void AppDelegate::application_will_enter_foreground() {
    engine::Director::instance().start_animation();
}

engine::EngineDef AppDelegate::engine_def() const {
    engine::EngineDef def;
    def.design = {768, 1024};
    def.title = "Velmora";
    def.width = 576;
    def.height = 768;
    def.red = 8;
    def.green = 8;
    def.blue = 8;
    def.alpha = 8;
    def.depth = 24;
    def.stencil = 8;
    return def;
}

void velmora_main_hook() {
    engine::log_tagged("main", "velmora_main_hook");
    create_app_delegate();
}

AppDelegate* app_delegate() {
    return the_delegate.get();
}

void destroy_app_delegate() {
    the_delegate.reset();
}

#ifdef __ANDROID__
// Called by the Java side when it loads the native library.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    velmora::jni::set_java_vm(vm);
    engine::log_tagged("main", "JNI_OnLoad");
    create_app_delegate();
    return JNI_VERSION_1_4;
}
#endif
