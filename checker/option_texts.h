// The words of quenlay-check's command line, in UTF-8: the list of its
// options with their lines in --help (the parser and the help are made from
// it, checker/options.cpp), the rest of the help, and the usage errors.
#pragma once

#include <string>
#include <string_view>

#include "checker/options.h"

namespace quenlay::checker_texts {

using checker::OptionGroup;
using checker::OptionId;

// Every option, in the order --help lists them; a help text's lines are
// broken by hand, as Chinese text has no spaces to break at.
inline constexpr checker::OptionInfo kOptionList[] = {
    {OptionId::Column, OptionGroup::Input, "--column", "", "N|名称",
     R"(号码取自第 N 列（从 1 数起），或取自标题为该名称
的列（只由数字组成的值视为列号；比较时不计空格和单元
格内的换行）；输入为 CSV 文件或工作簿。不给时，CSV
和工作簿的号码取自标题为身份证号码、公民身份号码、身
份证号、证件号码或身份证的列，没有这样的列时取自唯一
一列大多是号码的列，找不到时说明标题行有哪些列后退出。
CSV 按 RFC 4180 读取（字段可加引号，引号内的引号写两
次，引号内可以换行）。行号为记录序号（工作簿为其行号），
与电子表格程序的行号相同。缺少该列的记录按空号码处理。)"},
    {OptionId::HeaderRow, OptionGroup::Input, "--header-row", "", "N",
     R"(标题行是第 N 行（工作簿为其行号）；其上的行（表名、
说明）不检查，也不写出。不给时，标题行为前 20 行中第一
个含有所找列名的行（--column 的列名，或上述常用的列名），
按内容找到号码列时为第一个号码之上的一行；用列号时为第
1 行。)"},
    {OptionId::Sheet, OptionGroup::Input, "--sheet", "", "名称|N",
     R"(工作簿中要读的工作表：名称，或第 N 张（从 1 数起）；
默认第一张。)"},
    {OptionId::Encoding, OptionGroup::Input, "--encoding", "", "编码",
     R"(文本输入的编码：utf-8（默认，每行开头的字节顺序标记
BOM 都会跳过）、gbk（也可写作 gb2312、cp936；中文电
子表格程序导出的 CSV 多为此编码）或 gb18030（GBK 的
字符之外还有四字节的字符，如人名中的生僻字）。以
UTF-16 字节顺序标记开头的文件（电子表格程序另存的
“Unicode 文本”）总按 UTF-16 读取。某行不是该编码的
有效文本时，其状态为 bad_encoding。)"},
    {OptionId::Delimiter, OptionGroup::Input, "--delimiter", "", "分隔符",
     R"(CSV 的字段分隔符：comma（,，默认）、tab 或
semicolon（;）；UTF-16 文件默认为 tab。)"},
    {OptionId::Format, OptionGroup::Output, "--format", "", "格式",
     R"(输出格式：csv（默认）、tsv、jsonl 或 xlsx；不给时随
--output 文件的扩展名（.csv、.tsv、.jsonl、.xlsx），
与扩展名不符时报错。csv 与 tsv 的第一行为字段名；csv
的字段按 RFC 4180 加引号，NUL 写作 \0；tsv 的字段中反
斜杠、制表符、换行、回车和 NUL 分别写作 \\ \t \n \r
\0；jsonl 每行一个 JSON 对象，字段名相同，line 为数字，
date_valid 为 true、false 或 null。这三种供程序读取，
字段名和状态等为英文。xlsx 为给人看的电子表格工作簿：
检查字段的标题、状态等都是中文；除行号外每个单元格都存
为文本并设为“文本”格式（号码的各位都不会丢失，改写时
也不会变成数字），标题行冻结并带筛选，有问题的行加底
色，另有一张“汇总”工作表写各状态的行数和所取的标题
行、号码列；超过 1,048,576 行时接着写在“检查结果
(2)”等工作表上，各自重写标题行；须用 --output 指定文
件，或把标准输出重定向到文件。)"},
    {OptionId::Output, OptionGroup::Output, "--output", "-o", "文件",
     R"(把结果写入该文件，而不是标准输出。结果先写在同一文
件夹的临时文件中，完整写出且检查没有出错（退出状态不
是 2）时才替换该文件，否则原有的文件保持不变。该文件
是符号链接时写到它所指的文件；是文件夹时报错；是设备
或管道时直接写入（xlsx 不能）。输出文件是某个输入文件、
或标准输出被重定向到某个输入文件时，不检查并报错。)"},
    {OptionId::ByteOrderMark, OptionGroup::Output, "--bom", "", "",
     R"(在 csv 或 tsv 结果开头写出 UTF-8 字节顺序标记，使
Excel 按 UTF-8 打开而不出现乱码；结果写到终端时不写。)"},
    {OptionId::OutputEncoding, OptionGroup::Output, "--output-encoding", "", "编码",
     R"(csv 或 tsv 结果的编码：utf-8（默认）或 gbk（中文
Windows 上的电子表格程序直接打开）。GBK 无法表示的
字符写作“?”，并在标准错误上指出所在的行，退出状态
为 2。jsonl 和 xlsx 总是 UTF-8。)"},
    {OptionId::ResultsOnly, OptionGroup::Output, "--results-only", "", "",
     R"(只写出检查字段。默认在 CSV 或工作簿输入时，先原样写
出输入的各列（顺序不变），再写检查字段；检查字段与输
入的列同名时，检查字段名都加前缀 quenlay_。)"},
    {OptionId::Normalize, OptionGroup::Output, "--normalize", "", "",
     R"(检查前先修正电子表格常见的可复原的改动：全角数字改为
半角，去掉空格和连字符、开头的单引号和末尾的 .0；
normalized 字段写出改了什么。科学计数法（1.10101E+17）
的号码后几位已经丢失，不会修正。)"},
    {OptionId::InvalidOnly, OptionGroup::Output, "--invalid-only", "", "",
     R"(只写出有问题的行：状态不是 ok，或出生日期无效。)"},
    {OptionId::Today, OptionGroup::Output, "--today", "", "年-月-日",
     R"(判断出生日期时以此日期（YYYY-MM-DD）为今天，默认为
本机的当天日期；用于得到可以重复的结果。)"},
    {OptionId::Help, OptionGroup::Output, "--help", "-h", "", R"(显示本说明后退出。)"},
    {OptionId::Version, OptionGroup::Output, "--version", "", "", R"(显示版本后退出。)"},
};

// The help before the options, and after them.
inline constexpr std::string_view kHelpIntro =
    R"(用法：quenlay-check [选项] [文件...]

检查一份名单中的居民身份证号码，规则与 Quenlay 窗口的查询完全相同：
去掉首尾空白后须为 15 或 18 位（按窗口所用的 GBK 编码计，一个汉字占 2
位），前 15 位或前 17 位须为数字，第 18 位须为正确的校验码（小写 x 视同
X），15 位号码换算为 18 位；并写出号码所属的省、市、县名称、性别和出生
日期。

同样格式的 18 位号码还有三种，也按上述规则检查，并在 kind 字段写出是哪
一种：港澳居民居住证（前 6 位为 810000 或 820000）、台湾居民居住证（前
6 位为 830000）和 2023 年版外国人永久居留身份证（首位为 9，第 2-3 位为
受理地的省级代码，第 4-6 位为国籍的数字代码）。不检查号码是否确实签发
过，也不检查受理地和国籍是否与持证人相符。15 位号码总是居民身份证号码。

依次读取每个文件；没有文件或文件为 - 时读取标准输入。文件的种类看内容，
不看扩展名：
  - 电子表格工作簿（.xlsx）按工作簿读取；
  - 每行一个号码的名单（行尾可为 LF、CRLF 或单独的 CR）逐行检查；
  - 表格（CSV、TSV）按表格读取：号码所在的列用 --column 指定，不指定时
    自动寻找（见 --column）；
  - .xls、加密的工作簿、.ods 和 Gnumeric 文件不读取，并说明如何另存。
多个文件的结果按文件顺序依次写出，行号在每个文件内从 1 数起，并多出
file 字段写出文件名。没有可检查的行（空文件、只有标题行）也算出错。
读工作簿时所用的内存有上限：不论工作簿多大，都不超过约 300 MiB（一般
的名单不到 10 MiB，标题行和各行都接近每行的上限时才会这么多）；一行的
各单元格共超过 16 MiB、或超出其他读取限度的文件不读，并说明原因。

)";
inline constexpr std::string_view kHelpInputOptions = "输入选项：";
inline constexpr std::string_view kHelpOutputOptions = "输出选项：";
inline constexpr std::string_view kHelpOutro =
    R"(csv 和 tsv 结果中，来自输入的字段（输入的各列、input、file）若以 =、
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
                 为 000、空单元格等；3 位字母加 12 位数字时指出它像旧版
                 外国人永久居留身份证（本程序不检查这种号码）；出生日期
                 无效而没有别的提示时写出原因；看不出时为空
  normalized     用 --normalize 时才有：检查前改了什么
  number18       18 位号码：15 位号码已换算，第 18 位为正确的校验码
  check          正确的校验码
  kind           号码的种类：resident（居民身份证）、hk_macao_permit（港
                 澳居民居住证）、taiwan_permit（台湾居民居住证）、
                 foreign_permanent（2023 年版外国人永久居留身份证）
  nationality    外国人永久居留身份证的国籍（中文名称，按 ISO 3166-1 数
                 字代码，即 GB/T 2659）；没有这个国家的代码写“未知国籍
                 代码 NNN”，中国及其港澳台地区的代码写“非外国国籍代码
                 NNN”；其他种类为空
  province       省级名称；居住证为其地区（香港特别行政区、澳门特别行政
                 区、台湾地区），永居证为受理地的省份
  city           地级名称；永居证为“国籍：”加国籍，与窗口所示相同
  county         县级名称
  county_source  县级名称的来源：2006 或 1999（GB/T 2260 代码表），或
                 history:起始年-结束年（行政区划代码历史数据）
  sex            男 或 女
  birth_date     出生日期 YYYY-MM-DD，照写号码中的数字
  date_valid     true：真实存在且不晚于今天的日期；否则 false（hint
                 写出原因，如“出生日期不存在：2月没有30日”）
