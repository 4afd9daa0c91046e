#include "checker/row_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "checker/checker_texts.h"
#include "checker/damage_texts.h"
#include "idnumber/entry_damage.h"
#include "idnumber/id_query.h"
#include "messages/messages.h"
#include "region/digits.h"

namespace quenlay::checker {

namespace {

void SetMessage(CheckedRow& row, std::string_view message) {
  row.Message = message;
  row.PlainMessage = IsPlainText(message);
}

std::chrono::year_month_day DateOfNumber(int yyyymmdd) {
  return {std::chrono::year{yyyymmdd / 10000}, std::chrono::month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
          std::chrono::day{static_cast<unsigned>(yyyymmdd % 100)}};
}

}  // namespace

bool IsPastOrTodayDate(std::string_view digits, int today) {
  return CheckBirthDate(digits, DateOfNumber(today)) == BirthDateProblem::None;
}

bool IsPlainText(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ',' || c == '"' || c == '\\') return false;
  }
  return true;
}

// ------------------------------------------------------------ names per code

namespace {

// Which levels of a code the history names: bit 0 province, 1 city, 2
// county. The same for every birth year: whether the lists name a level,
// and whether the history contradicts them, does not depend on it.
unsigned char HistoryLevels(const RegionNames& names) {
  return (names.ProvinceSource.List == NameList::History ? 1 : 0) |
         (names.CitySource.List == NameList::History ? 2 : 0) | (names.CountySource.List == NameList::History ? 4 : 0);
}

// Fibonacci hashing: the top bits of the code times 2^32 / phi.
std::size_t PlaceOf(std::uint32_t code, int bits) { return (code * 2654435761u) >> (32 - bits); }

}  // namespace

void RegionNameCache::FreeSlots::operator()(Slot* slots) const { std::free(slots); }

RegionNameCache::RegionNameCache(const RegionTables& tables)
    : tables_(tables), slots_(static_cast<Slot*>(std::calloc(kSlots, sizeof(Slot)))) {
  static_assert(static_cast<int>(Kind::Free) == 0);
  if (!slots_) throw std::bad_alloc();
  texts_.reserve(kMaxCodes);
  years_.reserve(kMaxCodes * kYears);  // address space only: pages are touched as codes come
}

RegionText RegionNameCache::Text(const RegionNames& names) const {
  RegionText text;
  AppendUtf8FromGbk(names.Province, text.Province);
  AppendUtf8FromGbk(names.City, text.City);
  AppendUtf8FromGbk(names.County, text.County);
  if (!names.County.empty()) text.CountySource = NameSourceText(names.CountySource);
  text.Plain = IsPlainText(text.Province) && IsPlainText(text.City) && IsPlainText(text.County) &&
               IsPlainText(text.CountySource);
  return text;
}

const RegionText& RegionNameCache::Names(std::string_view code, int birthYear) {
  const std::uint32_t number = DigitsValue(code.substr(0, 6)).value_or(0);  // six digits, from ReadIdNumber
  std::size_t place = PlaceOf(number, kSlotBits);
  for (;; place = (place + 1) % kSlots) {
    const Slot& slot = slots_[place];
    if (slot.How == Kind::Free) return Add(place, number, code, birthYear);
    if (slot.Code != number) continue;
    switch (slot.How) {
      case Kind::Single: return texts_[slot.Texts];
      case Kind::ByYear: {
        constexpr int kLastYear = kFirstYear + static_cast<int>(kYears) - 1;
        const int year = slot.Nearest ? std::clamp(birthYear, kFirstYear, kLastYear) : birthYear;
        if (year < kFirstYear || year > kLastYear) return Uncached(code, birthYear);
        return texts_[slot.Texts + years_[slot.Years + static_cast<std::size_t>(year - kFirstYear)]];
      }
      case Kind::Free:
      case Kind::Uncached: break;
    }
    return Uncached(code, birthYear);
  }
}

