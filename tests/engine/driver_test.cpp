/*
 * Checks that calls on a Driver reach a running scene as touches, key releases, application
 * callbacks and whole frames. The fixture puts one claiming touch listener on the scene and logs
 * each touch as text with its position and the frame count, so a single list of strings proves
 * both place and timing. Scripts are parsed first and then run by a Driver, and their touches land
 * in the same log. The parser's error messages are tested on their own, without a director or
 * scene.
 */
#include "fixture.h"

#include "engine/driver.h"
#include "engine/engine.h"
#include "engine/layer.h"

using namespace engine;
using namespace engine::test;

namespace {

class DriverTest : public EngineTest {
protected:
    // The base SetUp resets the director, so it has to come before the scene is run. Running the
    // scene uses up one frame, which is why the first touch of a test is logged at @1.
    void SetUp() override {
        EngineTest::SetUp();
        scene = run(Scene::create());
        TouchListener l;
        // Returning true claims the touch; without the claim the move and up handlers below would
        // not be called.
        l.on_began = [this](Touch& t) {
            record("down", t);
            return true;
        };
        l.on_moved = [this](Touch& t) { record("move", t); };
        l.on_ended = [this](Touch& t) { record("up", t); };
        engine::current_engine().event_dispatcher().add_touch_listener(scene, std::move(l));
    }
    void record(const char* what, const Touch& t) {
        const Vec2 p = t.location();
        // The frame count is read at the moment of delivery, so it tells in which frame the touch
        // arrived. The casts drop any fraction of a point.
        seen.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                       std::to_string(int(p.y)) + " @" + std::to_string(director().frame_count()));
    }
    Scene* scene = nullptr;
    Driver driver;
    std::vector<std::string> seen;
};

// Notes each callback and also stops or starts the director, since it is the application, not the
// driver, that makes frames do nothing while in the background.
struct App : Application {
    std::vector<std::string> calls;
    bool application_did_finish_launching() override { return true; }
    EngineDef engine_def() const override { return {}; }
    void application_did_enter_background() override {
        calls.push_back("background");
        Director::instance().stop_animation();
    }
    void application_will_enter_foreground() override {
        calls.push_back("foreground");
        Director::instance().start_animation();
    }
};

} // namespace

TEST_F(DriverTest, TapIsDownFrameUpFrameInDesignPoints) {
    // The press arrives at count 1, a frame runs, the release arrives at count 2 and one more
    // frame runs, which leaves 3.
    driver.tap(100, 900);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 100,900 @1", "up 100,900 @2"}));
    EXPECT_EQ(director().frame_count(), 3u);
}

TEST_F(DriverTest, DragMovesEveryFrameAndEndsOnTheEndPoint) {
    // 0.05 s is 3 frames, so each move covers a third of the way: 20,10 then 40,20 then 60,30. The
    // first move shares the frame of the press, and the release comes one frame after the last
    // move.
    driver.drag(0, 0, 60, 30, 0.05f);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0,0 @1", "move 20,10 @1", "move 40,20 @2",
                                              "move 60,30 @3", "up 60,30 @4"}));
}

TEST_F(DriverTest, AdvanceRunsWholeFrames) {
    const auto before = director().frame_count();
    driver.advance(1.0);
    EXPECT_EQ(director().frame_count() - before, 60u);
    // Part of a frame is rounded up to a whole one, from 60 to 61, while zero seconds runs none.
    driver.advance(0.001);
    EXPECT_EQ(director().frame_count() - before, 61u);
    driver.advance(0);
    EXPECT_EQ(director().frame_count() - before, 61u);
}

TEST_F(DriverTest, KeyBackReachesTheKeypad) {
    struct Keys : Layer {
        int backs = 0;
        void on_key_released(KeyCode k) override { backs += k == KeyCode::back; }
    };
    Keys* keys = scene->add_child(Layer::create_screen<Keys>());
    keys->set_keypad_enabled(true);
    driver.key_back();
    EXPECT_EQ(keys->backs, 1);
}

TEST_F(DriverTest, BackgroundAndForegroundGoToTheApplication) {
    // The object is not handed to the driver; it only has to be alive while the callbacks are
    // made.
    App app;
    driver.background();
    const auto frames_then = director().frame_count();
    driver.tap(10, 10);
    EXPECT_EQ(director().frame_count(), frames_then) << "stopped: frames do nothing";
    // Coming back runs one frame, hence frames_then + 1 below. The log is checked after that
    // frame, so a tap replayed late would show up too.
    driver.foreground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(seen.empty()) << "the tap in the background was dropped";
    EXPECT_EQ(director().frame_count(), frames_then + 1);
}

TEST_F(DriverTest, ScriptRunsThroughTheDriver) {
    std::string error;
    auto cmds = parse_script("# a walk\n"
                             "tap 100 900  # play\n"
                             "\n"
                             "wait 0.5\r\n"
                             "drag 0 0 60 30 0.05\n"
                             "key back\n"
                             "screenshot out file.png\n"
                             "dump\n",
                             &error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 6u);
    EXPECT_EQ((*cmds)[0].line, 2);
    EXPECT_EQ((*cmds)[2].op, ScriptCommand::Op::drag);
    EXPECT_EQ((*cmds)[2].x2, 60.0f);
    EXPECT_EQ((*cmds)[2].seconds, 0.05f);
    // The file name is the whole rest of the line, so a space in it needs no quoting.
    EXPECT_EQ((*cmds)[4].file, "out file.png");

    std::vector<std::string> shots, printed;
    Driver scripted({nullptr,
                     [&](const std::string& f) {
                         shots.push_back(f);
                         return true;
                     },
                     [&](const std::string& text) { printed.push_back(text); }});
    ASSERT_TRUE(scripted.run(*cmds, &error)) << error;
    EXPECT_EQ(shots, (std::vector<std::string>{"out file.png"}));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rfind("Scene \"\"", 0), 0u);
    // The tap logs 2 touches and the drag 5; the other four commands log none.
    EXPECT_EQ(seen.size(), 7u);

    // A driver built without a screenshot callback can't take one, so run returns false and names
    // the script line of the command.
    Driver no_shots;
    EXPECT_FALSE(no_shots.run(*parse_script("screenshot a.png", nullptr), &error));
    EXPECT_EQ(error, "line 1: screenshot 'a.png' failed");
}

TEST(Script, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"wait 1\ntap 1", "line 2: tap takes 2 arguments"},
        {"tap 1 2 3", "line 1: tap takes 2 arguments"},
        {"\n\nmove x 2", "line 3: not a finite number: 'x'"},
        {"down 1e99 2", "line 1: not a finite number: '1e99'"},
        {"up nan 2", "line 1: not a finite number: 'nan'"},
        {"tap 1.5.2 3", "line 1: not a finite number: '1.5.2'"},
        {"wait -1", "line 1: seconds out of range (0 to 3600)"},
        {"drag 0 0 1 1 3601", "line 1: seconds out of range (0 to 3600)"},
        {"key home", "line 1: unknown key 'home'"},
        {"key", "line 1: key takes 1 argument"},
        {"screenshot", "line 1: screenshot takes a file name"},
        {"dump now", "line 1: dump takes 0 arguments"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_script(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Text with no commands is valid, both ends of the seconds range are allowed, and the error
    // pointer may be null.
    EXPECT_TRUE(parse_script("", nullptr));
    EXPECT_TRUE(parse_script("wait 3600\nwait 0", nullptr));
}
