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

// The messages of workbook cells that hold no typed text.
inline constexpr std::string_view kStoredAsNumber =
    "电子表格把这个号码存成了数字（数字只保留 15 位有效数字，18 位号码的后几位会丢失）：请把这一列设为“文本”后重新输入号码";
inline constexpr std::string_view kStoredAsDate = "这个单元格存的是日期，不是号码";
inline constexpr std::string_view kStoredAsFormula =
    "这个单元格是公式，不是输入的号码（input "
    "为公式上次算出的值，没有时为公式本身）：请复制后“粘贴为值”，并把单元格设为“文本”";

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

依次读取每个文件；没有文件或文件为 - 时读取标准输入。默认每行一个号码
（行尾可为 LF、CRLF 或单独的 CR）。文件内容是电子表格工作簿（.xlsx）时
按工作簿读取（看内容，不看扩展名）。多个文件的结果按文件顺序依次写出，
行号在每个文件内从 1 数起，并多出 file 字段写出文件名。

输入选项：
  --column N|名称     输入为 CSV 文件或工作簿，第一行为标题行；号码取自
                      第 N 列（从 1 数起），或取自标题为该名称的列（只由
                      数字组成的值视为列号）。CSV 按 RFC 4180 读取（字段
                      可加引号，引号内的引号写两次，引号内可以换行）。行号
                      为记录序号（工作簿为其行号），标题行为第 1 行，与电子
                      表格程序的行号相同。缺少该列的记录按空号码处理。
  --sheet 名称|N      工作簿中要读的工作表：名称，或第 N 张（从 1 数起）；
                      默认第一张。
  --encoding 编码     文本输入的编码：utf-8（默认，每行开头的字节顺序标记
                      BOM 都会跳过）或 gbk（也可写作 gb2312、cp936、
                      gb18030；中文电子表格程序导出的 CSV 多为此编码）。
                      以 UTF-16 字节顺序标记开头的文件（电子表格程序另存的
                      “Unicode 文本”）总按 UTF-16 读取。某行不是该编码的
                      有效文本时，其状态为 bad_encoding。
  --delimiter 分隔符  CSV 的字段分隔符：comma（,，默认）、tab 或
                      semicolon（;）；UTF-16 文件默认为 tab。

输出选项：
  --format 格式       输出格式：csv（默认）、tsv、jsonl 或 xlsx。csv 与
                      tsv 的第一行为字段名；csv 的字段按 RFC 4180 加引号，
                      NUL 写作 \0；tsv 的字段中反斜杠、制表符、换行、回车和
                      NUL 分别写作 \\ \t \n \r \0；jsonl 每行一个 JSON 对象，
                      字段名相同，line 为数字，date_valid 为 true、false 或
                      null。xlsx 为电子表格工作簿：每个单元格都存为文本（号
                      码的各位都不会丢失），标题行冻结并带筛选，有问题的行
                      加底色，另有一张“汇总”工作表写各状态的行数；须用
                      --output 指定文件，或把标准输出重定向到文件。
  -o, --output 文件   把结果写入该文件，而不是标准输出。
  --bom               在 csv 或 tsv 结果开头写出 UTF-8 字节顺序标记，使
                      Excel 按 UTF-8 打开而不出现乱码。
  --output-encoding 编码
                      csv 或 tsv 结果的编码：utf-8（默认）或 gbk（中文
                      Windows 上的电子表格程序直接打开）。GBK 无法表示的
                      字符写作“?”，并在标准错误上指出所在的行，退出状态
                      为 2。jsonl 和 xlsx 总是 UTF-8。
  --results-only      只写出检查字段。默认在 CSV 或工作簿输入时，先原样写
                      出输入的各列（顺序不变），再写检查字段；检查字段与输
                      入的列同名时，检查字段名都加前缀 quenlay_。
  --normalize         检查前先修正电子表格常见的可复原的改动：全角数字改为
                      半角，去掉空格和连字符、开头的单引号和末尾的 .0；
                      normalized 字段写出改了什么。科学计数法（1.10101E+17）
                      的号码后几位已经丢失，不会修正。
  --invalid-only      只写出有问题的行：状态不是 ok，或出生日期无效。
  --today 年-月-日    判断出生日期时以此日期（YYYY-MM-DD）为今天，默认为
                      本机的当天日期；用于得到可以重复的结果。
  -h, --help          显示本说明后退出。
  --version           显示版本后退出。

