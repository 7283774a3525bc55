#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Breaking a report value into lines of a given width.
namespace wafertop {

// The pieces of `text`, each at most `columns` wide (a width below 1 counts as
// 1), that a value too long for its space is shown as: a line ends at the last
// blank that fits, and the blanks there are dropped; a word is broken only when
// it is longer than the space alone. A text that fits is one piece as it
// stands; blanks at the end of a longer one make no piece of their own.
std::vector<std::string_view> wrap_value(std::string_view text, std::size_t columns);

}  // namespace wafertop
