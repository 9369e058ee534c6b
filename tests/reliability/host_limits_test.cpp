// The velmora program keeps to its bounds: a headless run writes only into the folder it was
// given (or its own temporary one, gone at exit), a drawing run stays as small as a window's,
// SIGINT and SIGTERM end any run at once, and a JVM's signal check finds its handlers intact.
// Each run is the real binary in a child process with a scratch home.
#include "engine/image.h"

#include "tests/engine/fixtures/temp_folder.h"
#include "tests/reliability/program_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using velmora::test::ProgramOptions;
using velmora::test::ProgramRun;
using velmora::test::TempFolder;
using velmora::test::write_text;

// A home of its own: HOME and the XDG folders inside a scratch folder, the pictures folder
// named by user-dirs.dirs, and TMPDIR beside it so that a temporary left behind shows.
struct ScratchHome {
    TempFolder root;
    std::string home = root.file("home");
    std::string tmp = root.file("tmp");
    std::string pictures = home + "/Pictures";
    std::string data = home + "/.local/share/velmora";
    ScratchHome() {
        fs::create_directories(home + "/.config");
        fs::create_directories(tmp);
        fs::create_directories(pictures);
        fs::create_directories(data);
        write_text(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    }
    std::vector<std::string> env() const {
        return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                "XDG_DATA_HOME=" + home + "/.local/share", "TMPDIR=" + tmp};
    }
};

// Every file under `dir` with its bytes.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_directory()) {
            files[entry.path().string() + "/"] = "";
            continue;
        }
        const auto bytes = velmora::test::read_bytes(entry.path().string());
        files[entry.path().string()] = std::string(bytes.begin(), bytes.end());
    }
    return files;
}

std::size_t entries(const std::string& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// "SECONDS.MMM WHAT": game time with three decimals, a space, then the line.
bool is_trace_line(const std::string& line) {
    const std::size_t dot = line.find('.');
    if (dot == 0 || dot == std::string::npos || line.size() < dot + 6)
        return false;
    for (std::size_t i = 0; i < dot + 4; ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i])))
            return false;
    return line[dot + 4] == ' ' && line[dot + 5] != ' ';
}

// The tour's walk to the photo view's capture without its screenshots, then both of the
// popup's shares and the chooser's settings share.
std::string share_walk(const std::string& dir) {
    const std::string script = velmora::test::tour_walk() +
                               "tap 260 315\nwait 0.5\n"  // Facebook
                               "tap 510 315\nwait 0.5\n"  // Twitter
                               "tap 100 842\nwait 1.5\n"  // the menu button: to the chooser
                               "tap 60 893\nwait 1.0\n"   // its settings fan
                               "tap 423 893\nwait 1.0\n"; // share
    const std::string path = dir + "/shares.txt";
    write_text(path, script);
    return path;
}

// Visits to the spa and back from the chooser, drawn off screen.
std::string spa_walk(const std::string& dir, int visits) {
    std::string script = "wait 1.5\ntap 384 247\nwait 1.0\n";
    for (int i = 0; i < visits; ++i)
        script += "tap 384 650\nwait 1.5\nkey back\nwait 0.8\n";
    const std::string path = dir + "/spa-" + std::to_string(visits) + ".txt";
    write_text(path, script);
    return path;
}

// Under AddressSanitizer freed memory is held back (256 MB by default) and would read as growth.
std::string without_quarantine() {
    const char* given = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (given && *given ? std::string(given) + ":" : "") +
           "quarantine_size_mb=0";
}

ProgramRun velmora(const ScratchHome& scratch, std::vector<std::string> args,
                   std::vector<std::string> env = {}) {
    ProgramOptions options;
    options.args = std::move(args);
    options.env = scratch.env();
    options.env.insert(options.env.end(), env.begin(), env.end());
    return velmora::test::run_program(VELMORA_PROGRAM, options);
}