wrong_check 的行与窗口回答“是”后一样写出名称等字段；其他不是 ok 的行从
number18 起各字段为空。

结束时在标准错误上写出读取的行数和每种状态的行数。标准错误是终端且输入
是普通文件时，检查中在标准错误上显示进度（已读比例、每秒行数）。

读取 CSV 或工作簿时，标准错误上还写出取作标题行的行（不是第 1 行时）和
自动找到的号码列。

退出状态：0 表示每行都是 ok 且日期有效；1 表示有其他行；2 表示用法错误，
或有文件无法读取、没有读完（引号到文件末尾仍未结束、文件在读取时变短、
工作簿损坏或超出读取限度）、没有可检查的行、找不到号码列，或结果没有完
整写出（说明中写出原因，其余文件照常检查；用 --output 时结果不保存）。

示例（名单.txt 和导出程序的输出为 UTF-8；员工.csv 为中文 Windows 上的
电子表格程序导出的 GBK 文件）：
  quenlay-check 名单.txt > 结果.csv
  quenlay-check --encoding gbk --column 身份证号码 --invalid-only 员工.csv > 待核对.csv
  quenlay-check 员工.xlsx -o 结果.xlsx
  quenlay-check --encoding gbk --output-encoding gbk -o 结果.csv 员工.csv
  导出程序 | quenlay-check --format jsonl
)";

