/*
 * Answers Java activity calls on the desktop: the exit dialog becomes a question that may quit,
 * and the share methods save a copy of the last captured picture. save_shared_picture waits for
 * the picture writer, checks its outcome, finds the pictures folder and copies the file under a
 * fresh name. Messages go through say(), which falls back to stderr. The DesktopActivity passed in
 * carries the host's callbacks and remembers the folder and whether its absence was already
 * reported.
 */
#include "desktop/desktop_activity.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPictureName = "Image_Save.png";

void say(const DesktopActivity& activity, const std::string& text) {
    if (activity.say)
        activity.say(text);
    else
        std::fprintf(stderr, "velmora: %s\n", text.c_str());
}

bool is_share(std::string_view method) {
    return method == "shareFb" || method == "shareTwitter" || method == "shareApp";
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return value ? value : "";
}

// An environment folder that can serve as a base: absolute, else nothing.
std::string absolute_env(const char* name) {
    std::string value = env(name);
    return !value.empty() && value[0] == '/' ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path; empty
// when there is none (or only one that needs the missing home). The file is read as an asset
// is: a regular file, never waited on, at most kUserDirsMaxBytes; refused with one log line.
std::string pictures_entry(const std::string& file, const std::string& home) {
    std::vector<std::uint8_t> bytes;
    engine::ReadError error = engine::ReadError::none;
    if (!engine::read_file(file, bytes, kUserDirsMaxBytes, &error)) {
        // A missing file is an ordinary case and stays silent; other read errors are logged.
        if (error != engine::ReadError::missing)
            engine::log("ignored %s: %s", file.c_str(), engine::describe(error));
        return "";
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // An empty line fails the key comparison first, so back() is not reached on an empty
        // string.
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        // The key has 18 characters, so a 29-character line ending in "$HOME/Pics" plus its quote
        // leaves 29 - 18 - 1 = 10 characters; with home "/h" the result is "/h/Pics". A line that
        // stops at the opening quote gives an empty value, which the slash test below rejects.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) {
            if (home.empty())
                continue;
            value = home + value.substr(5);
        }
        // XDG writes a bare "$HOME/" when there is no pictures folder: the home folder serves.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return "";
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The formatted time has 19 characters for a four-digit year, which fits with its terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

} // namespace

// Tries the user-dirs.dirs entry first, then Pictures under the home folder, and returns empty
// when neither can be built. Without a usable HOME, an absolute XDG_CONFIG_HOME can still lead to
// an absolute entry.
std::string pictures_dir() {
    const std::string home = absolute_env("HOME");
    std::string config = absolute_env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty())
        config = home + "/.config";
    if (!config.empty())
        if (std::string dir = pictures_entry(config + "/user-dirs.dirs", home); !dir.empty())
            return dir;
    return home.empty() ? "" : home + "/Pictures";
}

// Returns the path of the new copy, or an empty string when nothing was copied; the user is told
// why, except for a repeated missing-folder case.
std::string save_shared_picture(DesktopActivity& activity) {
    // The capture may still be on its way to the disk.
    engine::PictureWriter& writer = engine::PictureWriter::instance();
    writer.wait_idle();
    const std::string source = activity.writable_dir + "/" + kPictureName;
    using Outcome = engine::PictureWriter::Outcome;
    switch (writer.outcome(source)) {
    case Outcome::none:
        say(activity, "nothing to share yet: take a picture with the camera first");
        return "";
    case Outcome::pending:
        say(activity, "the picture is still being saved: share it again in a moment");
        return "";
    case Outcome::failed:
        say(activity, "nothing was shared: the picture could not be saved");
        return "";
    case Outcome::written:
        break;
    }
    std::error_code ec;
    // The writer's outcome tells of a past write; the file may have been removed since.
    if (!fs::is_regular_file(source, ec)) {
        say(activity, "nothing to share: the picture is no longer there");
        return "";
    }
    // Comes before the folder lookup and create_directories, so a headless run leaves the disk
    // untouched.
    if (!activity.saves_copies) {
        say(activity, "would save a copy of the picture in the pictures folder (headless: "
                      "nothing is written)");
        return "";
    }
    // Looked up once per activity. An empty result is kept too, so a later change of the
    // environment is not noticed.
    if (!activity.pictures_dir)
        activity.pictures_dir = pictures_dir();
    if (activity.pictures_dir->empty()) {
        if (!activity.told_no_folder)
            say(activity, "cannot share the picture: no pictures folder (HOME is not set to an "
                          "absolute folder)");
        activity.told_no_folder = true;
        return "";
    }
    const fs::path folder = *activity.pictures_dir;
    // An error here is not examined: if the folder is still missing, copy_file fails and its
    // message is shown.
    fs::create_directories(folder, ec);
    const std::string stem = "Velmora " + timestamp();
    fs::path target = folder / (stem + ".png");
    // A second share within the same second gets " (2)" before the extension, the next " (3)". If
    // exists() itself fails it returns false, which ends the loop.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = folder / (stem + " (" + std::to_string(n) + ").png");
    // With copy_options::none an existing target is an error, so a file that appears after the
    // check above is not overwritten.
    if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
        say(activity, "could not save the picture in " + folder.string() + ": " + ec.message());
        return "";
    }
    say(activity, "saved a copy of the picture as " + target.string());
    return target.string();
}

// java_method must not be null, since a string_view is built from it. Names other than the exit
// dialog and the shares are ignored.
void answer_activity_call(DesktopActivity& activity, const char* java_method) {
    const std::string_view method = java_method;
    if (method == "extiDialog") {
        // Quitting needs both callbacks and a yes; without an ask callback the request does
        // nothing.
        if (activity.ask && activity.ask("Leave Velmora?") && activity.quit)
            activity.quit();
    } else if (is_share(method)) {
        save_shared_picture(activity);
    }
}
