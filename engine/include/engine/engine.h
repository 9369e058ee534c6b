// The engine's one context: every service the game reaches, made together from the game's
// definition and taken down in order.
//
// The host makes it (through the game's start-up) before the first frame and destroys it after
// the last; while it exists it is the current context, and the accessors game code uses
// (Director::instance(), audio(), PictureWriter::instance()) reach its parts. There is one at a
// time; an accessor called with none is a fault of the caller's and ends the program with a
// message.
//
// Made in this order, destroyed in the reverse:
//   1. its own state: the folders (asset and writable, from the definition), the log and trace
//      (standard error and none, the clock at 0), both random streams (from the definition's
//      seed), the particle files read and the live particle count, the application;
//   2. the picture writer: its thread starts with the first picture;
//   3. the audio engine: the null audio until the host attaches a backend;
//   4. the director: the scenes, the frame's input, timers and actions, the texture cache.
// So a scene's nodes are destroyed while every service they unregister from still exists, the
// writer writes out what is still queued after the last frame, and the folders, the log sink
// (standard error) and the trace sink (none) are back to their defaults once it is gone:
// nothing outlives what it writes to. Two contexts made one after the other share nothing.
#pragma once

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/director.h"
#include "engine/picture_writer.h"

#include <memory>

namespace engine {

class Engine {
public:
    explicit Engine(const EngineDef& def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The context now (null when there is none).
    static Engine* current();

    Director& director() { return director_; }
    AudioEngine& audio() { return audio_; }
    PictureWriter& picture_writer() { return writer_; }

    // The application the platform's moments go to (null until the start-up hands it over).
    // The context does not own it: on a device it is made before the context.
    void set_application(Application* app);
    Application* application() const;

    // The context's own state (engine/core/context_parts.h).
    struct Parts;
    Parts& parts() { return *parts_; }

private:
    // Made first and destroyed last, before any service can read it and after the last one
    // has written to the log; its end ends the context's being current.
    struct PartsEnd {
        void operator()(Parts* parts) const;
    };
    std::unique_ptr<Parts, PartsEnd> parts_;
    PictureWriter writer_;
    AudioEngine audio_;
    Director director_;
};

// The current context, or the message and the end of the program when there is none.
Engine& current_engine();

} // namespace engine
