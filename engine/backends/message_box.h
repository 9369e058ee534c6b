// Native dialogs over the desktop window (SDL's message box).
#pragma once

#include <string>

namespace engine {

// Shows `question` with the buttons No and Yes (Escape and Return: no; yes only by a click)
// over the current window and waits for the answer; true for yes. False, with a log line, when no
// box can be shown (no display).
bool ask_yes_no(const std::string& title, const std::string& question);

// Asks the window's frame loop to end, as closing the window does.
void request_quit();

} // namespace engine
