#include "checker/options.h"

#include <algorithm>
#include <cctype>

#include "checker/option_texts.h"
#include "idnumber/birth_date.h"
#include "region/digits.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace texts = checker_texts;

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
  const std::optional<std::uint32_t> number = DigitsValue(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2));
  if (!number) return std::nullopt;
  const int date = static_cast<int>(*number);
  if (!IsCalendarDate(date / 10000, date / 100 % 100, date % 100)) return std::nullopt;
  return date;
}

// The names an encoding goes by: GBK holds every character of GB2312, and
// code page 936 is GBK.
std::optional<InputEncoding> ParseEncoding(const std::string& lower) {
  if (lower == "utf-8" || lower == "utf8") return InputEncoding::Utf8;
  if (lower == "gbk" || lower == "cp936" || lower == "gb2312" || lower == "936") return InputEncoding::Gbk;
  if (lower == "gb18030") return InputEncoding::Gb18030;
  return std::nullopt;
}

// The output formats by their names, which are also the extensions of their files.
constexpr std::pair<std::string_view, OutputFormat> kFormats[] = {{"csv", OutputFormat::Csv},
                                                                  {"tsv", OutputFormat::Tsv},
                                                                  {"jsonl", OutputFormat::Jsonl},
                                                                  {"xlsx", OutputFormat::Xlsx}};

// A column or sheet: a 1-based number when all digits, else a name.
Result<std::variant<std::size_t, std::string>> NumberOrName(const std::string& value,
                                                            std::string (*notANumber)(std::string_view)) {
  if (!AllAsciiDigits(value)) return std::variant<std::size_t, std::string>(value);
  const std::size_t digits = value.find_first_not_of('0');
  const std::optional<std::uint32_t> number =
      digits == std::string::npos ? std::nullopt : DigitsValue(std::string_view(value).substr(digits));
  if (!number) return Failure{notANumber(value)};
  return std::variant<std::size_t, std::string>(std::size_t{*number});
}

// Takes the value of option `info` into `options`.
Result<> TakeValue(const OptionInfo& info, const std::string& value, Options& options) {
  if (value.empty() && (info.Id == OptionId::Column || info.Id == OptionId::Sheet || info.Id == OptionId::Output ||
                        info.Id == OptionId::HeaderRow)) {
    return Failure{texts::EmptyValue(info.Name)};
  }
  const std::string lower = Lower(value);
  switch (info.Id) {
    case OptionId::Column:
    case OptionId::Sheet: {
      const bool column = info.Id == OptionId::Column;
      auto parsed = NumberOrName(value, column ? texts::NotAColumnNumber : texts::NotASheetNumber);
      if (!parsed) return Failure{parsed.Error()};
      (column ? options.Column : options.Sheet) = std::move(*parsed);
      return {};
    }
    case OptionId::HeaderRow: {
      auto parsed = NumberOrName(value, texts::NotAHeaderRow);
      if (!parsed) return Failure{parsed.Error()};
      if (!std::holds_alternative<std::size_t>(*parsed)) return Failure{texts::NotAHeaderRow(value)};
      options.HeaderRow = std::get<std::size_t>(*parsed);
      return {};
    }
    case OptionId::Encoding: {
      const std::optional<InputEncoding> encoding = ParseEncoding(lower);
      if (!encoding) return Failure{texts::BadEncoding(value)};
      options.Encoding = *encoding;
      options.EncodingName = value;
      return {};
    }
    case OptionId::OutputEncoding: {
      // GBK text is GB18030 text too: asked for GB18030, results are GBK.
      const std::optional<InputEncoding> encoding = ParseEncoding(lower);
      if (!encoding) return Failure{texts::BadOutputEncoding(value)};
      options.ResultEncoding = *encoding == InputEncoding::Utf8 ? OutputEncoding::Utf8 : OutputEncoding::Gbk;
      return {};
    }
    case OptionId::Delimiter:
      if (lower == "tab" || value == "\t" || value == "\\t") {
        options.Delimiter = '\t';
      } else if (lower == "comma" || value == ",") {
        options.Delimiter = ',';
      } else if (lower == "semicolon" || value == ";") {
        options.Delimiter = ';';
      } else {
        return Failure{texts::BadDelimiter(value)};
      }
      return {};
    case OptionId::Format: {
      for (const auto& [name, format] : kFormats) {
        if (lower == name) {
          options.Format = format;
          return {};
        }
      }
      return Failure{texts::BadFormat(value)};
    }
    case OptionId::Output: options.Output = value; return {};
    case OptionId::Today:
      options.Today = ParseDate(value);
      if (!options.Today) return Failure{texts::BadToday(value)};
      return {};
    default: return {};
  }
}

