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
    if (argument == "-h" || argument == "--help") {
      options.Help = true;
      continue;
    }
    if (argument == "--version") {
      options.Version = true;
      continue;
    }
    if (argument == "--invalid-only") {
      options.InvalidOnly = true;
      continue;
    }
    // The options with a value.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name != "--column" && name != "--encoding" && name != "--format" && name != "--today") {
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
    if (name == "--column") {
      if (value.empty()) return "--column 的值不能为空";
      if (AllAsciiDigits(value)) {
        const std::size_t digits = value.find_first_not_of('0');
        if (digits == std::string::npos || value.size() - digits > 9)
          return "--column 的列号须为 1 或更大的数：" + value;
        options.Column = static_cast<std::size_t>(std::stoul(value));
      } else {
        options.Column = value;
      }
    } else if (name == "--encoding") {
      const std::string encoding = Lower(value);
      if (encoding == "utf-8" || encoding == "utf8") {
        options.Encoding = InputEncoding::Utf8;
      } else if (encoding == "gbk" || encoding == "cp936") {
        options.Encoding = InputEncoding::Gbk;
      } else {
        return "--encoding 只能是 utf-8 或 gbk：" + value;
      }
    } else if (name == "--format") {
      const std::string format = Lower(value);
      if (format == "csv") {
        options.Format = OutputFormat::Csv;
      } else if (format == "tsv") {
        options.Format = OutputFormat::Tsv;
      } else if (format == "jsonl") {
        options.Format = OutputFormat::Jsonl;
      } else {
        return "--format 只能是 csv、tsv 或 jsonl：" + value;
      }
    } else {  // --today
      options.Today = ParseDate(value);
      if (!options.Today) return "--today 须为 YYYY-MM-DD 形式的日期：" + value;
    }
  }
  return options;
}

}  // namespace quenlay::checker
