// Locale-independent reading of a whole decimal number, as std::from_chars does it.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// True when all of `s` is one number in from_chars' general format (no leading space or '+').
template <class T> bool parse_decimal(std::string_view s, T& out) {
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point from_chars; its C library reads
    // '.' in every locale, so strtod reads what from_chars would, once the forms from_chars
    // refuses (leading space, '+', hexadecimal) are turned away.
    if (s.empty() || s.front() == ' ' || s.front() == '\t' || s.front() == '+' ||
        s.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size())
        return false;
    out = T(value);
    return true;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
#endif
}

} // namespace engine