// Sets the switch `id`.
void SetSwitch(OptionId id, Options& options) {
  switch (id) {
    case OptionId::ByteOrderMark: options.ByteOrderMark = true; break;
    case OptionId::ResultsOnly: options.ResultsOnly = true; break;
    case OptionId::Normalize: options.Normalize = true; break;
    case OptionId::InvalidOnly: options.InvalidOnly = true; break;
    case OptionId::Help: options.Help = true; break;
    case OptionId::Version: options.Version = true; break;
    default: break;
  }
}

// The format an output file's extension names, if it names one.
std::optional<OutputFormat> FormatOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos) return std::nullopt;
  const std::string extension = Lower(name.substr(dot + 1));
  for (const auto& [formatName, format] : kFormats) {
    if (extension == formatName) return format;
  }
  return std::nullopt;
}

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& info : OptionList()) {
    if (name == info.Name || (!info.ShortName.empty() && name == info.ShortName)) return &info;
  }
  return nullptr;
}

// Columns a text takes on a terminal: two for a Chinese character (three
// bytes in UTF-8), one for an ASCII character.
std::size_t ColumnsOf(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const utf8::Step step = utf8::Next(text, at);
    columns += step.codePoint < 0x80 ? 1 : 2;
    at += step.length;
  }
  return columns;
}

// An option's lines in --help: its names, then its help from the 23rd
// column on (on a line of its own when the names reach that far).
void AppendOptionHelp(const OptionInfo& info, std::string& help) {
  constexpr std::size_t kHelpColumn = 22;
  std::string names = "  ";
  if (!info.ShortName.empty()) names.append(info.ShortName).append(", ");
  names.append(info.Name);
  if (!info.ValueName.empty()) names.append(" ").append(info.ValueName);
  help += names;
  const std::size_t columns = ColumnsOf(names);
  if (columns + 2 > kHelpColumn) {
    help.append("\n").append(kHelpColumn, ' ');
  } else {
    help.append(kHelpColumn - columns, ' ');
  }
  std::string_view text = info.Help;
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    help.append(text.substr(0, end)).append("\n").append(kHelpColumn, ' ');
  }
  help.append(text).append("\n");
}

}  // namespace

std::span<const OptionInfo> OptionList() { return texts::kOptionList; }

std::string HelpText() {
  std::string help(texts::kHelpIntro);
  for (const OptionGroup group : {OptionGroup::Input, OptionGroup::Output}) {
    if (group == OptionGroup::Output) help.append("\n");
    help.append(group == OptionGroup::Input ? texts::kHelpInputOptions : texts::kHelpOutputOptions).append("\n");
    for (const OptionInfo& info : OptionList()) {
      if (info.Group == group) AppendOptionHelp(info, help);
    }
  }
  help.append("\n").append(texts::kHelpOutro);
  return help;
}

Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  bool optionsEnded = false;
  std::optional<std::string> formatGiven;  // --format's value, when given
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
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionInfo* info = FindOption(name);
    if (!info) return Failure{texts::UnknownOption(name)};
    if (info->ValueName.empty()) {
      if (equals != std::string::npos) return Failure{texts::UnknownOption(name)};
      SetSwitch(info->Id, options);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return Failure{texts::MissingValue(info->Name)};
    }
    if (Result<> taken = TakeValue(*info, value, options); !taken) return Failure{taken.Error()};
    if (info->Id == OptionId::Format) formatGiven = value;
  }
  // The format of an output file follows its extension, and no --format may
  // contradict it: a spreadsheet program cannot open CSV text saved as .xlsx.
  if (options.Output) {
    if (const std::optional<OutputFormat> implied = FormatOfName(*options.Output)) {
      if (!formatGiven) {
        options.Format = *implied;
      } else if (options.Format != *implied) {
        return Failure{texts::FormatContradictsName(*formatGiven, *options.Output)};
      }
    }
  }
  // What cannot go together.
  const bool text = options.Format == OutputFormat::Csv || options.Format == OutputFormat::Tsv;
  if (!text && options.ByteOrderMark) return Failure{std::string(texts::kBomOnlyForText)};
  if (!text && options.ResultEncoding == OutputEncoding::Gbk) return Failure{std::string(texts::kGbkOnlyForText)};
  if (options.ByteOrderMark && options.ResultEncoding == OutputEncoding::Gbk) {
    return Failure{std::string(texts::kBomNotWithGbk)};
  }
  return options;
}

}  // namespace quenlay::checker
