#include "region/country_names.h"

#include <array>
#include <cstddef>

#include "region/digits.h"
#include "region/embedded_tables.h"

namespace quenlay {

namespace {

// Every code from 000 to 999 with its name, read once from the compiled-in
// list of "NNN<TAB>name" lines; a line of any other form names nothing.
using NameIndex = std::array<std::string_view, 1000>;

NameIndex ReadIndex() {
  NameIndex index{};
  const std::string_view text = embedded::CountryNamesText();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() < 5 || line[3] != '\t' || !AllDigits(line.substr(0, 3))) continue;
    const std::size_t code = static_cast<std::size_t>(DigitsValue(line.substr(0, 3)).value_or(0));
    index[code] = line.substr(4);
  }
  return index;
}

}  // namespace

std::string_view CountryName(std::string_view code) {
  static const NameIndex index = ReadIndex();
  if (code.size() != 3 || !AllDigits(code)) return {};
  return index[static_cast<std::size_t>(DigitsValue(code).value_or(0))];
}

}  // namespace quenlay