// Usage errors.
inline std::string UnknownOption(std::string_view name) { return "未知的选项 " + std::string(name); }
inline std::string MissingValue(std::string_view name) { return "选项 " + std::string(name) + " 缺少值"; }
inline std::string EmptyValue(std::string_view name) { return std::string(name) + " 的值不能为空"; }
inline std::string NotAColumnNumber(std::string_view value) {
  return "--column 的列号须为 1 或更大的数：" + std::string(value);
}
inline std::string NotAHeaderRow(std::string_view value) {
  return "--header-row 的行号须为 1 或更大的数：" + std::string(value);
}
inline std::string NotASheetNumber(std::string_view value) {
  return "--sheet 的工作表序号须为 1 或更大的数：" + std::string(value);
}
inline std::string BadEncoding(std::string_view value) {
  return "--encoding 只能是 utf-8、gbk（也可写作 gb2312、cp936）或 gb18030：" + std::string(value);
}
inline std::string BadOutputEncoding(std::string_view value) {
  return "--output-encoding 只能是 utf-8 或 gbk（也可写作 gb2312、cp936、gb18030）：" + std::string(value);
}
inline std::string BadDelimiter(std::string_view value) {
  return "--delimiter 只能是 comma（,）、tab 或 semicolon（;）：" + std::string(value);
}
inline std::string BadFormat(std::string_view value) {
  return "--format 只能是 csv、tsv、jsonl 或 xlsx：" + std::string(value);
}
inline std::string BadToday(std::string_view value) {
  return "--today 须为 YYYY-MM-DD 形式的日期：" + std::string(value);
}
inline std::string FormatContradictsName(std::string_view format, std::string_view file) {
  return "--format " + std::string(format) + " 与输出文件 " + std::string(file) +
         " 的扩展名不符：去掉 --format（格式随扩展名），或改用相应的扩展名";
}
inline constexpr std::string_view kBomOnlyForText = "--bom 只用于 csv 和 tsv 格式的输出";
inline constexpr std::string_view kGbkOnlyForText =
    "--output-encoding gbk 只用于 csv 和 tsv 格式的输出；jsonl 和 xlsx 总是 UTF-8";
inline constexpr std::string_view kBomNotWithGbk = "--bom 是 UTF-8 的标记，不能与 --output-encoding gbk 同用";

}  // namespace quenlay::checker_texts
