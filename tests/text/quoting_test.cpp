// Arguments quoted for one-line messages: plain ones as today's messages show
// them, the others in the $'...' form, which a shell takes back as the same
// bytes and which holds no control character and no byte outside UTF-8 text.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/scratch_dir.h"
#include "text/quoting.h"

namespace {

using support::CommandOutput;

// Whether the text is well-formed UTF-8 without a control character (C0,
// DEL, C1), as a terminal shows it on one line.
bool OneLineText(const std::string& text) {
    for (std::size_t k = 0; k < text.size();) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++k;
            continue;
        }
        // Decoded by hand, independently of the quoting's own rule.
        const int length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        if (length == 0 || k + length > text.size()) return false;
        unsigned long code = c & (0x7f >> length);
        for (int i = 1; i < length; ++i) {
            const auto more = static_cast<unsigned char>(text[k + i]);
            if ((more & 0xc0) != 0x80) return false;
            code = code << 6 | (more & 0x3f);
        }
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        if (code < 0xa0) return false;  // C1
        k += length;
    }
    return true;
}

// What bash makes of each quoted form: the arguments a command given them gets.
std::vector<std::string> AsBashReadsThem(const std::vector<std::string>& quoted) {
    const support::Scratch scratch;
    const std::string script = scratch.Path() + "/quoted.sh";
    {
        std::ofstream out(script, std::ios::binary);
        for (const std::string& q : quoted) out << "printf '%s\\0' " << q << "\n";
    }
    const std::string all = CommandOutput("bash " + script);
    std::vector<std::string> words;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        if (end == std::string::npos) break;
        words.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The forms a reader meets: plain arguments exactly as today's messages quote
// them, the others with their control characters named.
TEST(Quoting, ArgumentsInMessages) {
    const struct {
        std::string argument, quoted, shown;
    } cases[] = {
        {"grey", "'grey'", "grey"},
        {"", "''", ""},
        {"two words", "'two words'", "two words"},
        {"back\\slash", "'back\\slash'", "back\\slash"},
        {"Gr\xc3\xbcn \xe2\x86\x92 \xf0\x9f\x8e\xa8", "'Gr\xc3\xbcn \xe2\x86\x92 \xf0\x9f\x8e\xa8'",
         "Gr\xc3\xbcn \xe2\x86\x92 \xf0\x9f\x8e\xa8"},
        {"grey\n", "$'grey\\n'", "$'grey\\n'"},
        {"a\tb\rc", "$'a\\tb\\rc'", "$'a\\tb\\rc'"},
        {"it's", "$'it\\'s'", "$'it\\'s'"},
        {"\\\n", "$'\\\\\\n'", "$'\\\\\\n'"},
        {"\x1b[31mred", "$'\\x1b[31mred'", "$'\\x1b[31mred'"},
        {"\x7f\x01", "$'\\x7f\\x01'", "$'\\x7f\\x01'"},
        {"\xc2\x9b"
         "2J",
         "$'\\xc2\\x9b2J'", "$'\\xc2\\x9b2J'"},  // C1: the 8-bit CSI
        {"\xff\xe2\x82 \xc0\xaf", "$'\\xff\\xe2\\x82 \\xc0\\xaf'", "$'\\xff\\xe2\\x82 \\xc0\\xaf'"},  // no UTF-8
        {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'", "$'\\xed\\xa0\\x80'"},                                 // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::QuotedArgument(c.argument), c.quoted);
        EXPECT_EQ(text::ShownArgument(c.argument), c.shown);
    }
}

// Every byte an argument can hold, alone and among others, and random
// arguments: the quoted form is one line of text, and bash reads it back as
// the argument. (An argument holds no NUL.)
TEST(Quoting, TheShellReadsTheSameArgumentBack) {
    if (!support::Have("bash")) GTEST_SKIP() << "bash is not installed";
    std::vector<std::string> arguments;
    for (int b = 1; b < 256; ++b) {
        arguments.emplace_back(1, static_cast<char>(b));
        arguments.push_back("a" + std::string(1, static_cast<char>(b)) + "7f");
    }
    std::mt19937 random(10);
    for (int k = 0; k < 500; ++k) {
        std::string a(random() % 12, ' ');
        for (char& c : a) c = static_cast<char>(1 + random() % 255);
        arguments.push_back(a);
    }
    std::vector<std::string> quoted;
    for (const std::string& a : arguments) {
        quoted.push_back(text::QuotedArgument(a));
        EXPECT_TRUE(OneLineText(quoted.back())) << quoted.back();
        const std::string shown = text::ShownArgument(a);
        EXPECT_TRUE(OneLineText(shown)) << shown;
        EXPECT_TRUE(shown == a || shown == quoted.back()) << shown;
    }
    EXPECT_EQ(AsBashReadsThem(quoted), arguments);
}

}  // namespace
