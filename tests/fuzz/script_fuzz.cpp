// The script parser on arbitrary text: it must never crash, every command it accepts must be
// within the limits the driver relies on, and every refusal must name its line.
#include "engine/driver.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Op = engine::ScriptCommand::Op;

[[noreturn]] void fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "script fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

bool finite(const engine::ScriptCommand& c) {
    return std::isfinite(c.x1) && std::isfinite(c.y1) && std::isfinite(c.x2) &&
           std::isfinite(c.y2) && std::isfinite(c.seconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = engine::parse_script(text, &error);
    if (!commands) {
        // rfind with position 0 matches only at the start, so this is a prefix test; an empty
        // error fails it too.
        if (error.rfind("line ", 0) != 0)
            fault("a refusal does not name its line:", error);
        return 0;
    }
    if (commands->size() > engine::kScriptMaxCommands)
        fault("more commands than the limit");
    // Starting from 0 requires the first command's line to be at least 1, and the strict
    // comparison allows one command per line.
    int last_line = 0;
    for (const engine::ScriptCommand& c : *commands) {
        if (c.line <= last_line)
            fault("line numbers do not increase");
        last_line = c.line;
        // Has to come before the range check: a NaN in seconds makes both comparisons there false
        // and would slip through.
        if (!finite(c))
            fault("a command carries a non-finite number");
        // Both ends are allowed, and the range holds for every command, not just waits and drags.
        if (c.seconds < 0.0f || c.seconds > engine::kScriptMaxSeconds)
            fault("a wait or drag outside the allowed seconds");
        if (c.op == Op::screenshot && c.file.empty())
            fault("a screenshot without a file name");
        if (c.file.find('\n') != std::string::npos)
            fault("a file name runs over its line");
    }
    return 0;
}
