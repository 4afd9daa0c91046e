// How far the workbook reader goes for a stranger's file. A workbook beyond
// any of these is refused with a message (checker/workbook_texts.h), never
// read in part. The numbers come from workbooks that LibreOffice Calc,
// openpyxl and libxlsxwriter write: registers of 200,000 rows, a sheet of
// one value in every cell, a sheet of formatted empty cells. In those every
// part inflates at most 22 times, no element nests deeper than 9, no tag is
// longer than 457 bytes, and the styles hold at most 2 number formats and
// 23 cell formats.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/input_limits.h"

namespace quenlay::checker::workbook_limits {

// Bytes of text, values and formulas one row may hand out, over all its
// cells. 16,384 cells of 98,301 bytes would be 1.6 GB; a register's row
// holds a few hundred bytes, and a row of 170 cells filled to the brim
// still fits.
inline constexpr std::uint64_t kMaxRowBytes = kMaxKeptRowBytes;

// Cell formats (<cellXfs>): Excel holds at most 64,000.
inline constexpr std::size_t kMaxCellFormats = 65536;
// Number formats (<numFmts>): Excel holds about 250 of its own; the same
// cap as the cell formats, which refer to them.
inline constexpr std::size_t kMaxNumberFormats = 65536;
// Sheets of a workbook: LibreOffice Calc holds at most 10,000.
inline constexpr std::size_t kMaxSheets = 10000;
// Relationships of one part (a .rels): a workbook has one for each sheet
// and a few more (styles, shared strings, theme, external links).
inline constexpr std::size_t kMaxRelationships = 65536;
// Bytes of the sheets' names and the paths of their parts, kept while the
// workbook is open: 10,000 names of Excel's 31 characters and their paths
// take 1.3 MB.
inline constexpr std::uint64_t kMaxNameBytes = std::uint64_t{4} << 20;

// Elements open at once in a part: a sheet nests 7 deep (worksheet,
// sheetData, row, c, is, r, t), a theme 9.
inline constexpr int kMaxDepth = 256;
// Bytes that may pass through the XML parser without it reporting an
// element, a piece of text or a comment: one start tag, attribute or
// comment at most this long. Some parsers (expat 2.5) scan an unfinished
// item again with every block they are given, so its time grows with the
// square of its length; at 1 MiB in blocks of 64 KiB that is 8 MiB scanned.
inline constexpr std::uint64_t kMaxSilentBytes = std::uint64_t{1} << 20;
// Memory the XML parser may take for one part (its buffer, the open
// elements, the names it has seen): real parts take less than 1 MiB, an
// item of kMaxSilentBytes a few times that.
inline constexpr std::uint64_t kMaxParserBytes = std::uint64_t{32} << 20;

// A part may inflate to kMaxInflation times its compressed size, and to
// kInflationAllowance bytes whatever its size. Real parts inflate up to 22
// times (LibreOffice, one value in every cell); a zip bomb, about 1,000.
inline constexpr std::uint64_t kMaxInflation = 100;
inline constexpr std::uint64_t kInflationAllowance = std::uint64_t{16} << 20;

// The temporary files of the shared strings may take kStringsDiskPerByte
// bytes for each byte of the workbook, and kStringsDiskAllowance whatever
// its size. A register's strings take about as many bytes as the workbook;
// short strings that compress well, some 10 times as many (24 bytes of
// index for each).
inline constexpr std::uint64_t kStringsDiskPerByte = 32;
inline constexpr std::uint64_t kStringsDiskAllowance = std::uint64_t{16} << 20;

// Bytes of shared strings one sheet may hand out: kSharedTextPerByte for
// each byte of the workbook, and kSharedTextAllowance whatever its size. A
// cell of 30 bytes can call up a string of 98,301; a register calls up
// about as many bytes as the workbook holds.
inline constexpr std::uint64_t kSharedTextPerByte = 1000;
inline constexpr std::uint64_t kSharedTextAllowance = std::uint64_t{1} << 30;

}  // namespace quenlay::checker::workbook_limits
