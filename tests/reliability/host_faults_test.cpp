// The velmora program itself under bad input: scripts that are no scripts, a missing asset
// folder, words too long to print, and the file-size limit reached while the picture is written.
// Each run is the real binary in a child process, stopped as a hang if it outlives its time.
#include "engine/image.h"
#include "engine/picture_writer.h"

#include "tests/engine/fixtures/temp_folder.h"
#include "tests/reliability/program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::test::TempFolder;

constexpr int kHangSeconds = 60;

using velmora::test::ProgramRun;

// Runs velmora with `args`; with `file_blocks` > 0 under that file-size limit; `env` changes its
// environment ("NAME=VALUE" set, "NAME" removed).
ProgramRun velmora(const std::vector<std::string>& args, int file_blocks = 0,
                   const std::vector<std::string>& env = {}) {
    velmora::test::ProgramOptions options;
    options.args = args;
    options.env = env;
    options.file_blocks = file_blocks;
    options.hang_seconds = kHangSeconds;
    return velmora::test::run_program(VELMORA_PROGRAM, options);
}

TEST(HostFaults, BadScriptsAndFoldersEndWithAClearMessage) {
    TempFolder dir;
    const std::string comments = dir.file("comments.txt");
    velmora::test::write_text(comments, "# nothing but comments\n\n   # and blank lines\n");
    velmora::test::write_text(dir.file("empty.txt"), "");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const std::string long_word(20000, 'x');
    velmora::test::write_text(dir.file("long.txt"), "wait 0.1\nfrob" + long_word + " 1 2\n");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string message; // a line of the output starts with it ("" for none)
        std::vector<std::string> env = {};
        bool launches = true; // false: the game must not even start
    };
    const Case cases[] = {
        {"a script of comments only runs and exits", {"--headless", "--script", comments}, 0, ""},
        {"/dev/null",
         {"--headless", "--script", "/dev/null"},
         1,
         "velmora: cannot read the script '/dev/null': not a regular file"},
        {"/dev/zero",
         {"--headless", "--script", "/dev/zero"},
         1,
         "velmora: cannot read the script '/dev/zero': not a regular file"},
        {"an empty file",
         {"--headless", "--script", dir.file("empty.txt")},
         1,
         "velmora: the script '" + dir.file("empty.txt") + "' is empty"},
        {"a folder",
         {"--headless", "--script", dir.path()},
         1,
         "velmora: cannot read the script '" + dir.path() + "': not a regular file"},
        {"a FIFO with no writer",
         {"--headless", "--script", dir.file("fifo")},
         1,
         "velmora: cannot read the script '" + dir.file("fifo") + "': not a regular file"},
        {"an asset folder that is not there",
         {"--headless", "--script", comments, "--assets", dir.file("no-such-folder")},
         1,
         "velmora: no asset folder at '" + dir.file("no-such-folder") + "'"},
        {"a long unknown command",
         {"--headless", "--script", dir.file("long.txt")},
         1,
         "velmora: line 2: unknown command 'frob" + long_word.substr(0, 36) + "...'"},
        {"a long unknown option",
         {"--" + long_word},
         2,
         "velmora: unknown option '--" + long_word.substr(0, 38) + "...'"},
        // SDL would otherwise fall back to its off-screen driver: a game nobody can see. (SDL's
        // D-Bus connection, made for a window, lives as long as the process.)
        {"a window with no display to show it on",
         {"--writable", dir.path()},
         1,
         "velmora: cannot open a window",
         {"DISPLAY=:9999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
          std::string("LSAN_OPTIONS=suppressions=") + VELMORA_WINDOW_LEAKS},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = velmora(c.args, 0, c.env);
        ASSERT_FALSE(run.hung) << "still running after " << kHangSeconds << " s";
        EXPECT_EQ(run.status, c.status) << run.output;
        bool found = c.message.empty();
        for (const std::string& line : run.lines()) {
            found = found || line == c.message;
            EXPECT_LT(line.size(), 400u) << "an unreadable line: " << line.substr(0, 80);
        }
        EXPECT_TRUE(found) << "no line \"" << c.message << "\" in:\n" << run.output;
        // A run that cannot start must not launch the game (its first ad call would show).
        if (!c.launches) {
            EXPECT_EQ(run.output.find("CHARTBOOST"), std::string::npos) << run.output;
        }
    }
}

// The tour's walk up to the photo view's capture, without its screenshots (no pixels here).
std::string capture_walk(const std::string& dir) {
    const std::string path = dir + "/capture.txt";
    velmora::test::write_text(path, velmora::test::tour_walk());
    return path;
}

std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// Past the file-size limit the kernel ends a program with SIGXFSZ unless the writing thread
// blocks or ignores it: the game must go on, say once that the picture could not be saved and keep
// the old one.
TEST(HostFaults, FileSizeLimitDuringTheCaptureKeepsTheGameAndTheOldPicture) {
    TempFolder dir;
    const std::string script = capture_walk(dir.path());
    const fs::path free_dir = fs::path(dir.path()) / "free";
    const fs::path limited_dir = fs::path(dir.path()) / "limited";
    fs::create_directories(free_dir);
    fs::create_directories(limited_dir);

    // Without a limit the walk does write the picture.
    const ProgramRun free =
        velmora({"--headless", "--trace", "--script", script, "--writable", free_dir.string()});
    ASSERT_FALSE(free.hung);
    ASSERT_EQ(free.status, 0) << free.output;
    const auto written = velmora::test::read_bytes((free_dir / "Image_Save.png").string());
    int w = 0, h = 0;
    ASSERT_TRUE(engine::read_image_size(written.data(), written.size(), w, h));
    ASSERT_GT(written.size(), 512u) << "the picture must not fit under the limit";

    const fs::path picture = limited_dir / "Image_Save.png";
    ASSERT_TRUE(engine::PictureWriter::write_png_atomically(
        picture.string(), velmora::test::pattern_image(32, 32, 11), true, nullptr));
    const auto old_bytes = velmora::test::read_bytes(picture.string());
    const ProgramRun limited = velmora(
        {"--headless", "--trace", "--script", script, "--writable", limited_dir.string()}, 1);
    ASSERT_FALSE(limited.hung);
    EXPECT_EQ(limited.status, 0) << limited.output;
    int failures = 0;
    for (const std::string& line : limited.lines())
        failures += line.find("log could not save Image_Save.png") != std::string::npos;
    EXPECT_EQ(failures, 1) << limited.output;
    EXPECT_EQ(velmora::test::read_bytes(picture.string()), old_bytes);
    EXPECT_TRUE(temporaries(limited_dir.string()).empty());
}

} // namespace
