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

// SIGINT and SIGTERM end the run (a window, a script, the tour, the monkey) at its next frame
// instead of killing it, so the picture in flight is finished and the temporary folder goes.
// A second one ends the program at once; one ignored when the program started stays ignored.
// A run still going a second after the signal (a native dialog waiting for its answer) is
// stopped then, its dialog and temporary folder removed first. Installed before the platform
// starts.
void catch_interrupts();
// The signal that asked the run to end, or 0.
int interrupt_signal();

// A fresh folder under $TMPDIR (or /tmp) for a run that was given none, removed with all it
// holds when this goes.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { remove(); }
    // Makes the folder; false (with the reason) when it cannot.
    bool make(std::string* error);
    const std::string& path() const { return path_; }
    void remove();

private:
    std::string path_;
};
