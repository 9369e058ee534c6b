#include "engine/director.h"
#include "engine/engine.h"

namespace engine {

// An application made while a context exists is the context's at once; one made before (on a
// device, when the library loads) is handed over by the start-up.
Application::Application() {
    if (Engine* engine = Engine::current())
        engine->set_application(this);
}

Application::~Application() {
    Engine* engine = Engine::current();
    if (engine && engine->application() == this)
        engine->set_application(nullptr);
}

Application* Application::instance() {
    Engine* engine = Engine::current();
    return engine ? engine->application() : nullptr;
}

} // namespace engine
