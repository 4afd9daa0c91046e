// The command line of quenlay-check.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "checker/row_check.h"
#include "checker/row_writer.h"

namespace quenlay::checker {

struct Options {
  std::vector<std::string> Files;  // "-" for standard input; none: standard input
  // CSV input: the column's 1-based number or its header name. Without it,
  // one number a line.
  std::optional<std::variant<std::size_t, std::string>> Column;
  InputEncoding Encoding = InputEncoding::Utf8;
  OutputFormat Format = OutputFormat::Csv;
  bool InvalidOnly = false;
  std::optional<int> Today;  // YYYYMMDD
  bool Help = false;
  bool Version = false;
};

// The options, or the message of a usage error (in Chinese, without the
// program name). Options may come as "--name value" or "--name=value"; "--"
// ends them; "-" is standard input.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments);

}  // namespace quenlay::checker
