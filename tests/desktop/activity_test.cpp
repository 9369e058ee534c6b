// The desktop's stand-in for the activity: the exit dialog's answers, the shared picture's copy
// in the pictures folder (only of this launch's last written capture), the XDG lookup of that
// folder, and the bridge handing it the calls no
// activity answered, with the trace left as it was.
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "bridge/stand_in.h"
#include "desktop/desktop_activity.h"
#include "engine/log.h"
#include "engine/picture_writer.h"
#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::test::TempFolder;
using velmora::test::write_text;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        out.push_back(e.path());
    return out;
}

struct Fixture : ::testing::Test {
    TempFolder writable, pictures;
    std::vector<std::string> asked, said;
    int quits = 0;
    bool answer = false;
    DesktopActivity activity;
    engine::PictureWriter& writer = engine::PictureWriter::instance();

    void SetUp() override {
        activity.ask = [this](const std::string& q) {
            asked.push_back(q);
            return answer;
        };
        activity.quit = [this] { ++quits; };
        activity.writable_dir = writable.path();
        activity.pictures_dir = pictures.path() + "/Pictures";
        activity.say = [this](const std::string& text) { said.push_back(text); };
    }
    std::string picture() const { return writable.file("Image_Save.png"); }
    // The camera's capture through the picture writer; its bytes on disk.
    std::string capture(std::uint32_t seed) {
        writer.submit(picture(), velmora::test::pattern_image(8, 8, seed), true);
        writer.wait_idle();
        return read_all(picture());
    }
    // A capture that fails to be written (it cannot be encoded), with the old file kept.
    void failed_capture() {
        writer.submit(picture(), engine::Image(), true);
        writer.wait_idle();
    }
    std::vector<fs::path> copies() const { return files_in(*activity.pictures_dir); }
};

TEST_F(Fixture, TheExitDialogAsksAndQuitsOnYesOnly) {
    answer = false;
    answer_activity_call(activity, "extiDialog");
    EXPECT_EQ(quits, 0);
    answer = true;
    answer_activity_call(activity, "extiDialog");
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Leave Velmora?", "Leave Velmora?"}));
    // Headless: nobody to ask, so nobody leaves.
    activity.ask = nullptr;
    answer_activity_call(activity, "extiDialog");
    EXPECT_EQ(quits, 1);
}

TEST_F(Fixture, EveryShareSavesACopyOfTheCaptureAndSaysWhere) {
    const std::string bytes = capture(3);
    for (const char* share : {"shareFb", "shareTwitter", "shareApp"})
        answer_activity_call(activity, share);
    ASSERT_EQ(copies().size(), 3u) << "each share keeps its own copy";
    ASSERT_EQ(said.size(), 3u);
    for (const fs::path& copy : copies()) {
        EXPECT_EQ(read_all(copy), bytes);
        EXPECT_EQ(copy.extension(), ".png");
        EXPECT_EQ(copy.filename().string().rfind("Velmora ", 0), 0u) << copy;
        bool told = false;
        for (const std::string& s : said)
            told = told || s == "saved a copy of the picture as " + copy.string();
        EXPECT_TRUE(told) << copy;
    }
    EXPECT_EQ(read_all(picture()), bytes);
}

// A share sends only this launch's last capture, and only once it is written: never a picture
// left by an earlier launch or by the capture before a failed one.
TEST_F(Fixture, AShareSendsOnlyThisLaunchsLastWrittenCapture) {
    write_text(picture(), "an earlier launch's picture");
    answer_activity_call(activity, "shareFb");
    EXPECT_TRUE(copies().empty());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("nothing to share yet"), std::string::npos) << said[0];

    const std::string first = capture(5);
    failed_capture();
    EXPECT_EQ(read_all(picture()), first) << "the old picture stays on disk";
    answer_activity_call(activity, "shareTwitter");
    EXPECT_TRUE(copies().empty()) << "the older picture must not go out as the new one";
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], "nothing was shared: the picture could not be saved");

    // The next capture's pixels are still being read back.
    writer.expect(picture());
    answer_activity_call(activity, "shareApp");
    EXPECT_TRUE(copies().empty());
    ASSERT_EQ(said.size(), 3u);
    EXPECT_NE(said[2].find("still being saved"), std::string::npos) << said[2];

    const std::string second = capture(6);
    answer_activity_call(activity, "shareApp");
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(read_all(copies()[0]), second);
}

TEST_F(Fixture, AShareThatCannotSaveACopySaysWhyAndWritesNothing) {
    capture(1);
    // Headless: it only says what it would have done.
    activity.saves_copies = false;
    answer_activity_call(activity, "shareFb");
    EXPECT_FALSE(fs::exists(*activity.pictures_dir));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("would save a copy"), std::string::npos) << said[0];

    activity.saves_copies = true;
    write_text(*activity.pictures_dir, "a file where the folder should be");
    EXPECT_EQ(save_shared_picture(activity), "");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("could not save the picture in"), std::string::npos) << said[1];

    // No pictures folder (no usable home): said once, however often the child shares.
    activity.pictures_dir = "";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(save_shared_picture(activity), "");
    ASSERT_EQ(said.size(), 3u);
    EXPECT_NE(said[2].find("no pictures folder"), std::string::npos) << said[2];
}