const RegionText& RegionNameCache::Add(std::size_t place, std::uint32_t code, std::string_view digits, int birthYear) {
  if (codes_ == kMaxCodes || texts_.size() + kMaxVariants > 4 * kMaxCodes) {  // full: start afresh
    std::memset(static_cast<void*>(slots_.get()), 0, kSlots * sizeof(Slot));
    codes_ = 0;
    texts_.clear();
    years_.clear();
    return Names(digits, birthYear);
  }
  ++codes_;
  Slot& slot = slots_[place];
  slot = {code, static_cast<std::uint32_t>(texts_.size()), 0, Kind::Single, false};
  const RegionNames names = ResolveIdRegion(tables_, digits, birthYear);
  const unsigned char levels = HistoryLevels(names);
  if (levels == 0) {
    texts_.push_back(Text(names));
    return texts_.back();
  }
  PickYears(slot, digits, levels);
  return Names(digits, birthYear);
}

// The names of each stretch of years between two changes of the spans, and
// the table of which each year of the table takes.
void RegionNameCache::PickYears(Slot& slot, std::string_view code, unsigned char levels) {
  constexpr int kEndYear = kFirstYear + static_cast<int>(kYears);
  const std::vector<int> changes = HistorySpanChangeYears(tables_, code);
  const auto inTable = [](int year) { return year > kFirstYear && year < kEndYear; };
  if (static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(), inTable)) >= kMaxVariants) {
    slot.How = Kind::Uncached;
    return;
  }
  slot.How = Kind::ByYear;
  slot.Nearest = std::all_of(changes.begin(), changes.end(), inTable);
  slot.Years = static_cast<std::uint32_t>(years_.size());
  years_.resize(years_.size() + kYears);
  IdHistorySpans picked[kMaxVariants];
  std::size_t count = 0;
  std::size_t current = 0;
  auto next = changes.begin();
  for (int year = kFirstYear; year < kEndYear; ++year) {
    bool changed = year == kFirstYear;
    for (; next != changes.end() && *next <= year; ++next) changed = true;
    if (changed) {
      IdHistorySpans spans = HistorySpansForBirthYear(tables_, code, year);
      if (!(levels & 1)) spans.Province = nullptr;
      if (!(levels & 2)) spans.City = nullptr;
      if (!(levels & 4)) spans.County = nullptr;
      current = 0;
      while (current < count && !(picked[current] == spans)) ++current;
      if (current == count) {
        picked[count++] = spans;
        texts_.push_back(Text(ResolveIdRegion(tables_, code, year)));
      }
    }
    years_[slot.Years + static_cast<std::size_t>(year - kFirstYear)] = static_cast<unsigned char>(current);
  }
}

const RegionText& RegionNameCache::Uncached(std::string_view code, int birthYear) {
  uncached_ = Text(ResolveIdRegion(tables_, code, birthYear));
  return uncached_;
}

// ------------------------------------------------------------------ one row

RowChecker::RowChecker(const RegionTables& tables, InputEncoding encoding, int today, bool normalize,
                       std::string_view encodingName)
    : tables_(tables), encoding_(encoding), normalize_(normalize), today_(DateOfNumber(today)), names_(tables) {
  notText_[static_cast<int>(InputEncoding::Utf8)] = checker_texts::kNotUtf8;
  notUtf16_ = checker_texts::NotText("UTF-16");
  for (InputEncoding other : {InputEncoding::Gbk, InputEncoding::Gb18030}) {
    notText_[static_cast<int>(other)] =
        checker_texts::NotText(checker_texts::EncodingLabel(other, other == encoding ? encodingName : ""));
  }
  for (char check : std::string_view("0123456789X")) {
    questions_.push_back(messages::WrongCheckQuestion(check));
    plainQuestions_.push_back(IsPlainText(questions_.back()));
  }
}

// A cell a workbook stores as a number, a date or a formula: what it holds is
// no longer what was typed, so the window's rules do not read it.
const CheckedRow& RowChecker::CheckStored(std::string_view utf8, StoredAs stored) {
  CheckedRow& row = row_;
  row.input_.clear();
  AppendRepairedUtf8(utf8, row.input_);
  row.Input = row.input_;
  switch (stored) {
    case StoredAs::Number:
      row.Status = RowStatus::StoredAsNumber;
      SetMessage(row, checker_texts::kStoredAsNumber);
      // Fifteen digits fit in a number whole: the old number is still there.
      if (utf8.size() == 15 && AllDigits(utf8)) row.Hint = checker_texts::kHintFifteenDigitsStoredAsNumber;
      break;
    case StoredAs::Date:
      row.Status = RowStatus::StoredAsDate;
      SetMessage(row, checker_texts::kStoredAsDate);
      break;
    case StoredAs::Formula:
    case StoredAs::Text:  // not met: text is read by the rules
      row.Status = RowStatus::Formula;
      SetMessage(row, checker_texts::kStoredAsFormula);
      break;
  }
  return row;
}

