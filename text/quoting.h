// Arguments as a one-line message shows them: as typed where that reads
// plainly, else in the shell's $'...' form, which shows every byte and which
// a shell takes back as the same argument.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The argument between single quotes ('grey', the form of today's messages)
// where it holds only printable characters and no single quote; otherwise in
// the $'...' form: \n, \t, \r, \\ and \' for those characters, \xNN for every
// other control character (C0, DEL, C1) and every byte that is not part of a
// UTF-8 character; the other characters as they are.
std::string QuotedArgument(std::string_view argument);

// The same where the message shows the argument bare: as typed, or in the
// $'...' form where QuotedArgument gives that.
std::string ShownArgument(std::string_view argument);

}  // namespace text
