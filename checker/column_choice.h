// Which column of a CSV file or a sheet holds the numbers: the one the user
// named, by its number or its header name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checker/result.h"

namespace quenlay::checker {

// The 0-based index of `column` (a 1-based number or a name) in a header of
// UTF-8 names; a failure names `file` and says why it has no such column.
// A name typed in GBK (a Chinese terminal, a script saved in GBK) is taken
// as GBK when it is no UTF-8; spaces around names do not count.
Result<std::size_t> FindColumn(const std::vector<std::string>& header,
                               const std::variant<std::size_t, std::string>& column, std::string_view file);

}  // namespace quenlay::checker
