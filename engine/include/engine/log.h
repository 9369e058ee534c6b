// The game's debug log and the trace of observable events.
//
// Trace lines are "t KIND ..." with t the game time in seconds (three decimals):
//   log TEXT | sound FILE [loop] | music FILE [loop] | music-volume V | effects-volume V |
//   stop-effects | resume-music | scene CLASS | java METHOD SIGNATURE found|missing |
//   dispatch on|off | file NAME BYTES
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes a debug line (printf format) to the log sink and the trace ("log TEXT").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a debug line under a platform log tag (Android's logcat tag); traced like log().
void log_tagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The log and the trace are the current engine context's: with none, log lines go to standard
// error and trace lines nowhere, and setting a sink is a fault (the program ends with a message).
//
// Where log lines go (standard error by default). An empty function silences the log.
void set_log_sink(std::function<void(const std::string& line)> sink);
// The default log sink: the line on standard error.
void log_to_standard_error(const std::string& line);

// `word` in quotes for a message about it: cut to `max_chars` characters ("..." marks the
// cut), control characters shown as '?', so that one bad word keeps the line readable.
inline constexpr std::size_t kQuotedWordChars = 40;
inline constexpr std::size_t kQuotedPathChars = 240;
std::string quote_word(std::string_view word, std::size_t max_chars = kQuotedWordChars);

// Appends one trace line "t " + body (time from the director's game clock). Thread-safe.
void trace(const std::string& body);
// Receives each finished trace line; none by default (tracing costs nothing then).
void set_trace_sink(std::function<void(const std::string& line)> sink);
bool trace_enabled();
// Puts both sinks back to their defaults (the log to standard error, no trace); nothing with no
// context.
void reset_log_sinks();
// The time stamp of the following trace lines; the director sets it from its game clock.
void set_trace_time(double seconds);

} // namespace engine
