// The desktop's stand-in for the Java activity, when no JVM is given: the exit dialog asks
// "Leave Velmora?" and quits on yes; the share calls save a copy of this launch's captured
// picture in the user's pictures folder and say where (headless they only say what they would
// have done); advertisements, rating and more games do nothing beyond the bridge's own log
// lines.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The user's shared-pictures setting is read at most this large.
inline constexpr std::size_t kUserDirsMaxBytes = 64 * 1024;

struct DesktopActivity {
    // Asks a yes/no question; empty: nobody to ask (headless), which is a no.
    std::function<bool(const std::string& question)> ask;
    // Ends the game (the window's frame loop).
    std::function<void()> quit;
    // Where "Image_Save.png" is (the game's writable folder).
    std::string writable_dir;
    // Whether a share saves a copy (a window); false: it says what it would have done and
    // writes nothing.
    bool saves_copies = true;
    // Where shared pictures go; looked up (pictures_dir()) at the first share that saves a copy
    // when not set.
    std::optional<std::string> pictures_dir;
    // Tells the player what happened (standard error by default; not the game's trace).
    std::function<void(const std::string& text)> say;
    // Set once the player has been told that there is no pictures folder.
    bool told_no_folder = false;
};

// Answers one bridge call by its Java method name. Names it does not know are left alone.
void answer_activity_call(DesktopActivity& activity, const char* java_method);

// The user's pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or
// $HOME/.config/user-dirs.dirs), else $HOME/Pictures. Only absolute folders count: empty when
// there is no absolute HOME for a folder that needs one. A settings file that is not a regular
// file, or over kUserDirsMaxBytes, is refused with one log line and never waited on.
std::string pictures_dir();

// Copies this launch's last capture into the pictures folder under a new name ("Velmora
// YYYY-MM-DD HH.MM.SS.png", numbered when taken); the copy's path, or empty (with the reason
// said). Nothing is sent when that capture could not be saved.
std::string save_shared_picture(DesktopActivity& activity);
