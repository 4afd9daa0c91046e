#include "checker/options.h"

#include "idnumber/birth_date.h"

#include <algorithm>
#include <cctype>

#include "region/digits.h"

namespace quenlay::checker {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool AllAsciiDigits(const std::string& text) { return !text.empty() && AllDigits(text); }

// YYYY-MM-DD as YYYYMMDD, or nothing when it is not a date of that form.
std::optional<int> ParseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
  if (!AllAsciiDigits(digits)) return std::nullopt;
  const int number = std::stoi(digits);
  if (!IsCalendarDate(number / 10000, number / 100 % 100, number % 100)) return std::nullopt;
  return number;
}

// The names an encoding goes by: GB2312 and GB18030 files of Chinese text
// hold GBK's characters (GB18030's four-byte ones excepted, which the rows
// tell as bad_encoding).
std::optional<InputEncoding> ParseEncoding(const std::string& lower) {
  if (lower == "utf-8" || lower == "utf8") return InputEncoding::Utf8;
  if (lower == "gbk" || lower == "cp936" || lower == "gb2312" || lower == "gb18030" || lower == "936") {
    return InputEncoding::Gbk;
  }
  return std::nullopt;
}

// A column or sheet: a 1-based number when all digits, else a name.
std::variant<std::size_t, std::string, std::string> NumberOrName(const std::string& name, const std::string& value,
                                                                 std::string_view what) {
  using Result = std::variant<std::size_t, std::string, std::string>;
  if (value.empty()) return Result(std::in_place_index<2>, name + " 的值不能为空");
  if (!AllAsciiDigits(value)) return Result(std::in_place_index<1>, value);
  const std::size_t digits = value.find_first_not_of('0');
  if (digits == std::string::npos || value.size() - digits > 9) {
    return Result(std::in_place_index<2>, name + " 的" + std::string(what) + "须为 1 或更大的数：" + value);
  }
  return Result(std::in_place_index<0>, static_cast<std::size_t>(std::stoul(value)));
}

}  // namespace

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      options.Files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // The switches.
    bool* const flag = argument == "-h" || argument == "--help" ? &options.Help
                       : argument == "--version"                ? &options.Version
                       : argument == "--invalid-only"           ? &options.InvalidOnly
                       : argument == "--bom"                    ? &options.ByteOrderMark
                       : argument == "--results-only"           ? &options.ResultsOnly
                       : argument == "--normalize"              ? &options.Normalize
                                                                : nullptr;
    if (flag) {
      *flag = true;
      continue;
    }
    // The options with a value.
    const std::size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    if (name == "-o") name = "--output";
    static constexpr std::string_view kWithValue[] = {"--column", "--sheet",  "--encoding",        "--delimiter",
                                                      "--format", "--output", "--output-encoding", "--today"};
    if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
      return "未知的选项 " + name;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return "选项 " + name + " 缺少值";
    }
    const std::string lower = Lower(value);
    if (name == "--column" || name == "--sheet") {
      auto parsed = NumberOrName(name, value, name == "--column" ? "列号" : "工作表序号");
      if (parsed.index() == 2) return std::get<2>(parsed);
      auto& target = name == "--column" ? options.Column : options.Sheet;
      if (parsed.index() == 0) {
        target = std::get<0>(parsed);
      } else {
        target = std::get<1>(parsed);
      }
    } else if (name == "--encoding") {
      const std::optional<InputEncoding> encoding = ParseEncoding(lower);
      if (!encoding) return "--encoding 只能是 utf-8 或 gbk（也可写作 gb2312、cp936、gb18030）：" + value;
      options.Encoding = *encoding;
    } else if (name == "--output-encoding") {
      const std::optional<InputEncoding> encoding = ParseEncoding(lower);
      if (!encoding) return "--output-encoding 只能是 utf-8 或 gbk（也可写作 gb2312、cp936、gb18030）：" + value;
      options.ResultEncoding = *encoding == InputEncoding::Gbk ? OutputEncoding::Gbk : OutputEncoding::Utf8;
    } else if (name == "--delimiter") {
      if (lower == "tab" || value == "\t" || value == "\\t") {
        options.Delimiter = '\t';
      } else if (lower == "comma" || value == ",") {
        options.Delimiter = ',';
      } else if (lower == "semicolon" || value == ";") {
        options.Delimiter = ';';
      } else {
        return "--delimiter 只能是 comma（,）、tab 或 semicolon（;）：" + value;
      }
    } else if (name == "--format") {
      if (lower == "csv") {
        options.Format = OutputFormat::Csv;
      } else if (lower == "tsv") {
        options.Format = OutputFormat::Tsv;
      } else if (lower == "jsonl") {
        options.Format = OutputFormat::Jsonl;
      } else if (lower == "xlsx") {
        options.Format = OutputFormat::Xlsx;
      } else {
        return "--format 只能是 csv、tsv、jsonl 或 xlsx：" + value;
      }
    } else if (name == "--output") {
      if (value.empty()) return "--output 的值不能为空";
      options.Output = value;
    } else {  // --today
      options.Today = ParseDate(value);
      if (!options.Today) return "--today 须为 YYYY-MM-DD 形式的日期：" + value;
    }
  }
  // What cannot go together.
  const bool text = options.Format == OutputFormat::Csv || options.Format == OutputFormat::Tsv;
  if (!text && options.ByteOrderMark) return "--bom 只用于 csv 和 tsv 格式的输出";
  if (!text && options.ResultEncoding == OutputEncoding::Gbk) {
    return "--output-encoding gbk 只用于 csv 和 tsv 格式的输出；jsonl 和 xlsx 总是 UTF-8";
  }
  if (options.ByteOrderMark && options.ResultEncoding == OutputEncoding::Gbk) {
    return "--bom 是 UTF-8 的标记，不能与 --output-encoding gbk 同用";
  }
  return options;
}

}  // namespace quenlay::checker
