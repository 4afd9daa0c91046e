// A whole run of quenlay-check over its inputs.
#pragma once

#include <cstdio>

#include "checker/options.h"
#include "region/region_table.h"

namespace quenlay::checker {

// Checks every input of `options` (help and version aside) and writes the
// rows to `out`, the messages and the summary to `err`; `in` is standard
// input. Returns the exit status: 0 when every row is ok with a valid date,
// 1 when some row is not, 2 when an input could not be read (or the output
// not written).
int RunChecker(const Options& options, const RegionTables& tables, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace quenlay::checker
