/*
 * Converts property lists between XML text and a tree of PlistValue. Loading reads the bytes under
 * a size limit, lets pugixml build the document, then a Reader walks it recursively and fills the
 * tree, stopping at the first error and passing the reason out through the optional error string.
 * Writing walks the tree the other way and produces a complete document. Binary data travels as
 * base64 through the two codec functions, which can also be called on their own.
 */
#include "engine/plist.h"

#include "engine/files.h"

#include "decimal.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {

// Returns null both for a missing key and when this value is not a dictionary. The pointer leads
// into this object's own entries and must not outlive them.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::dict)
        return nullptr;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// Works for all three numeric kinds because the reader fills number for each: an integer 7 gives
// 7.0 and a true gives 1.0. A string such as "7" is not converted and yields the fallback.
double PlistValue::number_or(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v || (v->type != Type::real && v->type != Type::integer && v->type != Type::boolean))
        return fallback;
    return v->number;
}

// Checks the type as well as the key, since data values keep their decoded bytes in the same text
// field and must not pass for strings.
std::string PlistValue::string_or(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::string ? v->text : fallback;
}

// --- base64 ------------------------------------------------------------------------------

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns 0 to 63, the position in kAlphabet, or -1 for any other character. '=' is one of those,
// so the decoder has to deal with padding before it calls this.
int base64_digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Collects six bits per digit and emits three bytes for each full group of four. White space is
// skipped anywhere and the final padding may be left out: "TWE=" and "TWE" both give "Ma". On
// failure out may already hold the bytes of earlier groups, so use it only after true.
bool decode_base64(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int count = 0;   // digits in the current group of four
    int padding = 0; // '=' seen; nothing but padding and whitespace may follow
    for (unsigned char c : text) {
        if (is_space(c))
            continue;
        if (c == '=') {
            // Padding only completes a group that has at least two digits.
            if (count + padding < 2 || ++padding > 2)
                return false;
            continue;
        }
        if (padding)
            return false;
        const int digit = base64_digit(c);
        if (digit < 0)
            return false;
        bits = bits << 6 | std::uint32_t(digit);
        if (++count == 4) {
            out.push_back(char(bits >> 16 & 0xff));
            out.push_back(char(bits >> 8 & 0xff));
            out.push_back(char(bits & 0xff));
            bits = 0;
            count = 0;
        }
    }
    // Padding, if there is any, must fill the group exactly: "TWE==" gets through the loop with
    // three digits and two signs and is turned down here.
    if (padding && count + padding != 4)
        return false;
    // A single left-over digit holds six bits, too few for a byte.
    if (count == 1)
        return false;
    // Two digits carry 12 bits, so the lowest 4 are dropped; three carry 18, so the lowest 2 are.
    // For "TWE" bits is 79236: shifted right by 10 it is 77 ('M'), and by 2, masked, 97 ('a').
    if (count == 2) {
        out.push_back(char(bits >> 4 & 0xff));
    } else if (count == 3) {
        out.push_back(char(bits >> 10 & 0xff));
        out.push_back(char(bits >> 2 & 0xff));
    }
    return true;
}

std::string encode_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Through uint8_t first: where char is signed, a byte of 0x80 or more would sign-extend
        // and spoil the neighbouring bits.
        const std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                                std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
                                std::uint8_t(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One left-over byte needs two digits and two signs, two bytes need three digits and one sign.
    // For "Ma" v is 0x4D6100, which splits into 19, 22 and 4: "TWE=".
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2)
            v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// --- reading -------------------------------------------------------------------------------

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_space(std::uint8_t(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && is_space(std::uint8_t(s.back())))
        s.remove_suffix(1);
    return s;
}

// The whole text must be a decimal number that fits 64 bits: "12px" fails because from_chars stops
// before the end, and a value out of range fails through ec.
bool parse_integer(std::string_view s, std::int64_t& out) {
    s = trimmed(s);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return ec == std::errc() && end == s.data() + s.size();
}

// Locale-independent, so a device set to a comma-decimal language still reads "0.5".
bool parse_real(std::string_view s, double& out) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    return parse_decimal(s, out) && std::isfinite(out);
}

// Walks the parsed XML and builds the tree. A failure returns false right up through the
// recursion, so the first reason given to fail is the one the caller sees.
class Reader {
public:
    explicit Reader(std::string* error) : error_(error) {}

