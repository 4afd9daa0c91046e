#include "checker/workbook/number_formats.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "checker/workbook/limits.h"
#include "checker/workbook/xml_reader.h"
#include "checker/workbook_texts.h"
#include "region/digits.h"

namespace quenlay::checker {

namespace texts = checker_texts;
namespace limits = workbook_limits;

namespace {

// xl/styles.xml: the number formats (<numFmts>) come before the cell
// formats (<cellXfs>) that use them; the cell style formats
// (<cellStyleXfs>) are not the cells' and do not count.
class StylesHandler : public XmlHandler {
 public:
  void Start(XmlReader& xml, std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      if (++numberFormats_ > limits::kMaxNumberFormats) {
        return xml.Abort(texts::TooManyNumberFormats(xml.PartName(), limits::kMaxNumberFormats));
      }
      const char* id = Attribute(attributes, "numFmtId");
      const char* code = Attribute(attributes, "formatCode");
      const std::optional<std::uint32_t> number = id ? DigitsValue(id) : std::nullopt;
      if (number && code) customDates_[*number] = IsDateFormat(code);
    } else if (name == "cellXfs") {
      inCellFormats_ = true;
    } else if (name == "xf" && inCellFormats_) {
      if (dateStyles.size() >= limits::kMaxCellFormats) {
        return xml.Abort(texts::TooManyCellFormats(xml.PartName(), limits::kMaxCellFormats));
      }
      const char* id = Attribute(attributes, "numFmtId");
      const std::optional<std::uint32_t> number = id ? DigitsValue(id) : std::optional<std::uint32_t>(0);
      bool date = false;
      if (number) {
        const auto custom = customDates_.find(*number);
        date = custom != customDates_.end() ? custom->second : IsBuiltInDateFormat(*number);
      }
      dateStyles.push_back(date);
    }
  }
  void End(XmlReader&, std::string_view name) override {
    if (name == "cellXfs") inCellFormats_ = false;
  }

  std::vector<bool> dateStyles;

 private:
  std::map<std::uint32_t, bool> customDates_;
  std::size_t numberFormats_ = 0;
  bool inCellFormats_ = false;
};

}  // namespace

bool IsDateFormat(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {
        const std::size_t close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':
      case '_':
      case '*': ++i; break;  // the next character is shown, padded or repeated as it is
      case '[': {
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
        i = close;
        break;
      }
      default:
        switch (c | 0x20) {
          case 'y':
          case 'm':
          case 'd':
          case 'h':
          case 's': return true;
        }
    }
  }
  return false;
}

bool IsBuiltInDateFormat(std::uint32_t id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

Result<std::vector<bool>> ReadDateStyles(ZipArchive& zip, const std::string& part) {
  StylesHandler styles;
  const Result<bool> read = ReadPart(zip, part, styles);
  if (!read) return Failure{read.Error()};
  return std::move(styles.dateStyles);
}

std::string DateText(std::string_view serial, bool dates1904) {
  double value = 0;
  const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value);
  if (error != std::errc() || end != serial.data() + serial.size() || !(value >= 0) || value >= 2958466) {
    return std::string(serial);  // an ISO date already, or no date a spreadsheet shows
  }
  using namespace std::chrono;
  int day = static_cast<int>(value);
  long seconds = std::lround((value - day) * 86400);
  if (seconds == 86400) ++day, seconds = 0;
  std::string text;
  if (!dates1904 && day == 60) {
    text = "1900-02-29";  // the day the 1900 system counts that never was
  } else {
    // 1900 system: day 1 is 1900-01-01, and every day from 61 on is one
    // later than it should be, after the 29th of February above.
    const sys_days origin = dates1904 ? sys_days{1904y / January / 1} : sys_days{1899y / December / 31};
    const year_month_day date{origin + days{day - (!dates1904 && day > 60 ? 1 : 0)}};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    text = buffer;
  }
  if (seconds > 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += buffer;
  }
  return text;
}

}  // namespace quenlay::checker
