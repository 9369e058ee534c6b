// The desktop's stand-in for the activity: the exit dialog's answers, the shared picture's copy
// in the pictures folder, the XDG lookup of that folder, and the bridge handing it the calls no
// activity answered, with the trace left as it was.
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "bridge/stand_in.h"
#include "desktop/desktop_activity.h"
#include "engine/log.h"
#include "tests/engine/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
    write_text(writable.file("Image_Save.png"), "the picture");
    for (const char* share : {"shareFb", "shareTwitter", "shareApp"})
        answer_activity_call(activity, share);
    const auto copies = files_in(activity.pictures_dir);
    ASSERT_EQ(copies.size(), 3u) << "each share keeps its own copy";
    ASSERT_EQ(said.size(), 3u);
    for (const fs::path& copy : copies) {
        EXPECT_EQ(read_all(copy), "the picture");
        EXPECT_EQ(copy.extension(), ".png");
        EXPECT_EQ(copy.filename().string().rfind("Velmora ", 0), 0u) << copy;
        bool told = false;
        for (const std::string& s : said)
            told = told || s == "saved a copy of the picture as " + copy.string();
        EXPECT_TRUE(told) << copy;
    }
    EXPECT_EQ(read_all(writable.file("Image_Save.png")), "the picture");
}

TEST_F(Fixture, AShareWithoutAPictureOrAFolderSavesNothingAndSaysWhy) {
    answer_activity_call(activity, "shareFb");
    EXPECT_FALSE(fs::exists(activity.pictures_dir));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("nothing to share yet"), std::string::npos);

    write_text(writable.file("Image_Save.png"), "x");
    write_text(pictures.file("Pictures"), "a file where the folder should be");
    EXPECT_EQ(save_shared_picture(activity), "");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[1].find("could not save the picture in"), std::string::npos) << said[1];
}

TEST_F(Fixture, OtherCallsOnlyLog) {
    write_text(writable.file("Image_Save.png"), "x");
    for (const char* m : {"showFullAd", "rateUs", "moreGames", "displayVideoAds",
                          "showChartboost_FULLAD", "AppLovin_FullAd"})
        answer_activity_call(activity, m);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(fs::exists(activity.pictures_dir));
}

// The pictures folder: the user-dirs.dirs entry, "$HOME" expanded; ~/Pictures without one.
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
