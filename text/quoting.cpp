#include "text/quoting.h"

#include <cstddef>

namespace text {
namespace {

// The bytes that begin a UTF-8 character from U+00A0 on, each with its length
// and the range its second byte must lie in (the later ones lie in 80 to BF).
struct Lead {
    unsigned char first, last;
    std::size_t length;
    unsigned char low, high;
};
constexpr Lead Leads[] = {
    {0xc2, 0xc2, 2, 0xa0, 0xbf},                               // U+0080 to U+009F are the C1 controls
    {0xc3, 0xdf, 2, 0x80, 0xbf}, {0xe0, 0xe0, 3, 0xa0, 0xbf},  // no overlong form
    {0xe1, 0xec, 3, 0x80, 0xbf}, {0xed, 0xed, 3, 0x80, 0x9f},  // no surrogate
    {0xee, 0xef, 3, 0x80, 0xbf}, {0xf0, 0xf0, 4, 0x90, 0xbf},  // no overlong form
    {0xf1, 0xf3, 4, 0x80, 0xbf}, {0xf4, 0xf4, 4, 0x80, 0x8f},  // none above U+10FFFF
};

// The length of the printable character that starts `s`: 1 for printable
// ASCII, 2 to 4 for a well-formed UTF-8 character from U+00A0 on; 0 where a
// control character or a byte of no such character starts it.
std::size_t PrintableLength(std::string_view s) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(0);
    if (c < 0x80) return c >= 0x20 && c != 0x7f ? 1 : 0;
    for (const Lead& lead : Leads) {
        if (c < lead.first || c > lead.last) continue;
        if (s.size() < lead.length || at(1) < lead.low || at(1) > lead.high) return 0;
        for (std::size_t k = 2; k < lead.length; ++k)
            if (at(k) < 0x80 || at(k) > 0xbf) return 0;
        return lead.length;
    }
    return 0;
}

bool Plain(std::string_view s) {
    while (!s.empty()) {
        const std::size_t length = PrintableLength(s);
        if (length == 0 || s.front() == '\'') return false;
        s.remove_prefix(length);
    }
    return true;
}

std::string Escaped(std::string_view s) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string out = "$'";
    while (!s.empty()) {
        const char c = s.front();
        std::size_t length = PrintableLength(s);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\\' || c == '\'') out += {'\\', c};
        else if (length > 0) out += s.substr(0, length);
        else {
            const auto byte = static_cast<unsigned char>(c);
            out += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xf]};
        }
        s.remove_prefix(length > 0 ? length : 1);
    }
    out += '\'';
    return out;
}

}  // namespace

std::string QuotedArgument(std::string_view argument) {
    return Plain(argument) ? "'" + std::string(argument) + "'" : Escaped(argument);
}

std::string ShownArgument(std::string_view argument) {
    return Plain(argument) ? std::string(argument) : Escaped(argument);
}

}  // namespace text
