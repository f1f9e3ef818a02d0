#pragma once

// The mark-up's first pass: "<br>" becomes a blank and a newline, "<tab>" a
// tab and a blank, every tab gets a blank after it, and every '<' a blank
// before it and every '>' one after it, so that tags are whole words. The
// character right after a '<' is passed over: only a '>' there gets its
// blank. One pass over the input; the output is at most twice as long.

#include <string>
#include <string_view>

namespace markup {

std::string prepass(std::string_view text);

}  // namespace markup
