// SDL input reaches the game as one touch in design units, whatever the window's shape.
#include "engine/backends/gles3_renderer.h"
#include "engine/backends/sdl2_platform.h"
#include "engine/null_backends.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Type = engine::PlatformEvent::Type;

// Asserts first that no GL context is current on this thread, because one left over from an open
// window would blur what a null renderer means here. A platform that was made but never opened has
// no context, and the renderer factory answers that with null.
TEST(Gles3Renderer, IsNullWithoutAContext) {
    ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    const auto unopened = engine::make_sdl2_platform();
    EXPECT_FALSE(unopened->context_current());
    EXPECT_EQ(engine::make_gles3_renderer(*unopened), nullptr);
}

// A 400 x 300 window (landscape) showing the 768 x 1024 portrait design: x stretches by
// 768 / 400 = 1.92 and y by 1024 / 300.
class Sdl2PlatformTest : public ::testing::Test {
protected:
    // One window serves the whole suite: release() hands over ownership and TearDownTestSuite
    // deletes it. The assert only leaves this function, so the design size is set only on a
    // platform that did open.
    static void SetUpTestSuite() {
        platform_ = engine::make_sdl2_platform().release();
        engine::EngineDef def;
        def.width = 400;
        def.height = 300;
        ASSERT_TRUE(platform_->open(def));
        platform_->set_design_size({768, 1024});
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(platform_, nullptr);
        poll(); // whatever the window itself announced
    }

    // Starts from an empty vector, so the returned events come from this call alone and the tests
    // can check exact counts.
    std::vector<engine::PlatformEvent> poll() {
        std::vector<engine::PlatformEvent> out;
        platform_->poll(out);
        return out;
    }
    // SDL_PushEvent gives 1 for a queued event, 0 for a filtered one and a negative number on
    // failure, so a filtered event fails the test too. The assert returns from this helper only;
    // the calling test runs on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes window coordinates, with y growing downwards. The zeroed event leaves `which` at 0, so
    // it does not look like SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes from
    // touches.
    static void mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouse_motion(int x, int y) {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. They scale by
    // the design size alone: x 0.25 becomes 0.25 * 768 = 192.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Fills in the key symbol but no scancode, so a key can be told apart here only by `sym`.
    static void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        push(e);
    }
    static void window(Uint8 what) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    static void app(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }

    // The id must be 0 whatever the source, so SDL's finger id 7 must not come through. The view's
    // y runs down from the top, like the window's.
    static void expect_touch(const engine::PlatformEvent& e, Type type, float x, float y) {
        EXPECT_EQ(e.type, type);
        EXPECT_EQ(e.touch_id, 0);
        EXPECT_NEAR(e.view.x, x, 0.01f);
        EXPECT_NEAR(e.view.y, y, 0.01f);
    }

    static inline engine::Platform* platform_ = nullptr;
};

TEST_F(Sdl2PlatformTest, OpensAnEs3ContextOfTheWindowsSize) {
    EXPECT_EQ(platform_->drawable_size(), engine::Size(400, 300));
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, true);
    int profile = 0, major = 0;
    // SDL answers these queries from the current context, so they show what was really created and
    // not just what was asked for.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
    EXPECT_EQ(major, 3);
}

TEST_F(Sdl2PlatformTest, MouseDragIsOneTouchInDesignUnits) {
    mouse_motion(10, 10); // no button held: no touch
    // 100 * 1.92 = 192 and 150 * 1024 / 300 = 512, the point expected for touch_began.
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 150);
    mouse_motion(200, 75);
    // Another button pressed during the drag must neither start a second touch nor disturb the
    // first.
    mouse_button(SDL_MOUSEBUTTONDOWN, 300, 30, SDL_BUTTON_RIGHT);
    // The window's far corner maps to the design's far corner, 768 x 1024. The motion after it
    // comes with the button up and must add nothing.
    mouse_button(SDL_MOUSEBUTTONUP, 400, 300);
    mouse_motion(20, 20);
    auto events = poll();
    ASSERT_EQ(events.size(), 3u);
    expect_touch(events[0], Type::touch_began, 192, 512);
    expect_touch(events[1], Type::touch_moved, 384, 256);
    expect_touch(events[2], Type::touch_ended, 768, 1024);
}

