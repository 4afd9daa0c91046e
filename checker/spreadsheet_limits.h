// What a spreadsheet program holds at most, as Excel and LibreOffice Calc
// set it: the numbers quenlay-check keeps to when it reads a register and
// when it writes its results.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quenlay::checker::spreadsheet {

// Characters (UTF-16 code units) in one cell.
inline constexpr std::size_t kMaxCellCharacters = 32767;
// The bytes those characters take in UTF-8 at most: a field kept from the
// input is cut there.
inline constexpr std::size_t kMaxCellBytes = kMaxCellCharacters * 3;
// The bytes of a field kept while it is read: what a cell holds, and the
// three more that tell where the character the limit falls in ends (UTF-8
// and GB18030 take at most four bytes a character).
inline constexpr std::size_t kKeptCellBytes = kMaxCellBytes + 3;
// Columns A to XFD.
inline constexpr std::size_t kMaxColumns = 16384;
// Rows of one sheet, its header among them.
inline constexpr std::uint32_t kMaxRows = 1048576;

}  // namespace quenlay::checker::spreadsheet