TEST_F(Fixture, OtherCallsOnlyLog) {
    capture(2);
    for (const char* m : {"showFullAd", "rateUs", "moreGames", "displayVideoAds",
                          "showChartboost_FULLAD", "AppLovin_FullAd"})
        answer_activity_call(activity, m);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(fs::exists(*activity.pictures_dir));
}

// The pictures folder: the user-dirs.dirs entry, "$HOME" expanded; $HOME/Pictures without one;
// only ever an absolute folder.
TEST(PicturesDir, FollowsTheXdgUserDirs) {
    struct Case {
        const char* entry;    // the file's line, or null for no file
        const char* expected; // relative to HOME
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/Bilder"},
        {"XDG_PICTURES_DIR=\"/media/photos\"", nullptr},
        {"XDG_PICTURES_DIR=\"relative/not/allowed\"", "/Pictures"},
        {"# XDG_PICTURES_DIR=\"$HOME/Commented\"", "/Pictures"},
        {nullptr, "/Pictures"},
    };
    TempFolder home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    fs::create_directories(home.file("config"));
    for (const Case& c : cases) {
        fs::remove(home.file("config/user-dirs.dirs"));
        if (c.entry)
            write_text(home.file("config/user-dirs.dirs"),
                       std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.entry + "\n");
        const std::string expected = c.expected ? home.path() + c.expected : "/media/photos";
        EXPECT_EQ(pictures_dir(), expected) << (c.entry ? c.entry : "no file");
    }
    unsetenv("XDG_CONFIG_HOME");
    fs::create_directories(home.file(".config"));
    write_text(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(pictures_dir(), home.path() + "/Fotos");
}

// Without a usable home there is no pictures folder: never "/Pictures", never one relative to
// where the game was started. An absolute entry still serves.
TEST(PicturesDir, NeedsAnAbsoluteHome) {
    TempFolder config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    write_text(config.file("user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(home ? home : "HOME unset");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(pictures_dir(), "");
    }
    write_text(config.file("user-dirs.dirs"), "XDG_PICTURES_DIR=\"/media/photos\"\n");
    EXPECT_EQ(pictures_dir(), "/media/photos");
    // A relative XDG_CONFIG_HOME is no base either.
    setenv("XDG_CONFIG_HOME", "config", 1);
    EXPECT_EQ(pictures_dir(), "");
    unsetenv("XDG_CONFIG_HOME");
}

// The settings file is read as an asset is: a FIFO, a device or a huge file is refused at once
// with one log line, and the default folder serves.
TEST(PicturesDir, ABadSettingsFileIsRefusedWithoutWaiting) {
    TempFolder home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    const std::string file = home.file("user-dirs.dirs");
    const std::string entry = "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"a FIFO with no writer", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }},
        {"a folder", [&] { fs::create_directory(file); }},
        {"over the size cap",
         [&] { write_text(file, std::string(kUserDirsMaxBytes, '#') + "\n" + entry); }},
    };
    std::vector<std::string> logged;
    engine::set_log_sink([&](const std::string& line) { logged.push_back(line); });
    for (const auto& [what, plant] : bad) {
        SCOPED_TRACE(what);
        fs::remove_all(file);
        logged.clear();
        plant();
        EXPECT_EQ(pictures_dir(), home.path() + "/Pictures");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("user-dirs.dirs"), std::string::npos) << logged[0];
    }
    engine::reset_log_sinks();
    fs::remove_all(file);
    unsetenv("XDG_CONFIG_HOME");
}

// Through the bridge with no JVM: the stand-in hears exactly the unanswered call, after the
// bridge's own trace and log lines, which stay as they were.
TEST(StandIn, HearsWhatNoActivityAnswered) {
    reset_shared_state();
    std::vector<std::string> trace, heard;
    engine::set_trace_sink([&](const std::string& line) { trace.push_back(line); });
    velmora::set_activity_stand_in([&](const char* method) {
        heard.push_back(method);
        EXPECT_EQ(trace.size(), 2u) << "the stand-in answers after the trace";
    });
    AdmobHelper::ShareFb();
    velmora::set_activity_stand_in({});
    AdmobHelper::shareTwitter();
    engine::set_trace_sink({});
    EXPECT_EQ(heard, (std::vector<std::string>{"shareFb"}));
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0].substr(trace[0].find(' ') + 1), "java shareFb ()V missing");
    EXPECT_EQ(trace[1].substr(trace[1].find(' ') + 1), "log ShareFb");
}

} // namespace
