// Property lists: the Apple XML plist subset that particle files use.
//
// Supported elements: <dict> with <key>, <array>, <string>, <real>, <integer>, <true/>,
// <false/> and <data> (base64). Anything else, a truncated document, nesting deeper than
// kPlistMaxDepth or input larger than kPlistMaxBytes is an error: parsing never crashes
// and never allocates more than a small multiple of the input.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kPlistMaxDepth = 32;
inline constexpr std::size_t kPlistMaxBytes = 8u << 20;

struct PlistValue {
    enum class Type { dict, array, string, real, integer, boolean, data };

    Type type = Type::string;
    std::string text;                          // string; data decoded from base64
    double number = 0.0;                       // real, integer (also as double), boolean (0/1)
    std::int64_t integer = 0;                  // integer
    std::vector<PlistValue> items;             // array
    std::map<std::string, PlistValue> entries; // dict

    // Dict lookup; null when this is not a dict or the key is absent.
    const PlistValue* find(const std::string& key) const;
    // Numeric value of a real, integer or boolean entry, or `fallback` when absent or not numeric.
    double number_or(const std::string& key, double fallback) const;
    // Text of a string entry, or `fallback` when absent or not a string.
    std::string string_or(const std::string& key, const std::string& fallback) const;
};

// Parses a plist document. On failure returns nothing and, when `error` is given, says why.
std::optional<PlistValue> parse_plist(std::string_view document, std::string* error = nullptr);

// Reads and parses a file (refused when larger than kPlistMaxBytes).
std::optional<PlistValue> load_plist(const std::string& path, std::string* error = nullptr);

// Writes a plist document (used by tools and tests; the inverse of parse_plist).
std::string write_plist(const PlistValue& root);

// Strict base64: whitespace is skipped, any other character outside the alphabet, misplaced
// padding or a dangling character is an error (false, `out` unspecified).
bool decode_base64(std::string_view text, std::string& out);
// Standard base64 with padding, no line breaks.
std::string encode_base64(std::string_view bytes);

} // namespace engine
