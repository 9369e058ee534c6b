#include "engine/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::recursive_mutex& log_mutex() {
    static std::recursive_mutex m;
    return m;
}

void to_standard_error(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::function<void(const std::string&)>& log_sink() {
    static std::function<void(const std::string&)> sink = to_standard_error;
    return sink;
}

std::function<void(const std::string&)>& trace_sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::atomic<bool> g_tracing{false};
std::atomic<double> g_trace_time{0.0};

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string out(std::size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(std::size_t(n));
    return out;
}

void write_line(const std::string& sink_line, const std::string& text) {
    {
        std::lock_guard<std::recursive_mutex> lock(log_mutex());
        if (log_sink())
            log_sink()(sink_line);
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
    std::lock_guard<std::recursive_mutex> lock(log_mutex());
    log_sink() = std::move(sink);
}

void reset_log_sinks() {
    set_log_sink(to_standard_error);
    set_trace_sink(nullptr);
}

void trace(const std::string& body) {
    if (!g_tracing.load(std::memory_order_acquire))
        return;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.3f ", g_trace_time.load(std::memory_order_relaxed));
    const std::string line = stamp + body;
    std::lock_guard<std::recursive_mutex> lock(log_mutex());
    if (trace_sink())
        trace_sink()(line);
}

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
    std::lock_guard<std::recursive_mutex> lock(log_mutex());
    g_tracing.store(bool(sink), std::memory_order_release);
    trace_sink() = std::move(sink);
}

bool trace_enabled() {
    return g_tracing.load(std::memory_order_acquire);
}

void set_trace_time(double seconds) {
    g_trace_time.store(seconds, std::memory_order_relaxed);
}

} // namespace engine
