// Native dialogs over the desktop window.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Shows `question` with the buttons No (the default) and Yes in a small window of its own over
// the current one and waits for the answer; true for yes. Y or a click on Yes answers yes;
// N, Escape, Return, a click on No, closing the box or the game's window answer no, as does
// `stop` once it returns true (asked many times a second). The game's window takes
// no input meanwhile. False, with a log line, when no box can be shown (no display).
bool ask_yes_no(const std::string& title, const std::string& question,
                const std::function<bool()>& stop = {});

// Asks the window's frame loop to end, as closing the window does.
void request_quit();

} // namespace engine
