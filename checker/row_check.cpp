#include "checker/row_check.h"

#include <algorithm>
#include <cstring>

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

RegionNameCache::RegionNameCache(const RegionTables& tables)
    : tables_(tables), codes_(2 * kMaxCodes, kNoCode), entryOf_(2 * kMaxCodes) {
  entries_.reserve(kMaxCodes);
}

IdHistorySpans RegionNameCache::SpansOf(std::string_view code, int birthYear, unsigned char levels) const {
  if (levels == 0) return {};
  IdHistorySpans spans = HistorySpansForBirthYear(tables_, code, birthYear);
  if (!(levels & 1)) spans.Province = nullptr;
  if (!(levels & 2)) spans.City = nullptr;
  if (!(levels & 4)) spans.County = nullptr;
  return spans;
}

RegionText RegionNameCache::Text(const RegionNames& names) {
  RegionText text;
  AppendUtf8FromGbk(names.Province, text.Province);
  AppendUtf8FromGbk(names.City, text.City);
  AppendUtf8FromGbk(names.County, text.County);
  if (!names.County.empty()) text.CountySource = NameSourceText(names.CountySource);
  return text;
}

RegionNameCache::Entry& RegionNameCache::Find(std::uint32_t code, std::string_view digits, int birthYear) {
  const std::size_t mask = codes_.size() - 1;
  std::size_t place = (code * 2654435761u) >> 17 & mask;
  while (codes_[place] != code && codes_[place] != kNoCode) place = (place + 1) & mask;
  if (codes_[place] == code) return entries_[entryOf_[place]];
  if (entries_.size() == kMaxCodes) {  // full: start afresh
    std::fill(codes_.begin(), codes_.end(), kNoCode);
    entries_.clear();
    return Find(code, digits, birthYear);
  }
  // A new code: its names for this year, and which levels the history gave.
  const RegionNames names = ResolveIdRegion(tables_, digits, birthYear);
  Entry entry;
  entry.HistoryLevels = (names.ProvinceSource.List == NameList::History ? 1 : 0) |
                        (names.CitySource.List == NameList::History ? 2 : 0) |
                        (names.CountySource.List == NameList::History ? 4 : 0);
  entry.Variants.push_back({SpansOf(digits, birthYear, entry.HistoryLevels), Text(names)});
  if (entry.HistoryLevels != 0) entry.VariantOfYear.assign(kYears, kNoVariant);
  codes_[place] = code;
  entryOf_[place] = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(std::move(entry));
  return entries_.back();
}

const RegionNameCache::Variant& RegionNameCache::VariantFor(Entry& entry, std::string_view code, int birthYear) {
  if (entry.HistoryLevels == 0) return entry.Variants.front();
  const bool yearKept = birthYear >= kFirstYear && birthYear < kFirstYear + static_cast<int>(kYears);
  unsigned char* kept = yearKept ? &entry.VariantOfYear[static_cast<std::size_t>(birthYear - kFirstYear)] : nullptr;
  if (kept && *kept != kNoVariant) return entry.Variants[*kept];
  const IdHistorySpans spans = SpansOf(code, birthYear, entry.HistoryLevels);
  std::size_t index = 0;
  while (index < entry.Variants.size() && !(entry.Variants[index].Spans == spans)) ++index;
  if (index == entry.Variants.size()) {
    if (index == kMaxVariants) {  // never for the history as it is; bounded all the same
      std::fill(entry.VariantOfYear.begin(), entry.VariantOfYear.end(), kNoVariant);
      entry.Variants.erase(entry.Variants.begin() + 1, entry.Variants.end());
      index = 1;
    }
    entry.Variants.push_back({spans, Text(ResolveIdRegion(tables_, code, birthYear))});
  }
  if (kept) *kept = static_cast<unsigned char>(index);
  return entry.Variants[index];
}

const RegionText& RegionNameCache::Names(std::string_view code, int birthYear) {
  const std::uint32_t number = *CodeNumber(code);  // six digits, from ReadIdNumber
  return VariantFor(Find(number, code, birthYear), code, birthYear).Text;
}

// ------------------------------------------------------------------ one row

RowChecker::RowChecker(const RegionTables& tables, InputEncoding encoding, int today, bool normalize)
    : tables_(tables), encoding_(encoding), normalize_(normalize), today_(DateOfNumber(today)), names_(tables) {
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
  const EntryDamage damage = DiagnoseEntry(gbk);
  if (damage == EntryDamage::None) return;
  row_.hint_ = checker_texts::DamageHints(damage);
  row_.Hint = row_.hint_;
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
  row.Hint = {};
  row.Normalized = {};
  row.Number18 = {};
  row.Check = 0;
  row.Region = nullptr;
  row.Sex = {};
  row.BirthDate = {};
  row.DateValid.reset();
  if (stored != StoredAs::Text) return CheckStored(text, stored);

  const bool gbk = encoding_ == InputEncoding::Gbk;
  if (length > text.size() || text.size() > kMaxRowBytes) {
    // Too long to be read whole: shown cut at a character, and its length.
    const std::string_view kept =
        text.substr(0, gbk ? GbkCutLength(text, kMaxRowBytes) : Utf8CutLength(text, kMaxRowBytes));
    row.input_.clear();
    if (gbk) {
      AppendUtf8FromGbk(kept, row.input_);
    } else {
      AppendRepairedUtf8(kept, row.input_);
    }
    row.input_ += checker_texts::CutMark(length);
    row.Input = row.input_;
    SetMessage(row, messages::RejectionMessage(IdRejection::WrongLength));
    row.Status = RowStatus::WrongLength;
    return row;
  }

  // The text shown, and the text as the window would hold it, in GBK.
  std::string_view query = text;
  bool wellFormed = true;
  if (IsAscii(text)) {
    row.Input = text;
  } else {
    row.input_.clear();
    if (gbk) {
      wellFormed = AppendUtf8FromGbk(text, row.input_);
    } else {
      wellFormed = AppendRepairedUtf8(text, row.input_);
      if (wellFormed) {
        gbk_.clear();
        AppendGbkFromUtf8(text, gbk_);
        query = gbk_;
      }
    }
    row.Input = wellFormed && !gbk ? text : std::string_view(row.input_);
  }
  if (!wellFormed) {
    row.Status = RowStatus::BadEncoding;
    SetMessage(row, gbk ? checker_texts::kNotGbk : checker_texts::kNotUtf8);
    if (gbk && HasGb18030FourByteCharacter(text)) row.Hint = checker_texts::kHintGb18030FourBytes;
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
  const IdReading reading = ReadIdNumber(query);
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
  const std::string& number = id->Number;
  std::memcpy(row.number18_, number.data(), 17);
  row.number18_[17] = id->Check;
  row.Number18 = std::string_view(row.number18_, 18);
  row.Check = id->Check;
  row.Region = &names_.Names(id->AddressCode(), id->BirthYear());
  row.Sex = messages::SexName(id->HolderSex());
  const char* date = number.data() + 6;
  char* out = row.birthDate_;
  std::memcpy(out, date, 4);
  out[4] = '-';
  std::memcpy(out + 5, date + 4, 2);
  out[7] = '-';
  std::memcpy(out + 8, date + 6, 2);
  row.BirthDate = std::string_view(row.birthDate_, 10);
  row.DateValid = CheckBirthDate(id->BirthDate(), today_) == BirthDateProblem::None;
  return row;
}

}  // namespace quenlay::checker
