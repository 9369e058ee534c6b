// The backends of the host program and its window loop, on the engine's host core.
#pragma once

#include "desktop/options.h"
#include "engine/host.h"

#include <string>

struct Host {
    engine::Backends backends; // no renderer: the director's null one; no audio: NullAudio
    bool has_pixels = false;   // a GL context: screenshots and captures work
};

// Opens the window (or the off-screen context, or nothing headless) and attaches the backends
// to the engine context. Called once the GL attributes are known.
bool open_host(Host& host, const HostOptions& options, std::string* error);

// Closes the backends, after shutdown_game() has ended the engine context that used them.
void close_host(Host& host);

// The window's frame loop until the window closes, then paced to the animation interval.
void run_window(Host& host);

// Runs `script` on the script driver; screenshots go to `screenshot_dir` + name when that is
// not empty. False (with the reason) when the script is malformed or a screenshot fails.
bool run_script(Host& host, const std::string& script, const std::string& screenshot_dir,
                std::string* error);
