// The words the audio engine traces and the null audio records, written one way for both.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

inline std::string with_loop(std::string line, bool loop) {
    return loop ? line + " loop" : line;
}

inline std::string volume_line(const char* what, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.2f", what, double(v));
    return buf;
}

} // namespace engine
