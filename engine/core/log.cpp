/*
 * Formats messages and hands them to the log and trace sinks of the current engine context. A log
 * line goes to the log sink first and is then repeated as a trace line starting with "log ". Both
 * sinks run under the same recursive mutex, so a sink may itself log or trace on the same thread.
 * An atomic flag lets trace calls return without locking while no trace sink is set.
 */
#include "engine/log.h"

#include "context_parts.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// The current context's log and trace; null when there is none (the log then goes to standard
// error and the trace nowhere).
LogState* log_state() {
    Engine* engine = Engine::current();
    return engine ? &engine->parts().log : nullptr;
}

// The log and trace belong to a context: setting a sink with none is the caller's fault.
LogState& log_state_to_set() {
    return parts().log;
}

// Formats twice, first only to measure. The measuring pass uses up its argument list, hence the
// copy.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    // One byte more than the text, for the terminator, which is cut off again: "42" needs a buffer
    // of 3 and ends with size 2.
    std::string out(std::size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(std::size_t(n));
    return out;
}

// The two texts differ for tagged messages: the sink gets "D/tag: text" while the trace gets only
// the text.
void write_line(const std::string& sink_line, const std::string& text) {
    LogState* state = log_state();
    if (!state) {
        std::fprintf(stderr, "%s\n", sink_line.c_str());
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(state->mutex);
        if (state->log_sink)
            state->log_sink(sink_line);
    }
    trace("log " + text);
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    write_line(text, text);
}

void log_tagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat(format, args);
    va_end(args);
    write_line(std::string("D/") + (tag ? tag : "") + ": " + text, text);
}

void set_log_sink(std::function<void(const std::string& line)> sink) {
    LogState& state = log_state_to_set();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    state.log_sink = std::move(sink);
}

void log_to_standard_error(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

void reset_log_sinks() {
    // The setters below need a context, so without one there is nothing to reset.
    if (!log_state())
        return;
    set_log_sink(log_to_standard_error);
    set_trace_sink(nullptr);
}

void trace(const std::string& body) {
    LogState* state = log_state();
    if (!state || !state->tracing.load(std::memory_order_acquire))
        return;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.3f ", state->trace_time.load(std::memory_order_relaxed));
    const std::string line = stamp + body;
    std::lock_guard<std::recursive_mutex> lock(state->mutex);
    // Checked again under the lock, since the sink may have been cleared after the flag was read.
    if (state->trace_sink)
        state->trace_sink(line);
}

// The limit counts bytes: "abcdef" with a limit of 3 gives 'abc...' in quotes. Control bytes
// become '?', so a word cannot break the line.
std::string quote_word(std::string_view word, std::size_t max_chars) {
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < max_chars; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        out += c < 0x20 || c == 0x7f ? '?' : char(c);
    }
    if (word.size() > max_chars)
        out += "...";
    return out + "'";
}

void set_trace_sink(std::function<void(const std::string& line)> sink) {
    LogState& state = log_state_to_set();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    // The flag is taken from the sink before the move, which leaves `sink` with unspecified
    // contents.
    state.tracing.store(bool(sink), std::memory_order_release);
    state.trace_sink = std::move(sink);
}

bool trace_enabled() {
    const LogState* state = log_state();
    return state && state->tracing.load(std::memory_order_acquire);
}

void set_trace_time(double seconds) {
    if (LogState* state = log_state())
        state->trace_time.store(seconds, std::memory_order_relaxed);
}

} // namespace engine