csv 和 tsv 结果中，来自输入的字段（输入的各列、input、file）若以 =、
+、-、@、制表符、回车或 NUL 开头，前面加一个单引号 '，以免电子表格程序
打开结果时把它当作公式执行（CSV 注入）。jsonl 供程序读取，不加。

输出字段（依次；输入的各列在最前）：
  file           文件名（多个文件时才有）
  line           输入的行号（CSV 为记录序号，工作簿为行号）
  input          读到的原文；无效的字节显示为 U+FFFD；超过 1024 字节的行
                 一律为 wrong_length，原文只写前 1024 字节并注明总长
  status         ok、wrong_check（校验码不对）、wrong_length（长度不对）、
                 not_digits（应为数字的位置不是数字）、bad_encoding（不是
                 所选编码的有效文本）；工作簿的单元格还可能是
                 stored_as_number（存成了数字）、stored_as_date（存成了
                 日期）或 formula（是公式）
  message        窗口对该情况显示的提示或询问；ok 时为空；bad_encoding
                 和工作簿的三种状态时为本程序的说明
  hint           不是 ok 时，电子表格最可能对号码做了什么：科学计数法、
                 开头的单引号、全角数字、空格或连字符、末尾的 .0、末三位
                 为 000、空单元格等；看不出时为空
  normalized     用 --normalize 时才有：检查前改了什么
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
wrong_check 的行与窗口回答“是”后一样写出名称等字段；其他不是 ok 的行从
number18 起各字段为空。

结束时在标准错误上写出读取的行数和每种状态的行数。标准错误是终端且输入
是普通文件时，检查中在标准错误上显示进度（已读比例、每秒行数）。

退出状态：0 表示每行都是 ok 且日期有效；1 表示有其他行；2 表示用法错误，
或有文件无法读取、没有读完（引号到文件末尾仍未结束、文件在读取时变短、
工作簿损坏），或结果没有完整写出（说明中写出原因，其余文件照常检查）。

示例：
  quenlay-check 名单.txt > 结果.csv
  quenlay-check --encoding gbk --column 身份证号码 --invalid-only 员工.csv > 待核对.csv
  quenlay-check --column 身份证号码 --format xlsx -o 结果.xlsx 员工.xlsx
  quenlay-check --column 身份证号码 --output-encoding gbk -o 结果.csv 员工.csv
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
inline std::string WriteError(std::string_view why) { return "无法写出结果：" + std::string(why); }
inline std::string CannotCreate(std::string_view file, std::string_view why) {
  return "无法写入 " + std::string(file) + "：" + std::string(why);
}
inline constexpr std::string_view kWorkbookToTerminal =
    "不能把工作簿写到终端：请用 --output 指定文件，例如 --output 结果.xlsx";
