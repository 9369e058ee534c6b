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
//   4. the services nodes use: the event dispatcher, the texture cache (on the null renderer
//      until the host attaches one), one-shot callbacks and updates, running actions;
//   5. the director: the scenes and the frame, which runs those services.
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

    // --- Services the nodes and the director use (valid until the context's end) ---
    // The one event dispatcher and its on/off switch.
    EventDispatcher& event_dispatcher() { return dispatcher_; }
    // The texture cache of every sprite.
    TextureCache& texture_cache() { return textures_; }
    // One-shot callbacks and per-node updates (the engine's own; nodes wrap it).
    Scheduler& scheduler() { return *scheduler_; }
    // Running actions (the engine's own; nodes wrap it).
    ActionManager& action_manager() { return *actions_; }
    // Ends every timer, action, listener and texture (with the director's reset()).
    void reset_services();

    // --- Backends (not owned; a null renderer and no text rasterizer by default) ---
    // The renderer to draw with; null goes back to the built-in null renderer. It must outlive
    // every texture made while it was set.
    void set_renderer(Renderer* r);
    Renderer& renderer() { return renderer_ ? *renderer_ : *null_renderer_; }
    // The label rasterizer; null makes labels estimate their size and draw nothing.
    void set_text_rasterizer(TextRasterizer* t) { text_ = t; }
    TextRasterizer* text_rasterizer() const { return text_; }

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
    EventDispatcher dispatcher_;
    // Before the cache, which draws with it until a renderer is set, and after it: textures
    // name their renderer as their owner.
    std::unique_ptr<Renderer> null_renderer_;
    TextureCache textures_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    Renderer* renderer_ = nullptr;
    TextRasterizer* text_ = nullptr;
    Director director_;
};

// The current context, or the message and the end of the program when there is none.
Engine& current_engine();

} // namespace engine
