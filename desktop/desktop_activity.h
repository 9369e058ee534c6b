// The desktop's stand-in for the Java activity, when no JVM is given: the exit dialog asks
// "Leave Velmora?" and quits on yes; the share calls save a copy of the captured picture in
// the user's pictures folder and say where; advertisements, rating and more games do nothing
// beyond the bridge's own log lines.
#pragma once

#include <functional>
#include <string>

struct DesktopActivity {
    // Asks a yes/no question; empty: nobody to ask (headless), which is a no.
    std::function<bool(const std::string& question)> ask;
    // Ends the game (the window's frame loop).
    std::function<void()> quit;
    // Where "Image_Save.png" is (the game's writable folder).
    std::string writable_dir;
    // Where shared pictures go (pictures_dir() by default).
    std::string pictures_dir;
    // Tells the player what happened (standard error by default; not the game's trace).
    std::function<void(const std::string& text)> say;
};

// Answers one bridge call by its Java method name. Names it does not know are left alone.
void answer_activity_call(const DesktopActivity& activity, const char* java_method);

// The user's pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs), else ~/Pictures; empty without a home folder.
std::string pictures_dir();

// Copies the capture into `activity.pictures_dir` under a new name ("Velmora YYYY-MM-DD
// HH.MM.SS.png", numbered when taken); the copy's path, or empty (with the reason said).
std::string save_shared_picture(const DesktopActivity& activity);