    // Fills out from one element, chosen by its name. The root comes in at depth 1 and containers
    // pass depth + 1 to their children; the limit bounds the recursion, and so the stack. On
    // failure out may be half filled, and parse_plist then discards the whole tree.
    bool value(const pugi::xml_node& node, int depth, PlistValue& out) {
        if (depth > kPlistMaxDepth)
            return fail("nesting deeper than " + std::to_string(kPlistMaxDepth));
        const std::string_view name = node.name();
        if (name == "dict")
            return dict(node, depth, out);
        if (name == "array")
            return array(node, depth, out);
        if (name == "true" || name == "false") {
            if (!no_children(node))
                return fail("<" + std::string(name) + "/> with content");
            out.type = PlistValue::Type::boolean;
            out.number = name == "true" ? 1.0 : 0.0;
            return true;
        }
        // The remaining kinds are leaves, so their text is gathered once here. An unknown element
        // that holds other elements therefore fails here, before its name is looked at.
        std::string text;
        if (!text_of(node, text))
            return false;
        if (name == "string") {
            out.type = PlistValue::Type::string;
            out.text = std::move(text);
            return true;
        }
        if (name == "integer") {
            out.type = PlistValue::Type::integer;
            if (!parse_integer(text, out.integer))
                return fail("bad integer '" + clip(text) + "'");
            // The copy in number serves number_or; beyond 2^53 it may be rounded, while integer
            // stays exact.
            out.number = double(out.integer);
            return true;
        }
        if (name == "real") {
            out.type = PlistValue::Type::real;
            if (!parse_real(text, out.number))
                return fail("bad real '" + clip(text) + "'");
            return true;
        }
        if (name == "data") {
            out.type = PlistValue::Type::data;
            if (!decode_base64(text, out.text))
                return fail("bad base64 in <data>");
            return true;
        }
        return fail("unknown element <" + std::string(name) + ">");
    }

    // Returns false in every case, so that a caller can report and leave in one statement.
    bool fail(const std::string& why) {
        if (error_)
            *error_ = why;
        return false;
    }

private:
    // Children alternate between a key and its value. The key pointer is the state: null while a
    // key is expected, set to key_text while a value is. A key given twice keeps its last value,
    // because the assignment replaces the earlier one.
    bool dict(const pugi::xml_node& node, int depth, PlistValue& out) {
        out.type = PlistValue::Type::dict;
        const std::string* key = nullptr;
        std::string key_text;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!element_or_skip(child))
                return false;
            if (child.type() != pugi::node_element)
                continue;
            if (!key) {
                if (std::string_view(child.name()) != "key")
                    return fail("<" + std::string(child.name()) + "> where a <key> belongs");
                if (!text_of(child, key_text))
                    return false;
                key = &key_text;
                continue;
            }
            PlistValue item;
            if (!value(child, depth + 1, item))
                return false;
            out.entries[*key] = std::move(item);
            key = nullptr;
        }
        if (key)
            return fail("key '" + clip(*key) + "' without a value");
        return true;
    }

    bool array(const pugi::xml_node& node, int depth, PlistValue& out) {
        out.type = PlistValue::Type::array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (!element_or_skip(child))
                return false;
            if (child.type() != pugi::node_element)
                continue;
            PlistValue item;
            if (!value(child, depth + 1, item))
                return false;
            out.items.push_back(std::move(item));
        }
        return true;
    }

    // Containers hold only elements (whitespace is dropped by the parser).
    bool element_or_skip(const pugi::xml_node& child) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return fail("stray text '" + clip(child.value()) + "'");
        return true;
    }

    bool no_children(const pugi::xml_node& node) {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata ||
                child.type() == pugi::node_cdata)
                return false;
        return true;
    }

    // The text of a leaf element: all its text and CDATA pieces; no elements inside.
    bool text_of(const pugi::xml_node& node, std::string& out) {
        // Cleared because dict reuses one string for all its keys.
        out.clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                return fail("element inside <" + std::string(node.name()) + ">");
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                out += child.value();
        }
        return true;
    }

    static std::string clip(std::string_view s) { return std::string(s.substr(0, 40)); }

    // Not owned, and null when the caller wants no reason.
    std::string* error_;
};

} // namespace

