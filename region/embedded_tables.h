// The region tables compiled into the program: GBK bytes converted from the
// UTF-8 files in this folder when building, by tools/embed_gbk.cpp (the list
// of tables is in CMakeLists.txt). Each table is its text as it stands in the
// file, without a terminating NUL.
#pragma once

#include <cstddef>

namespace quenlay::embedded {

extern const char kTable2006[];
extern const std::size_t kTable2006Size;
extern const char kTable1999[];
extern const std::size_t kTable1999Size;
extern const char kTableHistory[];
extern const std::size_t kTableHistorySize;

}  // namespace quenlay::embedded