// The hint of a row the window's rules turned down, from the text they read.
void RowChecker::SetHint(std::string_view gbk) {
  if (LooksLikeOldForeignCard(gbk)) {
    row_.Hint = checker_texts::kHintOldForeignCard;
    return;
  }
  const EntryDamage damage = DiagnoseEntry(gbk);
  if (damage == EntryDamage::None) return;
  row_.hint_ = checker_texts::DamageHints(damage);
  row_.Hint = row_.hint_;
}

// Why a birth date is not valid, when nothing else is said of the row:
// the day it names does not exist, or is after the day of the check.
void RowChecker::SetDateHint(BirthDateProblem problem, std::string_view digits) {
  if (!row_.Hint.empty()) return;
  const std::uint32_t year = *DigitsValue(digits.substr(0, 4));
  const std::uint32_t month = *DigitsValue(digits.substr(4, 2));
  const std::uint32_t day = *DigitsValue(digits.substr(6, 2));
  if (problem == BirthDateProblem::AfterToday) {
    row_.hint_ = checker_texts::DateAfterToday(static_cast<int>(today_.year()), static_cast<unsigned>(today_.month()),
                                               static_cast<unsigned>(today_.day()));
  } else if (year == 0) {
    row_.hint_ = checker_texts::kNoYearZero;
  } else if (month < 1 || month > 12) {
    row_.hint_ = checker_texts::NoSuchMonth(month);
  } else {
    row_.hint_ = checker_texts::NoSuchDay(month, day);
  }
  row_.Hint = row_.hint_;
}

// The names the ID page shows for a permit or a foreigner's card: the
// permit's region, or the province that accepted the application and the
// holder's nationality where the city's name would stand.
const RegionText& RowChecker::KindNames(const IdNumber& id) {
  const IdQueryResult result = QueryIdNumber(id, tables_);
  kindNames_ = RegionText();
  AppendUtf8FromGbk(result.Region.Province, kindNames_.Province);
  row_.nationality_.clear();
  AppendUtf8FromGbk(result.Nationality.Name, row_.nationality_);
  row_.Nationality = row_.nationality_;
  if (result.Kind == IdKind::ForeignPermanent) kindNames_.City = checker_texts::Nationality(row_.nationality_);
  kindNames_.Plain = IsPlainText(kindNames_.Province) && IsPlainText(kindNames_.City);
  return kindNames_;
}

// Four bytes of GB18030 are lead byte, digit, lead byte, digit. No GBK pair
// has a digit as its second byte.
bool HasGb18030FourByteCharacter(std::string_view gbk) {
  const auto lead = [](char c) {
    return static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE;
  };
  for (std::size_t i = 0; i + 3 < gbk.size(); ++i) {
    if (static_cast<unsigned char>(gbk[i]) < 0x80) continue;
    if (lead(gbk[i]) && IsDigit(gbk[i + 1]) && lead(gbk[i + 2]) && IsDigit(gbk[i + 3])) return true;
    ++i;  // a pair: its second byte is no lead byte
  }
  return false;
}