// A headless walk with every share leaves the pictures folder and the game's data folder as
// they were: its picture goes into a temporary folder that is gone at exit, and its shares only
// say what they would have done.
TEST(HostLimits, AHeadlessRunWritesOnlyIntoItsOwnTemporaryFolder) {
    ScratchHome scratch;
    write_text(scratch.pictures + "/holiday.png", "the child's own picture");
    write_text(scratch.data + "/Image_Save.png", "the windowed game's last picture");
    const auto before = snapshot(scratch.home);
    const ProgramRun run =
        velmora(scratch, {"--headless", "--trace", "--script", share_walk(scratch.root.path())});
    ASSERT_FALSE(run.hung);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.out, " file Image_Save.png "), 1) << "the capture was written";
    for (const char* share : {"java shareFb ()V", "java shareTwitter ()V", "java shareApp ()V"})
        EXPECT_EQ(count(run.out, share), 1) << share << "\n" << run.output;
    EXPECT_EQ(count(run.output, "would save a copy of the picture"), 3) << run.output;
    EXPECT_EQ(snapshot(scratch.home), before);
    EXPECT_EQ(entries(scratch.tmp), 0u) << "the temporary folder is removed";
}

// The shares' settings file is read at the first share, and headless runs never share: a FIFO
// or an endless device there cannot hold up or swell the start.
TEST(HostLimits, ABadPicturesSettingDoesNotHoldUpTheStart) {
    ScratchHome scratch;
    const std::string settings = scratch.home + "/.config/user-dirs.dirs";
    const std::string script = scratch.root.file("comments.txt");
    write_text(script, "# nothing but comments\n");
    for (const char* what : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(what);
        fs::remove(settings);
        if (std::string(what) == "fifo")
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        else
            fs::create_symlink(what, settings);
        ProgramOptions options;
        options.args = {"--headless", "--script", script};
        options.env = scratch.env();
        options.hang_seconds = 20;
        const ProgramRun run = velmora::test::run_program(VELMORA_PROGRAM, options);
        ASSERT_FALSE(run.hung) << "still starting after 20 s";
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

// Off screen the swap waits for nothing: without a finish at the end of each frame the driver
// queued every frame's drawing and a walk grew by megabytes a visit. A long walk's peak is
// within a little of a short one's.
TEST(HostLimits, ADrawingWalkOffScreenStaysSmall) {
    ScratchHome scratch;
    auto peak = [&](int visits) {
        const ProgramRun run = velmora(
            scratch,
            {"--headless", "--render", "gl", "--script", spa_walk(scratch.root.path(), visits)},
            {without_quarantine()});
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.peak_kilobytes;
    };
    const long short_walk = peak(2);
    const long long_walk = peak(8);
    // Without the finish: 12 visits took 140 MB more than 2 (230 and 370 MB under
    // AddressSanitizer); with it, the same.
    EXPECT_LT(long_walk - short_walk, 40 * 1024)
        << "2 visits: " << short_walk / 1024 << " MB, 12 visits: " << long_walk / 1024 << " MB";
}

// SIGINT and SIGTERM end a drawing run at its next frame: the tour and the GL monkey exit with
// 128 + the signal within about a second, leaving no temporary behind.
TEST(HostLimits, InterruptsEndTheTourAndTheGlMonkeyAtOnce) {
    struct Case {
        const char* what;
        int signal;
        bool tour; // else the monkey
    };
    const Case cases[] = {{"the tour, SIGINT", SIGINT, true},
                          {"the tour, SIGTERM", SIGTERM, true},
                          {"the GL monkey, SIGINT", SIGINT, false},
                          {"the GL monkey, SIGTERM", SIGTERM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchHome scratch;
        const std::string tour_dir = scratch.root.file("tour");
        ProgramOptions options;
        options.args =
            c.tour ? std::vector<std::string>{"--tour", tour_dir}
                   : std::vector<std::string>{"--headless", "--render", "gl",     "--monkey",
                                              "5",          "--events", "1000000"};
        options.env = scratch.env();
        options.signal = c.signal;
        // The game's first log line, on unbuffered standard error: the host is up and the
        // first frames are being drawn.
        options.signal_after = "velmora_main_hook";
        options.signal_delay = std::chrono::milliseconds(500);
        const ProgramRun run = velmora::test::run_program(VELMORA_PROGRAM, options);
        ASSERT_FALSE(run.hung) << run.output.substr(0, 2000);
        ASSERT_GE(run.seconds_after_signal, 0.0) << "never signalled:\n" << run.output;
        EXPECT_EQ(run.status, 128 + c.signal) << run.output.substr(run.output.size() - 2000);
        EXPECT_LT(run.seconds_after_signal, 1.5);
        EXPECT_EQ(entries(scratch.tmp), 0u) << "the temporary folder is removed";
        if (c.tour) {
            for (const auto& entry : fs::directory_iterator(tour_dir))
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                    << entry.path();
        }
    }
}

// A run that ends in the frame after the camera's press (the script's end, or an interrupt) still
// has the capture's pixels on their way back from the GPU: the picture is written whole, and
// the exit is clean.
TEST(HostLimits, ARunEndingJustAfterTheCaptureWritesThePictureWhole) {
    ScratchHome scratch;
    write_text(scratch.root.file("cut.txt"), velmora::test::tour_walk("tap 85 714")); // the camera
    const ProgramRun run =
        velmora(scratch, {"--headless", "--render", "gl", "--script", scratch.root.file("cut.txt"),
                          "--writable", scratch.root.path()});
    ASSERT_FALSE(run.hung);
    EXPECT_EQ(run.status, 0) << run.output;
    const auto bytes = velmora::test::read_bytes(scratch.root.file("Image_Save.png"));
    engine::Image picture;
    ASSERT_TRUE(engine::decode_image(bytes.data(), bytes.size(), picture)) << run.output;
    EXPECT_EQ(picture.width, 768);
    EXPECT_EQ(picture.height, 1024);
}

// The JVM checks under -Xcheck:jni that nobody replaced its signal handlers, and prints its
// warnings to standard output, into the trace. The picture writer blocks SIGXFSZ in its own
// thread instead of replacing the handler: after a capture the output holds trace lines only.
TEST(HostLimits, ACaptureUnderTheJvmsSignalCheckPrintsOnlyTraceLines) {
    ScratchHome scratch;
    // Drawn, so that the game's frames take the JVM's time to notice. The back key after the
    // wait makes a trace line, so that whatever the JVM said about the capture comes before the
    // game's last one.
    write_text(scratch.root.file("capture.txt"),
               velmora::test::tour_walk() + "wait 1.0\nkey back\nwait 0.5\n");
    const ProgramRun run = velmora(
        scratch,
        {"--headless", "--render", "gl", "--trace", "--script", scratch.root.file("capture.txt"),
         "--writable", scratch.root.path(), "--java-classpath", VELMORA_BRIDGE_CLASSES},
        {"JAVA_TOOL_OPTIONS=-Xcheck:jni",
         // The JVM uses SIGSEGV on purpose, and its own allocations are not ours to leak-check.
         "ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1"});
    ASSERT_FALSE(run.hung);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(scratch.root.file("Image_Save.png"))) << run.output;
    // Up to the game's last trace line, nothing else. After it, as the process ends, the JVM's
    // checker may still report its own handlers as modified while it goes down (every one of
    // them, SIGXFSZ too, each still its own handler: seen under a loaded machine): outside the
    // game's trace, and never ours.
    const std::vector<std::string> lines = run.lines(run.out);
    std::size_t last_trace = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (is_trace_line(lines[i]))
            last_trace = i;
    ASSERT_GT(last_trace, 0u) << run.output;
    for (std::size_t i = 0; i <= last_trace; ++i)
        EXPECT_TRUE(is_trace_line(lines[i])) << "not a trace line: " << lines[i];
}

} // namespace
