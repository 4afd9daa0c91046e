// The words of quenlay-check started from Explorer (checker/explorer_start.h),
// in UTF-8: what it is and how to use it, what became of each file dropped
// onto it, and the line before the console closes.
#pragma once

#include <string>
#include <string_view>

namespace quenlay::checker_texts {

// Shown when it was started with no file: a double click on it.
inline constexpr std::string_view kExplorerUsage =
    R"(quenlay-check：检查名单中的居民身份证号码

这是一个命令行程序，没有自己的窗口。它逐行检查名单里的身份证号码，规则
与 Quenlay 窗口的查询相同，并把每一行的检查结果写进一个新文件。

用法一：把名单文件拖到 quenlay-check.exe 的图标上。
    名单可以是 Excel 工作簿（.xlsx），也可以是文本名单（.csv、.txt）；
    可以一次拖入多个文件。检查结果存在名单所在的文件夹里：
        名单.xlsx  →  名单.检查结果.xlsx
        名单.csv   →  名单.检查结果.csv
    已有同名文件时另取新名（名单.检查结果 (2).xlsx），不会覆盖任何文件。

用法二：在命令提示符（cmd）或 PowerShell 中运行，例如：
    quenlay-check 名单.xlsx --format xlsx -o 结果.xlsx
    用 quenlay-check --help 查看全部选项。
)";

// The results of a dropped file 名单.xlsx are 名单.检查结果.xlsx beside it.
inline constexpr std::string_view kResultsName = "检查结果";

// Before the check of each dropped file.
inline std::string ExplorerChecking(std::string_view input) { return "正在检查 " + std::string(input) + "\n"; }

// After a check whose results were written.
inline std::string ExplorerSaved(std::string_view result) { return "已保存检查结果：" + std::string(result) + "\n"; }

// After a check that failed: nothing was kept.
inline constexpr std::string_view kExplorerNotSaved = "出现错误，没有保存检查结果。\n";

// No free name for the results (the first hundred are taken, or the folder
// cannot be written).
inline std::string ExplorerNoResultName(std::string_view input, std::string_view why) {
  return "无法在 " + std::string(input) + " 所在的文件夹里新建检查结果文件：" + std::string(why) + "\n";
}

inline constexpr std::string_view kExplorerAllNamesTaken = "可用的文件名都已被占用";

// The last line before the console closes.
inline constexpr std::string_view kPressAnyKey = "按任意键关闭此窗口……";

}  // namespace quenlay::checker_texts
