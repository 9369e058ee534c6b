#include "desktop/desktop_activity.h"

#include "engine/picture_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>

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
    return value ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
std::string pictures_entry(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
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
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

} // namespace

std::string pictures_dir() {
    const std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty())
        config = home + "/.config";
    if (!config.empty())
        if (std::string dir = pictures_entry(config + "/user-dirs.dirs", home); !dir.empty())
            return dir;
    return home.empty() ? "" : home + "/Pictures";
}

std::string save_shared_picture(const DesktopActivity& activity) {
    // The capture may still be on its way to the disk.
    engine::PictureWriter::instance().wait_idle();
    const fs::path source = fs::path(activity.writable_dir) / kPictureName;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        say(activity, "nothing to share yet: take a picture with the camera first");
        return "";
    }
    if (activity.pictures_dir.empty()) {
        say(activity, "cannot share the picture: no pictures folder (HOME is not set)");
        return "";
    }
    const fs::path folder = activity.pictures_dir;
    fs::create_directories(folder, ec);
    const std::string stem = "Velmora " + timestamp();
    fs::path target = folder / (stem + ".png");
    for (int n = 2; fs::exists(target, ec); ++n)
        target = folder / (stem + " (" + std::to_string(n) + ").png");
    if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
        say(activity, "could not save the picture in " + folder.string() + ": " + ec.message());
        return "";
    }
    say(activity, "saved a copy of the picture as " + target.string());
    return target.string();
}

void answer_activity_call(const DesktopActivity& activity, const char* java_method) {
    const std::string_view method = java_method;
    if (method == "extiDialog") {
        if (activity.ask && activity.ask("Leave Velmora?") && activity.quit)
            activity.quit();
    } else if (is_share(method)) {
        save_shared_picture(activity);
    }
}
