// The command line of quenlay-check: one list of its options
// (checker/option_texts.h), from which both the parser and --help are made.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checker/result.h"
#include "checker/row_check.h"
#include "checker/row_writer.h"

namespace quenlay::checker {

enum class OutputEncoding { Utf8, Gbk };

struct Options {
  std::vector<std::string> Files;  // "-" for standard input; none: standard input
  // CSV input: the column's 1-based number or its header name. Without it,
  // one number a line.
  std::optional<std::variant<std::size_t, std::string>> Column;
  // Workbook input: the sheet's 1-based number or its name; the first
  // without it.
  std::optional<std::variant<std::size_t, std::string>> Sheet;
  // CSV and workbook input: the header's row number; without it, the first
  // of the first rows that holds the column.
  std::optional<std::uint64_t> HeaderRow;
  InputEncoding Encoding = InputEncoding::Utf8;
  std::string EncodingName;       // --encoding's value as typed; empty without it
  std::optional<char> Delimiter;  // CSV input; a comma (a tab for UTF-16 text) without it
  OutputFormat Format = OutputFormat::Csv;
  std::optional<std::string> Output;                     // a file for the rows; standard output without it
  OutputEncoding ResultEncoding = OutputEncoding::Utf8;  // CSV and TSV; JSON Lines and workbooks are always UTF-8
  bool ByteOrderMark = false;                            // a UTF-8 byte-order mark first in CSV and TSV
  bool ResultsOnly = false;                              // no input columns before the check fields
  bool Normalize = false;                                // spreadsheet damage that can be undone is undone first
  bool InvalidOnly = false;
  std::optional<int> Today;  // YYYYMMDD
  bool Help = false;
  bool Version = false;
};

// The options there are.
enum class OptionId {
  Column,
  HeaderRow,
  Sheet,
  Encoding,
  Delimiter,
  Format,
  Output,
  ByteOrderMark,
  OutputEncoding,
  ResultsOnly,
  Normalize,
  InvalidOnly,
  Today,
  Help,
  Version,
};

// Where --help lists an option.
enum class OptionGroup { Input, Output };

// One option: its names, the name of its value (empty for a switch) and its
// lines in --help.
struct OptionInfo {
  OptionId Id;
  OptionGroup Group;
  std::string_view Name;       // "--column"
  std::string_view ShortName;  // "-o", or empty
  std::string_view ValueName;  // "N|名称", or empty for a switch
  std::string_view Help;       // its lines in --help, without their indent
};

// Every option, in the order --help lists them.
std::span<const OptionInfo> OptionList();

// The options, or the words of a usage error (in Chinese, without the
// program name). Options may come as "--name value" or "--name=value"; "--"
// ends them; "-" is standard input.
Result<Options> ParseOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string HelpText();

}  // namespace quenlay::checker
