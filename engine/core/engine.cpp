#include "engine/engine.h"

#include "engine/files.h"
#include "engine/log.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Engine* g_current = nullptr;

// The engine's threads (the page loader, the picture writer) hand big buffers back and forth
// with the game thread: in one heap, what one thread frees the next one reuses, where arenas
// of their own would each keep their share resident (4 to 5 MB on a walk through the game).
void share_one_heap() {
#ifdef __GLIBC__
    static const bool once = mallopt(M_ARENA_MAX, 1) == 1;
    (void)once;
#endif
}
} // namespace

Engine::Folders::Folders(const EngineDef& def) {
    if (g_current) {
        std::fprintf(stderr, "engine: a second engine context was made while one exists\n");
        std::abort();
    }
    share_one_heap();
    set_asset_dir(def.asset_dir);
    set_writable_dir(def.writable_dir);
    set_trace_time(0.0);
}

Engine::Folders::~Folders() {
    set_asset_dir(EngineDef().asset_dir);
    set_writable_dir(EngineDef().writable_dir);
    set_trace_time(0.0);
    reset_log_sinks();
}

Engine::Engine(const EngineDef& def) : folders_(def) {
    director_.define(def);
    g_current = this;
}

Engine::~Engine() {
    // The scenes go while every service is whole (their nodes unregister from them); the
    // members then go in the reverse of their making, the writer finishing its queue.
    director_.reset();
    audio_.set_backend(nullptr);
    g_current = nullptr;
}

Engine* Engine::current() {
    return g_current;
}

Engine& current_engine() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no engine context (make an engine::Engine first)\n");
        std::abort();
    }
    return *g_current;
}

} // namespace engine
