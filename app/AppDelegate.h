// The application delegate and the native start-up hook. The delegate knows no screen: the
// title, its first scene, comes through app/navigation.h.
#pragma once

#include "engine/director.h"

// The one application object: configures the view, the frame rate, the music and the first
// screen, and stops or restarts the frame loop on background and foreground.
class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The start-up sequence; returns true.
    bool application_did_finish_launching() override;
    // Stops the director's frame loop.
    void application_did_enter_background() override;
    // Starts the director's frame loop again.
    void application_will_enter_foreground() override;
    // The game's design size (768 x 1024, portrait), window title and default window size
    // (576 x 768), and its colour, depth and stencil bits.
    engine::EngineDef engine_def() const override;
};

// The desktop's start-up hook (Android uses JNI_OnLoad): logs its name and creates the
// delegate, which lives until destroy_app_delegate().
void velmora_main_hook();
// The delegate made by the start-up hook, or null.
AppDelegate* app_delegate();
// Ends the delegate (host shutdown and tests only; on a device it lives until the process ends).
void destroy_app_delegate();