const CheckedRow& RowChecker::Check(std::string_view text, std::uint64_t length, StoredAs stored) {
  CheckedRow& row = row_;
  row.PlainInput = false;
  row.Hint = {};
  row.Normalized = {};
  row.Number18 = {};
  row.Check = 0;
  row.Kind = IdKind::Resident;
  row.Nationality = {};
  row.Region = nullptr;
  row.Sex = {};
  row.BirthDate = {};
  row.DateValid.reset();
  if (stored != StoredAs::Text) return CheckStored(text, stored);

  if (length > text.size() || text.size() > kMaxRowBytes) {
    // Too long to be read whole: shown cut at a character, and its length.
    row.input_.clear();
    AppendUtf8From(encoding_, text.substr(0, CutLength(encoding_, text, kMaxRowBytes)), row.input_);
    row.input_ += checker_texts::CutMark(length);
    row.Input = row.input_;
    SetMessage(row, messages::RejectionMessage(IdRejection::WrongLength));
    row.Status = RowStatus::WrongLength;
    return row;
  }

  // The text shown, and the text as the window would hold it, in GBK: a
  // character GBK does not hold is one "?", as the window's field makes it.
  std::string_view query = text;
  bool wellFormed = true;
  if (IsAscii(text)) {
    row.Input = text;
  } else {
    row.input_.clear();
    wellFormed = AppendUtf8From(encoding_, text, row.input_);
    const bool utf8 = encoding_ == InputEncoding::Utf8;
    row.Input = wellFormed && utf8 ? text : std::string_view(row.input_);
    if (wellFormed && encoding_ != InputEncoding::Gbk) {
      gbk_.clear();
      AppendGbkFromUtf8(row.Input, gbk_);
      query = gbk_;
    }
  }
  if (!wellFormed) {
    row.Status = RowStatus::BadEncoding;
    SetMessage(row, fromUtf16_ ? notUtf16_ : notText_[static_cast<int>(encoding_)]);
    if (encoding_ == InputEncoding::Gbk && HasGb18030FourByteCharacter(text)) {
      row.Hint = checker_texts::kHintGb18030FourBytes;
    }
    return row;
  }
  if (normalize_) {
    NormalizedEntry normalized = NormalizeEntry(query);
    if (normalized.Changed != EntryDamage::None) {
      normalizedGbk_ = std::move(normalized.Text);
      query = normalizedGbk_;
      row.normalized_ = checker_texts::NormalizeChanges(normalized.Changed);
      row.Normalized = row.normalized_;
    }
  }

  // A wrong check character is asked about in the window; the checker
  // answers yes for the user, who wants the names all the same.
  ReadIdNumber(query, reading_);
  const IdReading& reading = reading_;
  if (reading.Rejection) {
    row.Status = *reading.Rejection == IdRejection::WrongLength ? RowStatus::WrongLength : RowStatus::NotDigits;
    SetMessage(row, messages::RejectionMessage(*reading.Rejection));
    SetHint(query);
    return row;
  }
  const IdNumber* const id = &reading.Id;
  if (reading.WrongCheck) {
    const std::size_t question = id->Check == 'X' ? 10 : static_cast<std::size_t>(id->Check - '0');
    row.Status = RowStatus::WrongCheck;
    row.Message = questions_[question];
    row.PlainMessage = plainQuestions_[question];
    SetHint(query);
  } else {
    row.Status = RowStatus::Ok;
    row.Message = {};
    row.PlainMessage = true;
  }
  // A number read as it stands, untrimmed and unrepaired: digits, and an
  // 18th character that may be anything.
  row.PlainInput =
      query.data() == text.data() &&
      (text.size() == 15 || (text.size() == 18 && (IsDigit(text[17]) || text[17] == 'X' || text[17] == 'x')));
  const std::string& number = id->Number;
  std::memcpy(row.number18_, number.data(), 17);
  row.number18_[17] = id->Check;
  row.Number18 = std::string_view(row.number18_, 18);
  row.Check = id->Check;
  row.Kind = id->Kind();
  row.Region = row.Kind == IdKind::Resident ? &names_.Names(id->AddressCode(), id->BirthYear()) : &KindNames(*id);
  row.Sex = messages::SexName(id->HolderSex());
  const char* date = number.data() + 6;
  char* out = row.birthDate_;
  std::memcpy(out, date, 4);
  out[4] = '-';
  std::memcpy(out + 5, date + 4, 2);
  out[7] = '-';
  std::memcpy(out + 8, date + 6, 2);
  row.BirthDate = std::string_view(row.birthDate_, 10);
  const BirthDateProblem problem = CheckBirthDate(id->BirthDate(), today_);
  row.DateValid = problem == BirthDateProblem::None;
  if (problem != BirthDateProblem::None) SetDateHint(problem, std::string_view(number).substr(6, 8));
  return row;
}

}  // namespace quenlay::checker
