#include "checker/row_fields.h"

#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

#include "checker/result_words.h"
#include "region/gbk_text.h"

namespace quenlay::checker {

namespace {

namespace texts = checker_texts;

// What a check field takes a value from.
struct RowParts {
  const RowOrigin& Origin;
  const CheckedRow& Row;
  std::string_view Line;  // the line number's digits
  FieldWords Words;
  std::string& Scratch;  // for a value made for this row
};

enum class Presence : unsigned char { Always, SeveralFiles, Normalizing };

struct CheckField {
  std::string_view Key;  // its name for programs; checker/result_words.h has its name for people
  Presence When;
  FieldValue (*Value)(const RowParts&);
};

FieldValue Plain(std::string_view text) { return {text, ValueKind::Plain}; }

// The region's names: plain text, as names are, unless a name holds a byte
// some format escapes.
template <std::string RegionText::*Name>
FieldValue RegionName(const RowParts& p) {
  if (!p.Row.Region) return {};
  return {p.Row.Region->*Name, p.Row.Region->Plain ? ValueKind::Plain : ValueKind::Text};
}

// Where the county's name came from: "2006", "1999" or "history:FIRST-LAST";
// for people, "历史 FIRST-LAST".
FieldValue CountySource(const RowParts& p) {
  const FieldValue value = RegionName<&RegionText::CountySource>(p);
  if (p.Words == FieldWords::Program || !value.Text.starts_with(texts::kHistoryKey)) return value;
  p.Scratch.assign(texts::kHistoryWords).append(value.Text.substr(texts::kHistoryKey.size()));
  return {p.Scratch, value.Kind};
}

// The check fields, in the order they are written. The status, number,
// check character, kind, sex and date are made of letters, digits, "-" and
// Chinese words: plain in every format.
constexpr CheckField kCheckFields[] = {
    {"file", Presence::SeveralFiles,
     [](const RowParts& p) {
       return FieldValue{p.Origin.File, ValueKind::FromInput};
     }},
    {"line", Presence::Always,
     [](const RowParts& p) {
       return FieldValue{p.Line, ValueKind::Number};
     }},
    {"input", Presence::Always,
     [](const RowParts& p) {
       return FieldValue{p.Row.Input, p.Row.PlainInput ? ValueKind::Plain : ValueKind::FromInput};
     }},
    {"status", Presence::Always,
     [](const RowParts& p) {
       return Plain(p.Words == FieldWords::Program ? StatusName(p.Row.Status)
                                                   : texts::kStatusWords[static_cast<std::size_t>(p.Row.Status)]);
     }},
    {"message", Presence::Always,
     [](const RowParts& p) {
       return FieldValue{p.Row.Message, p.Row.PlainMessage ? ValueKind::Plain : ValueKind::Text};
     }},
    {"hint", Presence::Always,
     [](const RowParts& p) {
       return FieldValue{p.Row.Hint, ValueKind::Text};
     }},
    {"normalized", Presence::Normalizing,
     [](const RowParts& p) {
       return FieldValue{p.Row.Normalized, ValueKind::Text};
     }},
    {"number18", Presence::Always, [](const RowParts& p) { return Plain(p.Row.Number18); }},
    {"check", Presence::Always,
     [](const RowParts& p) { return Plain(p.Row.Check ? std::string_view(&p.Row.Check, 1) : std::string_view()); }},
    {"kind", Presence::Always,
     [](const RowParts& p) {
       if (p.Row.Number18.empty()) return FieldValue{};
       return Plain(p.Words == FieldWords::Program ? texts::KindKey(p.Row.Kind) : texts::KindWords(p.Row.Kind));
     }},
    {"nationality", Presence::Always,
     [](const RowParts& p) {
       return FieldValue{p.Row.Nationality, ValueKind::Text};
     }},
    {"province", Presence::Always, RegionName<&RegionText::Province>},
    {"city", Presence::Always, RegionName<&RegionText::City>},
    {"county", Presence::Always, RegionName<&RegionText::County>},
    {"county_source", Presence::Always, CountySource},
    {"sex", Presence::Always, [](const RowParts& p) { return Plain(p.Row.Sex); }},
    {"birth_date", Presence::Always, [](const RowParts& p) { return Plain(p.Row.BirthDate); }},
    {"date_valid", Presence::Always,
     [](const RowParts& p) {
       if (!p.Row.DateValid) return FieldValue{{}, ValueKind::Truth};
       if (p.Words == FieldWords::People) return Plain(*p.Row.DateValid ? texts::kTrueWords : texts::kFalseWords);
       return FieldValue{*p.Row.DateValid ? "true" : "false", ValueKind::Truth};
     }},
};

static_assert(std::size(kCheckFields) <= 32, "RowFields::present_ has a bit for each check field");

// Every check field has its words for people.
constexpr bool EveryFieldHasWords() {
  for (const CheckField& field : kCheckFields) {
    if (texts::FieldWords(field.Key) == field.Key) return false;
  }
  return true;
}
static_assert(EveryFieldHasWords(), "a check field without its name for people in checker/result_words.h");

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

RowFields::RowFields(RowLayout layout, FieldWords words) : words_(words), inputColumns_(layout.InputColumns.size()) {
  const auto name = [words](std::size_t field) {
    return words == FieldWords::Program ? kCheckFields[field].Key : texts::FieldWords(kCheckFields[field].Key);
  };
  const std::string_view clashPrefix = words == FieldWords::Program ? texts::kClashPrefix : texts::kClashPrefixWords;
  for (std::size_t i = 0; i < std::size(kCheckFields); ++i) {
    const Presence when = kCheckFields[i].When;
    if ((when == Presence::SeveralFiles && !layout.FileField) ||
        (when == Presence::Normalizing && !layout.NormalizedField)) {
      continue;
    }
    checkFields_.push_back(i);
    present_ |= std::uint32_t{1} << i;
  }
  // The prefix of the check fields: none, or as many times "quenlay_" as it
  // takes for no name of the input's columns to be one of theirs.
  const auto clashes = [&](const std::string& prefix) {
    for (const std::string& column : layout.InputColumns) {
      for (const std::size_t field : checkFields_) {
        if (SameName(TrimText(column), prefix + std::string(name(field)))) return true;
      }
    }
    return false;
  };
  std::string prefix;
  while (clashes(prefix)) prefix += clashPrefix;
  names_ = std::move(layout.InputColumns);
  for (const std::size_t field : checkFields_) {
    names_.push_back(prefix + std::string(name(field)));
    numbers_.push_back(kCheckFields[field].Key == "line");
  }
  numbers_.insert(numbers_.begin(), inputColumns_, false);
  values_.resize(names_.size());
}

const std::vector<FieldValue>& RowFields::Values(const RowOrigin& origin, const CheckedRow& row) {
  const std::vector<std::string>* columns = origin.Columns;
  for (std::size_t i = 0; i < inputColumns_; ++i) {
    values_[i] = {columns && i < columns->size() ? std::string_view((*columns)[i]) : std::string_view(),
                  ValueKind::FromInput};
  }
  const char* lineEnd = std::to_chars(line_, line_ + sizeof line_, origin.Line).ptr;
  const RowParts parts{origin, row, std::string_view(line_, static_cast<std::size_t>(lineEnd - line_)), words_,
                       scratch_};
  // Each field of the table called by its place, known when compiling, so
  // that its value is made in line rather than through a pointer: a row has
  // some twenty of them, and a list a million rows.
  FieldValue* value = values_.data() + inputColumns_;
  [&]<std::size_t... Field>(std::index_sequence<Field...>) {
    ((kCheckFields[Field].When == Presence::Always || present_ >> Field & 1
          ? void(*value++ = kCheckFields[Field].Value(parts))
          : void()),
     ...);
  }
  (std::make_index_sequence<std::size(kCheckFields)>());
  return values_;
}

}  // namespace quenlay::checker
