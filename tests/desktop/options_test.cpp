// The host's command line: every option, the mode-dependent defaults and the refusals.
#include "desktop/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The arguments are passed without a program name in front, so an empty list means a count of 0. A
// null error means the caller does not want the reason.
std::optional<HostOptions> parse(std::vector<const char*> args, std::string* error = nullptr) {
    return parse_host_options(int(args.size()), args.data(), error);
}

TEST(HostOptions, EveryOptionIsRead) {
    // --render gl is accepted here because --headless comes with it; without that it is refused,
    // as the bad command lines below show.
    auto o = parse({"--assets", "/a", "--writable", "/w", "--headless", "--render", "gl", "--size",
                    "300x400", "--script", "walk.txt", "--trace", "--seed", "42",
                    "--java-classpath", "/classes"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->asset_dir, "/a");
    EXPECT_EQ(o->writable_dir, "/w");
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->render_gl);
    EXPECT_EQ(o->width, 300);
    EXPECT_EQ(o->height, 400);
    EXPECT_EQ(o->script_file, "walk.txt");
    EXPECT_TRUE(o->trace);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->java_classpath, "/classes");
}

TEST(HostOptions, DefaultsFollowTheMode) {
    // The writable folder is derived from the environment at parse time, so the variables are set
    // before each parse that depends on them.
    setenv("XDG_DATA_HOME", "/xdg", 1);
    auto window = parse({});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 576);
    EXPECT_EQ(window->height, 768);
    EXPECT_EQ(window->asset_dir, VELMORA_ASSET_DIR);
    EXPECT_EQ(window->writable_dir, "/xdg/velmora");
    EXPECT_EQ(window->seed, 1u);

    auto headless = parse({"--headless"});
    // Larger than the window, but the same 3:4 shape: 576 / 768 = 768 / 1024.
    EXPECT_EQ(headless->width, 768);
    EXPECT_EQ(headless->height, 1024);
    EXPECT_FALSE(headless->render_gl);
    EXPECT_EQ(headless->writable_dir, "") << "headless: the host's temporary folder";
    // Only absolute data folders count; with none a window gets the temporary folder too.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "", 1);
    EXPECT_EQ(parse({})->writable_dir, "");
    setenv("HOME", "/home/child", 1);
    // XDG_DATA_HOME is still relative here, so the path is built from HOME instead.
    EXPECT_EQ(parse({})->writable_dir, "/home/child/.local/share/velmora");

    // The tour needs pixels and keeps the captured picture with its screenshots.
    auto tour = parse({"--tour", "/t"});
    // --tour alone switches on both headless and GL.
    EXPECT_TRUE(tour->headless);
    EXPECT_TRUE(tour->render_gl);
    EXPECT_EQ(tour->writable_dir, "/t");
}

TEST(HostOptions, BadCommandLinesAreRefusedWithAReason) {
    // Sizes fail on a missing, zero, negative, oversized or third number, and seeds on a sign or
    // trailing letters. A script and a tour cannot be combined.
    const std::vector<std::vector<const char*>> bad = {
        {"--frobnicate"},   {"--assets"},        {"--render", "vulkan"},
        {"--render", "gl"}, // a window renders with GL anyway
        {"--size", "300"},  {"--size", "0x400"}, {"--size", "300x99999"},
        {"--size", "-3x4"}, {"--size", "3x4x5"}, {"--seed", "x"},
        {"--seed", "-1"},   {"--seed", "12abc"}, {"--headless", "--script", "a", "--tour", "b"},
        {"--script", ""},
    };
    for (const auto& args : bad) {
        // Converted to strings so that a failure prints the arguments' text and not their
        // pointers.
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(args.begin(), args.end())));
        std::string error;
        EXPECT_FALSE(parse(args, &error));
        // Only the presence of a reason is checked, so its wording may change freely.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
