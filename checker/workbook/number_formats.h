// Number formats and dates: which cell formats of a workbook show a number
// as a date (xl/styles.xml), and the date a spreadsheet shows for a day
// number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/result.h"

namespace quenlay::checker {

class ZipArchive;

// Whether a number format code shows a date or a time: y, m, d, h or s
// outside quoted text, escaped characters and [brackets] (colours,
// locales), or an elapsed time such as [h].
bool IsDateFormat(std::string_view code);

// Whether a built-in number format (by its id) shows a date or a time, in
// any language of Excel, the Chinese and Japanese ones included.
bool IsBuiltInDateFormat(std::uint32_t id);

// Which cell formats show dates, by a cell's s (the index of its format in
// <cellXfs>), from the styles part; all false when the workbook has none.
// Fails beyond workbook_limits::kMaxCellFormats or kMaxNumberFormats.
Result<std::vector<bool>> ReadDateStyles(ZipArchive& zip, const std::string& part);

// The date a spreadsheet shows for the stored value of a date cell: a day
// number as YYYY-MM-DD (with HH:MM:SS when it has a time of day), counted
// from 1900 (with its 29th of February that never was) or from 1904; any
// other text as it stands (an ISO 8601 date of a t="d" cell, a number no
// spreadsheet shows as a date).
std::string DateText(std::string_view serial, bool dates1904);

}  // namespace quenlay::checker
