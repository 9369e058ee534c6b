// A fresh director for every test, with the trace captured and the log kept quiet.
#pragma once

#include "engine/director.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

inline constexpr float kDt = 1.0f / 60.0f;

// The design size the engine's tests lay out in, defined as a game would define it.
inline void define_test_design() {
    EngineDef def;
    def.design = {768, 1024};
    Director::instance().define(def);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        define_test_design();
        Director::instance().reset();
        set_log_sink([this](const std::string& line) { logged.push_back(line); });
        set_trace_sink([this](const std::string& line) { traced.push_back(line); });
    }
    void TearDown() override {
        Director::instance().reset();
        set_trace_sink(nullptr);
        set_log_sink(nullptr);
    }

    Director& director() { return Director::instance(); }
    // Runs `scene` (it becomes the running scene in the frame this starts).
    template <class S> S* run(std::unique_ptr<S> scene) {
        S* raw = scene.get();
        director().replace_scene(std::move(scene));
        frame();
        return raw;
    }
    void frame() { director().main_loop(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Trace lines without their time stamp.
    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        for (const std::string& line : traced)
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    std::vector<std::string> logged;
    std::vector<std::string> traced;
};

// A node of a given size at a given position.
inline std::unique_ptr<Node> box(float x, float y, float w, float h) {
    auto n = Node::create();
    n->set_position(x, y);
    n->set_content_size({w, h});
    return n;
}

} // namespace engine::test
