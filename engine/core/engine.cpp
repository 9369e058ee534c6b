#include "engine/engine.h"

#include "action_manager.h"
#include "context_parts.h"
#include "engine/log.h"
#include "engine/null_backends.h"
#include "scheduler.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// The one process global of the engine: which context is current.
std::atomic<Engine*> g_current{nullptr};

// The engine's threads (the page loader, the picture writer) hand big buffers back and forth
// with the game thread: in one heap, what one thread frees the next one reuses, where arenas
// of their own would each keep their share resident (4 to 5 MB on a walk through the game).
void share_one_heap() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}
} // namespace

Engine::Parts::Parts(const EngineDef& def)
    : asset_dir(def.asset_dir), writable_dir(def.writable_dir) {
    log.log_sink = log_to_standard_error;
    seed_streams(*this, def.seed);
}

void seed_streams(Engine::Parts& parts, std::uint64_t seed) {
    // The particle stream is seeded apart from the game's, from the same seed.
    constexpr std::uint64_t kParticleSalt = 0x5EED5EED5EED5EEDull;
    parts.game_random.seed(seed);
    parts.particle_random.seed(seed ^ kParticleSalt);
}

void Engine::PartsEnd::operator()(Parts* parts) const {
    g_current.store(nullptr, std::memory_order_release);
    delete parts;
}

namespace {
// Checked before the context's parts are made, so a second context never touches the first.
Engine::Parts* first_parts(const EngineDef& def) {
    if (g_current.load(std::memory_order_acquire)) {
        std::fprintf(stderr, "engine: a second engine context was made while one exists\n");
        std::abort();
    }
    share_one_heap();
    return new Engine::Parts(def);
}
} // namespace

Engine::Engine(const EngineDef& def)
    : parts_(first_parts(def)), null_renderer_(std::make_unique<NullRenderer>()),
      textures_(*null_renderer_), scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()), director_(*this) {
    g_current.store(this, std::memory_order_release);
    director_.define(def);
}

Engine::~Engine() {
    // The scenes go while every service is whole (their nodes unregister from them); the
    // members then go in the reverse of their making, the writer finishing its queue, and the
    // parts last of all.
    director_.reset();
    audio_.set_backend(nullptr);
    parts_->application = nullptr;
}

void Engine::reset_services() {
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    dispatcher_ = EventDispatcher();
    textures_.clear();
    // The null renderer stays: textures still held outside the tree name it as their owner.
    renderer_ = nullptr;
    textures_.set_renderer(*null_renderer_);
    text_ = nullptr;
}

void Engine::set_renderer(Renderer* r) {
    renderer_ = r;
    textures_.set_renderer(renderer());
}

void Engine::set_application(Application* app) {
    parts_->application = app;
}

Application* Engine::application() const {
    return parts_->application;
}

Engine* Engine::current() {
    return g_current.load(std::memory_order_acquire);
}

Engine& current_engine() {
    Engine* engine = Engine::current();
    if (!engine) {
        std::fprintf(stderr, "engine: no engine context (make an engine::Engine first)\n");
        std::abort();
    }
    return *engine;
}

Engine::Parts& parts() {
    return current_engine().parts();
}

} // namespace engine