inline std::string ColumnBeyondHeader(std::string_view file, std::size_t column, std::size_t width) {
  return std::string(file) + "：标题行只有 " + std::to_string(width) + " 列，没有第 " + std::to_string(column) + " 列";
}
inline std::string FileShrank(std::string_view file, std::uint64_t size, std::uint64_t read) {
  return std::string(file) + "：文件在读取时变短了（打开时 " + std::to_string(size) + " 字节，只读到 " +
         std::to_string(read) + " 字节），后面的行没有检查";
}
inline std::string ExtraFields(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) + " 行起有记录的字段比标题行多，多出的字段没有写出";
}
inline std::string HeaderDiffers(std::string_view file, std::string_view first) {
  return std::string(file) + "：标题行与 " + std::string(first) +
         " 的不同，没有检查（多个文件的列须相同；只要检查结果时可加 --results-only）";
}
inline std::string NotInGbk(std::string_view file, std::uint64_t line, std::string_view character,
                            std::string_view codePoint) {
  return std::string(file) + " 第 " + std::to_string(line) + " 行：字符“" + std::string(character) + "”（" +
         std::string(codePoint) + "）无法用 GBK 写出，已写作“?”；可改用 UTF-8 输出（去掉 --output-encoding gbk）";
}
inline std::string MoreNotInGbk(std::uint64_t rows) {
  return "另有 " + std::to_string(rows) + " 行含有 GBK 无法写出的字符";
}
inline std::string SheetOnlyForWorkbooks(std::string_view file) {
  return std::string(file) + " 不是工作簿，--sheet 对它不起作用";
}
inline std::string WorkbookProblem(std::string_view file, std::string_view why) {
  return std::string(file) + "：" + std::string(why);
}

// The workbook written with --format xlsx: its sheets and the summary's lines.
inline constexpr std::string_view kRowsSheet = "检查结果";
inline constexpr std::string_view kSummarySheet = "汇总";
inline constexpr std::string_view kSummaryStatus = "状态";
inline constexpr std::string_view kSummaryRows = "行数";
inline constexpr std::string_view kSummaryAll = "共计";
inline constexpr std::string_view kSummaryOkBadDate = "ok 中出生日期无效";
inline std::string NoSuchColumn(std::string_view file, std::string_view column) {
  return std::string(file) + "：标题行中没有名为“" + std::string(column) + "”的列";
}
inline std::string EndedInQuotes(std::string_view file, std::uint64_t line) {
  return std::string(file) + "：第 " + std::to_string(line) +
         " 行开始的引号到文件末尾仍未结束，其后的内容都成了一个字段，没有逐行检查";
}
inline std::string TryGbk(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 UTF-8 文本；中文电子表格程序导出的文件常为 GBK 编码，可加 --encoding gbk 再试。";
}
inline std::string TryUtf8(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行不是有效的 GBK 文本；若文件为 UTF-8 编码，请去掉 --encoding gbk 再试。";
}
inline std::string TryUtf8ForGb18030(std::string_view file, std::uint64_t row) {
  return "提示：" + std::string(file) + " 第 " + std::to_string(row) +
         " 行有 GB18030 的四字节字符（多为人名中的生僻字），GBK 无法表示，结果中显示为 "
         "U+FFFD；可在电子表格程序中把文件另存为 UTF-8 的 CSV 或工作簿，再去掉 --encoding gbk 检查。";
}
// A count with its digits in groups of three: 3,052,218.
inline std::string Grouped(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}
// The progress line: "名单.txt：已读 37%，每秒 1,234,567 行".
inline std::string Progress(std::string_view file, int percent, std::uint64_t rowsPerSecond) {
  return std::string(file) + "：已读 " + std::to_string(percent) + "%，每秒 " + Grouped(rowsPerSecond) + " 行";
}
// The summary: rows read, the count of each status, the ok rows with an
// invalid date among them.
inline std::string Summary(std::uint64_t rows, const std::uint64_t (&counts)[checker::kStatusCount],
                           std::uint64_t okBadDate) {
  std::string text("共 ");
  text.append(std::to_string(rows)).append(" 行：");
  for (std::size_t i = 0; i < checker::kStatusCount; ++i) {
    // The statuses of workbook cells, only when a workbook had such cells.
    if (i > static_cast<std::size_t>(checker::RowStatus::BadEncoding) && counts[i] == 0) continue;
    if (i > 0) text.append("，");
    text.append(checker::kStatusNames[i]).append(" ").append(std::to_string(counts[i]));
    if (static_cast<checker::RowStatus>(i) == checker::RowStatus::Ok) {
      text.append("（其中出生日期无效 ").append(std::to_string(okBadDate)).append("）");
    }
  }
  return text;
}

}  // namespace quenlay::checker_texts
