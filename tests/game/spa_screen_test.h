// The spa screen opened through the harness, shared by the spa's test files.
#pragma once

#include "spa/spa_screen_playarea.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace spa_test {

// The middle of a node's box in its parent's coordinates (the spa layer's, for the face).
inline engine::Vec2 centre(const engine::Node* n) {
    engine::Rect b = n->bounding_box();
    return {b.mid_x(), b.mid_y()};
}

class SpaScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.run_scene(spa_screen_playarea::createScene());
        s = h.running<spa_screen_playarea>();
        ASSERT_NE(s, nullptr);
    }
    void TearDown() override { EXPECT_FALSE(h.saw_missing_asset()); }

    velmora::test::Harness h;
    spa_screen_playarea* s = nullptr;
};

} // namespace spa_test