// Accepts a value wrapped in a plist element or standing alone as the root. On failure the result
// is empty and error, if given, holds the reason; on success error is left untouched.
std::optional<PlistValue> parse_plist(std::string_view document, std::string* error) {
    Reader reader(error);
    // Checked before pugixml sees the text, so an oversized document costs no parsing.
    if (document.size() > kPlistMaxBytes) {
        reader.fail("document of " + std::to_string(document.size()) +
                    " bytes, over the limit of " + std::to_string(kPlistMaxBytes));
        return std::nullopt;
    }
    pugi::xml_document xml;
    // Default options: the five predefined entities and character references only; a DTD is
    // skipped, never expanded.
    const pugi::xml_parse_result result =
        xml.load_buffer(document.data(), document.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        reader.fail(std::string("XML error: ") + result.description() + " at byte " +
                    std::to_string(result.offset));
        return std::nullopt;
    }
    pugi::xml_node root = xml.document_element();
    if (!root) {
        reader.fail("empty document");
        return std::nullopt;
    }
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node only;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                reader.fail("stray text in <plist>");
                return std::nullopt;
            }
            if (child.type() != pugi::node_element)
                continue;
            if (only) {
                reader.fail("more than one value in <plist>");
                return std::nullopt;
            }
            only = child;
        }
        if (!only) {
            reader.fail("empty <plist>");
            return std::nullopt;
        }
        root = only;
    }
    // Depth counts from the value itself, so the plist wrapper does not use up a level.
    PlistValue value;
    if (!reader.value(root, 1, value))
        return std::nullopt;
    return value;
}

std::optional<PlistValue> load_plist(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    ReadError why = ReadError::none;
    if (!read_file(path, bytes, kPlistMaxBytes, &why)) {
        if (error)
            *error = why == ReadError::too_large
                         ? "over " + std::to_string(kPlistMaxBytes) + " bytes"
                         : std::string(describe(why));
        return std::nullopt;
    }
    return parse_plist(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       error);
}

// --- writing -------------------------------------------------------------------------------

namespace {

// XML readers fold "\r" into "\n" and drop text made only of white space, so those characters
// are written as character references: what parse_plist reads back is what was written.
void escape_into(std::string& out, std::string_view text) {
    // Two spaces alone would vanish on reading, so they become two references to character 32; in
    // "a b" the space stays as it is.
    const bool only_space = text.find_first_not_of(" \t\n\r") == std::string_view::npos;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case ' ':
        case '\t':
        case '\n':
            if (only_space)
                out += "&#" + std::to_string(int(c)) + ";";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
}

// Seventeen significant digits are enough to bring back the same double, at the price of text such
// as 0.10000000000000001 for 0.1.
std::string real_text(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // %.17g follows the C locale's decimal point; plists always use '.'.
    for (char* p = buf; *p; ++p)
        if (*p == ',')
            *p = '.';
    return buf;
}

// Writes one value with its indentation and a line end, calling itself one tab deeper for
// children. Tabs and line ends go only between elements, where the reader drops them; inside a key
// or string they would become part of the text.
void write_value(std::string& out, const PlistValue& v, int indent) {
    const std::string pad(std::size_t(indent), '\t');
    out += pad;
    switch (v.type) {
    case PlistValue::Type::dict:
        if (v.entries.empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : v.entries) {
            out += pad + "\t<key>";
            escape_into(out, key);
            out += "</key>\n";
            write_value(out, item, indent + 1);
        }
        out += pad + "</dict>\n";
        return;
    case PlistValue::Type::array:
        if (v.items.empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const auto& item : v.items)
            write_value(out, item, indent + 1);
        out += pad + "</array>\n";
        return;
    case PlistValue::Type::string:
        out += "<string>";
        escape_into(out, v.text);
        out += "</string>\n";
        return;
    case PlistValue::Type::real:
        out += "<real>" + real_text(v.number) + "</real>\n";
        return;
    // Written from integer, not number, so large values stay exact. Code that changes an integer
    // value must set both fields, since number_or reads the other.
    case PlistValue::Type::integer:
        out += "<integer>" + std::to_string(v.integer) + "</integer>\n";
        return;
    case PlistValue::Type::boolean:
        out += v.number != 0.0 ? "<true/>\n" : "<false/>\n";
        return;
    case PlistValue::Type::data:
        out += "<data>" + encode_base64(v.text) + "</data>\n";
        return;
    }
}

} // namespace

std::string write_plist(const PlistValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    write_value(out, root, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine
