/*
 * Turns the text of a script into a list of commands, one per line, with # starting a comment.
 * parse_script cuts the text into lines and parse_line reads each by a table of commands, apart
 * from key and screenshot, whose arguments are not numbers. The first bad line ends the parse with
 * its number and reason, so a caller gets the whole list or nothing.
 */
#include "engine/driver.h"

#include "decimal.h"
#include "engine/log.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

using Op = ScriptCommand::Op;

struct Syntax {
    const char* word;
    Op op;
    int numbers; // numeric arguments; the last is seconds when `timed`
    bool timed;
};

// A row may take at most 5 numbers, the size of v in parse_line, and from two numbers on the first
// pair is read as x1 and y1.
constexpr Syntax kCommands[] = {
    {"wait", Op::wait, 1, true},
    {"tap", Op::tap, 2, false},
    {"down", Op::down, 2, false},
    {"move", Op::move, 2, false},
    {"up", Op::up, 2, false},
    {"drag", Op::drag, 5, true},
    {"background", Op::background, 0, false},
    {"foreground", Op::foreground, 0, false},
    {"dump", Op::dump, 0, false},
};

// The words are views into line and last only as long as its text; runs of blanks give no empty
// words.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// NaN has to be refused here: it would pass both comparisons of the later range test for seconds.
bool to_number(std::string_view word, float& out) {
    return parse_decimal(word, out) && std::isfinite(out);
}

std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return std::string(s.substr(a, b - a));
}

// Parses one non-empty line; false with the reason.
bool parse_line(std::string_view line, ScriptCommand& cmd, std::string& why) {
    // There is at least one word, as parse_script skips blank lines first.
    const auto words = split(line);
    const std::string_view name = words[0];
    const std::size_t args = words.size() - 1;

    if (name == "key") {
        if (args != 1) {
            why = "key takes 1 argument";
            return false;
        }
        if (words[1] != "back") {
            why = "unknown key " + quote_word(words[1]);
            return false;
        }
        cmd.op = Op::key_back;
        return true;
    }
    // Only blanks can precede the word here, so find lands on the command itself, and 10 is its
    // length.
    if (name == "screenshot") {
        // The file name is the rest of the line, so it may hold spaces.
        const std::string file = trim(line.substr(line.find("screenshot") + 10));
        if (file.empty()) {
            why = "screenshot takes a file name";
            return false;
        }
        cmd.op = Op::screenshot;
        cmd.file = file;
        return true;
    }
    for (const Syntax& s : kCommands) {
        if (name != s.word)
            continue;
        if (args != std::size_t(s.numbers)) {
            why = std::string(s.word) + " takes " + std::to_string(s.numbers) + " argument" +
                  (s.numbers == 1 ? "" : "s");
            return false;
        }
        float v[5] = {};
        for (int i = 0; i < s.numbers; ++i) {
            if (!to_number(words[std::size_t(i) + 1], v[i])) {
                why = "not a finite number: " + quote_word(words[std::size_t(i) + 1]);
                return false;
            }
        }
        cmd.op = s.op;
        // In "drag 10 20 30 40 0.5" v[4] holds the 0.5 s and the rest are the two points; "wait 2"
        // has its seconds in v[0] and sets no point.
        if (s.timed) {
            const float seconds = v[s.numbers - 1];
            if (seconds < 0.0f || seconds > kScriptMaxSeconds) {
                why = "seconds out of range (0 to " + std::to_string(int(kScriptMaxSeconds)) + ")";
                return false;
            }
            cmd.seconds = seconds;
        }
        if (s.numbers >= 2) {
            cmd.x1 = v[0];
            cmd.y1 = v[1];
        }
        if (s.op == Op::drag) {
            cmd.x2 = v[2];
            cmd.y2 = v[3];
        }
        return true;
    }
    why = "unknown command " + quote_word(name);
    return false;
}

} // namespace

std::optional<std::vector<ScriptCommand>> parse_script(std::string_view text, std::string* error) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    std::size_t pos = 0;
    // A last line without a newline still counts, as end falls back to the text size and pos then
    // moves past it. Empty text gives an empty list, not an error.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted too, so the number matches a text editor.
        ++number;
        // Cut before parsing, so a screenshot name cannot contain #.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // Lets a script with CRLF line ends parse; the '\r' would otherwise stick to the last
        // word.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (split(line).empty())
            continue;
        ScriptCommand cmd;
        cmd.line = number;
        std::string why;
        // One command too many fails the whole script; exactly kScriptMaxCommands is still
        // allowed.
        if (commands.size() >= kScriptMaxCommands)
            why = "more than " + std::to_string(kScriptMaxCommands) + " commands";
        if (why.empty() && parse_line(line, cmd, why)) {
            commands.push_back(std::move(cmd));
            continue;
        }
        if (error)
            *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    }
    return commands;
}

} // namespace engine
