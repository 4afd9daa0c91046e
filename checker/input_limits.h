// How much of an input quenlay-check keeps in memory at once, whatever the
// input: the limits that keep a hostile file from taking the machine's
// memory.
#pragma once

#include <cstddef>

namespace quenlay::checker {

// The bytes of one row's own fields kept to be written out again, all
// together: 16 MiB, far more than any register's row holds (a spreadsheet
// row of text rarely reaches a few kilobytes), far less than the 1.6 GB that
// 16,384 cells of 32,767 characters each would take. A row that holds more
// ends the input with a message.
inline constexpr std::size_t kMaxKeptRowBytes = std::size_t{16} << 20;

}  // namespace quenlay::checker
