// The plist reader on arbitrary bytes: it must never crash, and whatever it accepts must come
// back unchanged through write_plist (the tools write particle files that way), unless the
// written document is over the size cap. The base64 codec it relies on is held to the same
// round trip.
#include "engine/plist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool same(const engine::PlistValue& a, const engine::PlistValue& b) {
    using Type = engine::PlistValue::Type;
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case Type::dict:
        if (a.entries.size() != b.entries.size())
            return false;
        for (auto ia = a.entries.begin(), ib = b.entries.begin(); ia != a.entries.end(); ++ia, ++ib)
            if (ia->first != ib->first || !same(ia->second, ib->second))
                return false;
        return true;
    case Type::array:
        if (a.items.size() != b.items.size())
            return false;
        for (std::size_t i = 0; i < a.items.size(); ++i)
            if (!same(a.items[i], b.items[i]))
                return false;
        return true;
    case Type::integer:
        return a.integer == b.integer && a.number == b.number;
    case Type::real:
    case Type::boolean:
        return a.number == b.number;
    case Type::string:
    case Type::data:
        return a.text == b.text;
    }
    return false;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "plist fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Uses the input twice: first as raw bytes to encode, then as base64 text, which may be refused.
// In the second use only the decoded bytes are compared, so a text spelled differently from the
// encoder's output is no fault. For example TWFu decodes to Man, and Man must come back after
// encoding and decoding.
void check_base64(std::string_view bytes) {
    std::string back;
    if (!engine::decode_base64(engine::encode_base64(bytes), back) || back != bytes)
        fault("encode_base64 output does not decode to its input", std::string(bytes));
    std::string decoded;
    if (engine::decode_base64(bytes, decoded)) {
        std::string again;
        if (!engine::decode_base64(engine::encode_base64(decoded), again) || again != decoded)
            fault("decoded base64 does not survive a second round trip", std::string(bytes));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_base64(input);

    std::string error;
    const auto value = engine::parse_plist(input, &error);
    if (!value) {
        if (error.empty())
            fault("a refused document came without a reason", std::string(input));
        return 0;
    }
    const std::string written = engine::write_plist(*value);
    // Escaping can make the written document larger than the reader takes ('>' becomes
    // "&gt;"): refusing that one is the size cap at work, not a change of value.
    if (written.size() > engine::kPlistMaxBytes)
        return 0;
    std::string again_error;
    const auto again = engine::parse_plist(written, &again_error);
    if (!again)
        fault("write_plist produced a document parse_plist refuses", again_error + "\n" + written);
    if (!same(*value, *again))
        fault("a value changed on its way through write_plist", written);
    return 0;
}
