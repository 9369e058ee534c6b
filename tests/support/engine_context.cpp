// The engine context of a test binary that runs no game: made before its first test and
// destroyed after its last, as a host would (the engine fixture resets the director between
// tests). Binaries that run the game get theirs from the game's start-up instead.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EngineContext : public ::testing::Environment {
public:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }
    void TearDown() override { engine_.reset(); }

private:
    std::unique_ptr<engine::Engine> engine_;
};

[[maybe_unused]] ::testing::Environment* const kContext =
    ::testing::AddGlobalTestEnvironment(new EngineContext);

} // namespace
