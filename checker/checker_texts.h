// The words of quenlay-check that the window never says, in UTF-8: its
// help, its messages on standard error, and the message of a row whose bytes
// are not text. The rows' other messages are the rules' own
// (messages/messages.h), the same as the window's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checker/row_check.h"

namespace quenlay::checker_texts {

inline constexpr std::string_view kProgram = "quenlay-check";

// The message of a bad_encoding row.
inline constexpr std::string_view kNotUtf8 = "不是有效的 UTF-8 文本";
inline constexpr std::string_view kNotGbk = "不是有效的 GBK 文本";

// Written after the first 1024 bytes of a longer row's input field.
inline std::string CutMark(std::uint64_t length) { return "…(共 " + std::to_string(length) + " 字节)"; }

// The name standard input goes by in messages.
inline constexpr std::string_view kStandardInput = "标准输入";

inline constexpr std::string_view kHelp =
    R"(用法：quenlay-check [选项] [文件...]

检查一份名单中的居民身份证号码，规则与 Quenlay 窗口的查询完全相同：
去掉首尾空白后须为 15 或 18 位（按窗口所用的 GBK 编码计，一个汉字占 2
位），前 15 位或前 17 位须为数字，第 18 位须为正确的校验码（小写 x 视同
X），15 位号码换算为 18 位；并写出号码所属的省、市、县名称、性别和出生
日期。

依次读取每个文件；没有文件或文件为 - 时读取标准输入。默认每行一个号码。
多个文件的结果按文件顺序依次写出，行号在每个文件内从 1 数起。

选项：
  --column N|名称     输入为 CSV 文件（RFC 4180：字段可加引号，引号内的
                      引号写两次，引号内可以换行），第一行为标题行；号码
                      取自第 N 列（从 1 数起），或取自标题为该名称的列
                      （只由数字组成的值视为列号）。此时行号为记录序号，
                      标题行为第 1 行，与电子表格程序的行号相同。缺少该列
                      的记录按空号码处理。
  --encoding 编码     输入的编码：utf-8（默认，开头的字节顺序标记 BOM 会
                      跳过）或 gbk（中文电子表格程序导出的文件多为此编码）。
                      某行不是该编码的有效文本时，其状态为 bad_encoding。
                      输出总是 UTF-8。
  --format 格式       输出格式：csv（默认）、tsv 或 jsonl。csv 与 tsv 的
                      第一行为字段名；csv 的字段按 RFC 4180 加引号；tsv 的
                      字段中反斜杠、制表符、换行、回车和 NUL 分别写作
                      \\ \t \n \r \0；jsonl 每行一个 JSON 对象，字段名相同，
                      line 为数字，date_valid 为 true、false 或 null。
  --invalid-only      只写出有问题的行：状态不是 ok，或出生日期无效。
  --today 年-月-日    判断出生日期时以此日期（YYYY-MM-DD）为今天，默认为
                      本机的当天日期；用于得到可以重复的结果。
  -h, --help          显示本说明后退出。
  --version           显示版本后退出。

输出字段（依次）：
  line           输入的行号（CSV 为记录序号）
  input          读到的原文；无效的字节显示为 U+FFFD；超过 1024 字节的行
                 一律为 wrong_length，原文只写前 1024 字节并注明总长
  status         ok、wrong_check（校验码不对）、wrong_length（长度不对）、
                 not_digits（应为数字的位置不是数字）、bad_encoding（不是
                 所选编码的有效文本）
  message        窗口对该情况显示的提示或询问；ok 时为空；bad_encoding
                 时为本程序的说明
  number18       18 位号码：15 位号码已换算，第 18 位为正确的校验码
  check          正确的校验码
  province       省级名称
  city           地级名称
  county         县级名称
  county_source  县级名称的来源：2006 或 1999（GB/T 2260 代码表），或
                 history:起始年-结束年（行政区划代码历史数据）
  sex            男 或 女
  birth_date     出生日期 YYYY-MM-DD，照写号码中的数字
  date_valid     true：真实存在且不晚于今天的日期；否则 false
wrong_check 的行与窗口回答“是”后一样写出名称等字段；wrong_length、
not_digits 和 bad_encoding 的行从 number18 起各字段为空。

结束时在标准错误上写出读取的行数和每种状态的行数。标准错误是终端且输入
是普通文件时，检查中在标准错误上显示进度（已读比例、每秒行数）。

退出状态：0 表示每行都是 ok 且日期有效；1 表示有其他行；2 表示用法错误
或有文件无法读取（说明中写出文件名，其余文件照常检查）。

示例：
  quenlay-check 名单.txt > 结果.csv
  quenlay-check --encoding gbk --column 身份证号码 --invalid-only 员工.csv > 待核对.csv
  导出程序 | quenlay-check --format jsonl
)";

inline constexpr std::string_view kTryHelp = "用 quenlay-check --help 查看用法。";

// Messages on standard error; the program name goes before each.
inline std::string NotFound(std::string_view file) { return "无法读取 " + std::string(file) + "：文件不存在"; }
inline std::string IsDirectory(std::string_view file) { return "无法读取 " + std::string(file) + "：这是一个目录"; }
inline std::string NoPermission(std::string_view file) { return "无法读取 " + std::string(file) + "：没有读取权限"; }
inline std::string CannotOpen(std::string_view file, std::string_view why) {
  return "无法读取 " + std::string(file) + "：" + std::string(why);
}
inline std::string ReadError(std::string_view file, std::string_view why) {
  return "读取 " + std::string(file) + " 时出错：" + std::string(why);
}
inline std::string WriteError() { return "无法写出结果"; }
inline std::string NoSuchColumn(std::string_view file, std::string_view column) {
  return std::string(file) + "：标题行中没有名为“" + std::string(column) + "”的列";
}
inline std::string EndedInQuotes(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) + " 行开始的引号到文件末尾仍未结束";
}
inline std::string TryGbk(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 UTF-8 文本；中文电子表格程序导出的文件常为 GBK 编码，可加 --encoding gbk 再试。";
}
inline std::string TryUtf8(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 GBK 文本；若文件为 UTF-8 编码，请去掉 --encoding gbk 再试。";
}
// The progress line: "名单.txt：已读 37%，每秒 1234567 行".
inline std::string Progress(std::string_view file, int percent, std::uint64_t rowsPerSecond) {
  return std::string(file) + "：已读 " + std::to_string(percent) + "%，每秒 " + std::to_string(rowsPerSecond) + " 行";
}
// The summary: rows read, the count of each status, the ok rows with an
// invalid date among them.
inline std::string Summary(std::uint64_t rows, const std::uint64_t (&counts)[checker::kStatusCount],
                           std::uint64_t okBadDate) {
  std::string text("共 ");
  text.append(std::to_string(rows)).append(" 行：");
  for (std::size_t i = 0; i < checker::kStatusCount; ++i) {
    if (i > 0) text.append("，");
    text.append(checker::kStatusNames[i]).append(" ").append(std::to_string(counts[i]));
    if (static_cast<checker::RowStatus>(i) == checker::RowStatus::Ok) {
      text.append("（其中出生日期无效 ").append(std::to_string(okBadDate)).append("）");
    }
  }
  return text;
}

}  // namespace quenlay::checker_texts