TEST_F(Sdl2PlatformTest, FirstFingerIsTheTouchAndOthersAreIgnored) {
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);   // a second finger
    mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1); // and the mouse while the finger is down
    finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 7, 1.0f, 0.0f);
    auto events = poll();
    ASSERT_EQ(events.size(), 3u);
    expect_touch(events[0], Type::touch_began, 192, 768);
    expect_touch(events[1], Type::touch_moved, 384, 512);
    expect_touch(events[2], Type::touch_ended, 768, 0);
    // The press that belongs to this release was ignored while the finger was down, so the release
    // must not end a touch that never began.
    mouse_button(SDL_MOUSEBUTTONUP, 1, 1);
    EXPECT_TRUE(poll().empty());
}

TEST_F(Sdl2PlatformTest, BackKeysAreReleasedAsBack) {
    // Escape and the platform's back key must give the same pair of events. Each pass polls for
    // itself, so a missing or extra event is reported under its own key.
    for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        key(SDL_KEYDOWN, sym);
        key(SDL_KEYUP, sym);
        auto events = poll();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, Type::key_pressed);
        EXPECT_EQ(events[1].type, Type::key_released);
        EXPECT_EQ(events[1].key, engine::KeyCode::back);
    }
    // Other keys, Backspace among them, are not the back key and are not reported.
    for (SDL_Keycode sym : {SDLK_a, SDLK_BACKSPACE}) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        key(SDL_KEYDOWN, sym);
        key(SDL_KEYUP, sym);
        EXPECT_TRUE(poll().empty());
    }
}

TEST_F(Sdl2PlatformTest, BackgroundAndForegroundAreReportedOncePerTrip) {
    // Leaves a touch open at 200 * 1.92 = 384, 512 while the window is minimised. Its cancellation
    // has to come before the background event, which the fixed indices below check.
    mouse_button(SDL_MOUSEBUTTONDOWN, 200, 150);
    window(SDL_WINDOWEVENT_MINIMIZED);
    app(SDL_APP_DIDENTERBACKGROUND); // the same trip, told twice
    mouse_button(SDL_MOUSEBUTTONUP, 200, 150);
    window(SDL_WINDOWEVENT_RESTORED);
    app(SDL_APP_WILLENTERFOREGROUND);
    window(SDL_WINDOWEVENT_RESTORED); // e.g. after un-maximising: not a return
    auto events = poll();
    ASSERT_EQ(events.size(), 4u);
    expect_touch(events[0], Type::touch_began, 384, 512);
    // The touch held while leaving is cancelled where it was; its late release is ignored.
    expect_touch(events[1], Type::touch_cancelled, 384, 512);
    EXPECT_EQ(events[2].type, Type::did_enter_background);
    EXPECT_EQ(events[3].type, Type::will_enter_foreground);
}

TEST_F(Sdl2PlatformTest, ClosingTheWindowQuitsOnce) {
    // SDL can send both events for one click on the close button, so the pair must merge into a
    // single quit.
    window(SDL_WINDOWEVENT_CLOSE);
    app(SDL_QUIT);
    auto events = poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::quit);
}

// One rasterizer more than the cores on a small machine; larger machines, a value the user set,
// and a core count that could not be read are left alone.
TEST(SoftwareRasterizer, OneThreadMoreThanTheCoresOnFewCoresOnly) {
    struct Case {
        const char* current;
        int cores;
        int threads;
    };
    // Zero threads stands for leaving the setting alone. Four cores is the last count that gets a
    // value, 4 + 1 = 5; five cores already give 0, as does a setting of "2" or "0".
    const Case cases[] = {{nullptr, 1, 2}, {nullptr, 2, 3},  {nullptr, 4, 5},
                          {nullptr, 5, 0}, {nullptr, 16, 0}, {"", 2, 3},
                          {"2", 2, 0},     {"0", 2, 0},      {nullptr, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::software_rasterizer_threads(c.current, c.cores), c.threads)
            << (c.current ? c.current : "unset") << ", " << c.cores << " cores";
}

TEST(NullPlatform, HasNoWindowAndAMonotonicClock) {
    auto platform = engine::make_null_platform();
    engine::EngineDef def;
    def.width = 768;
    def.height = 1024;
    ASSERT_TRUE(platform->open(def));
    std::vector<engine::PlatformEvent> events;
    platform->poll(events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(platform->drawable_size(), engine::Size(768, 1024));
    double a = platform->seconds();
    // The comparison below is strict, and two readings taken at once could be equal; the pause
    // makes the clock move between them.
    SDL_Delay(2);
    EXPECT_GT(platform->seconds(), a);
}

} // namespace
