// quenlay-check started from Explorer: a double click on it, or files
// dropped onto it. Its console is its own and closes the moment it ends, and
// nobody gave it an option: with no file it says what it is and how to use
// it; with files it checks each into a new file beside it, says how each
// went, and waits for a key before the console closes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "region/region_table.h"

namespace quenlay::checker {

// Whether the program was started so: it owns its console alone and no
// argument is an option.
bool StartedFromExplorer(const std::vector<std::string>& arguments);

// Runs a start from Explorer with the files dropped (none for a double
// click), and waits for a key. The exit status: the worst of the files'.
int RunFromExplorer(const std::vector<std::string>& files, const RegionTables& tables);

// Checks each of `files` into a new file beside it; what it says goes to
// `err`. The exit status: the worst of the files'.
int CheckDroppedFiles(const std::vector<std::string>& files, const RegionTables& tables, std::FILE* err);

// The results of a dropped file: a workbook for a workbook (a zip, by its
// first bytes), else CSV text.
enum class ResultKind { Workbook, Text };
ResultKind ResultKindOf(std::string_view firstBytes);

// The name of the results of `input`, in its folder: its name with
// ".检查结果.xlsx" or ".检查结果.csv" in place of its extension, " (n)"
// before that from the second try on (`attempt` 1, 2, ...).
std::string ResultPath(std::string_view input, ResultKind kind, unsigned attempt);

// Whether the start of a text list reads as UTF-8 (a character cut at its
// end aside); else it is taken for GBK, in which spreadsheet programs on
// Chinese Windows save CSV.
bool LooksLikeUtf8(std::string_view start);

}  // namespace quenlay::checker
