// The decision for one row of a list: the window's query on the row's text,
// with everything the window shows for it, as UTF-8 fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/input_reader.h"
#include "checker/text_codec.h"
#include "idnumber/birth_date.h"
#include "idnumber/id_kind.h"
#include "idnumber/id_query.h"
#include "region/code_lookup.h"
#include "region/region_table.h"

namespace quenlay::checker {

// The statuses of a row: the window's answers, then what only a list can
// hold: bytes that are no text, and workbook cells that hold no typed
// number (a number, a date, a formula).
enum class RowStatus : unsigned char {
  Ok,
  WrongCheck,
  WrongLength,
  NotDigits,
  BadEncoding,
  StoredAsNumber,
  StoredAsDate,
  Formula,
};

// The names of the statuses, in the order of RowStatus.
inline constexpr std::string_view kStatusNames[] = {"ok",           "wrong_check",      "wrong_length",   "not_digits",
                                                    "bad_encoding", "stored_as_number", "stored_as_date", "formula"};

// How a workbook stores a cell; text for every other input.
enum class StoredAs : unsigned char { Text, Number, Date, Formula };
inline constexpr std::size_t kStatusCount = std::size(kStatusNames);

constexpr std::string_view StatusName(RowStatus status) { return kStatusNames[static_cast<std::size_t>(status)]; }

// Whether bytes read as GBK hold a character GB18030 writes in four bytes
// (rare characters of names, among them), which GBK cannot hold: the file
// is most likely GB18030.
bool HasGb18030FourByteCharacter(std::string_view gbk);

// Whether eight digits YYYYMMDD are a calendar date not after `today`
// (a number YYYYMMDD): the core's CheckBirthDate (idnumber/birth_date.h),
// whose IsCalendarDate also reads the option --today.
bool IsPastOrTodayDate(std::string_view digits, int today);

// The names of an address code, as the rows show them.
struct RegionText {
  std::string Province;
  std::string City;
  std::string County;
  std::string CountySource;  // "2006", "1999", "history:FIRST-LAST", or empty without a county
  // Whether IsPlainText holds for all four (as it does for every name the
  // tables give): written as they stand, in every format.
  bool Plain = true;
};

// Whether `text` holds no control byte, comma, double quote or backslash:
// written as it stands in every output format.
bool IsPlainText(std::string_view text);

// Names per address code, remembered. Names are a pure function of the code
// and the birth year, and the year matters only through the history spans
// of the levels the two lists leave unnamed (HistorySpansForBirthYear).
// When a code first comes up, its names are made once for each stretch of
// years with the same spans (the spans change only in the years
// HistorySpanChangeYears gives), and a table tells for each birth year from
// 1850 to 2105 which of them it takes; a year beyond the table takes those
// of the table's nearer end when no change lies beyond it. Looking a code
// up again is one probe of a hash table and, for codes with history levels,
// one byte of its year table. The cache holds at most kMaxCodes codes and
// starts afresh when it is full, so memory stays bounded whatever the
// input: the history has 6,450 codes, but an input may hold any six digits.
class RegionNameCache {
 public:
  static constexpr std::size_t kMaxCodes = 1 << 14;

  explicit RegionNameCache(const RegionTables& tables);

  // The names for six ASCII digits and a birth year; valid until the next call.
  const RegionText& Names(std::string_view code, int birthYear);

 private:
  static constexpr int kFirstYear = 1850;
  static constexpr std::size_t kYears = 256;
  static constexpr std::size_t kMaxVariants = 16;  // sets of names kept for one code
  static constexpr int kSlotBits = 15;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;  // twice kMaxCodes
  // How a code's names are found.
  enum class Kind : unsigned char {
    Free,    // a free place of the hash table
    Single,  // the same names for every year (no level named by the history only)
    ByYear,  // the year table says which
    // More changes of spans than kept, or changes beyond the table: made
    // again for every row (never for the history as it is).
    Uncached,
  };
  struct Slot {
    std::uint32_t Code;
    std::uint32_t Texts;  // index in texts_ of the code's first names
    std::uint32_t Years;  // ByYear: offset in years_ of its table
    Kind How;
    bool Nearest;  // ByYear: years beyond the table take the names of its nearer end
  };
  struct FreeSlots {
    void operator()(Slot* slots) const;
  };

  const RegionText& Add(std::size_t place, std::uint32_t code, std::string_view digits, int birthYear);
  void PickYears(Slot& slot, std::string_view code, unsigned char levels);
  const RegionText& Uncached(std::string_view code, int birthYear);
  RegionText Text(const RegionNames& names) const;

  const RegionTables& tables_;
  // Open addressing with linear probes. Zeroed memory from calloc: a free
  // place is all zero, and pages of places never used are never touched.
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t codes_ = 0;
  std::vector<RegionText> texts_;     // the names of each code, those of one code side by side
  std::vector<unsigned char> years_;  // kYears a code: which of its names each year takes
  RegionText uncached_;
};

// One checked row, every field in UTF-8. The texts are views into the row
// itself, the checker, or the text it was given, valid until the next check.
struct CheckedRow {
  RowStatus Status = RowStatus::Ok;
  std::string_view Input;       // the row's text as read; ill-formed bytes as U+FFFD
  bool PlainInput = false;      // Input is digits and perhaps a last X: written as it stands everywhere
  std::string_view Message;     // the window's words for the status; empty for ok
  bool PlainMessage = true;     // IsPlainText(Message)
  std::string_view Hint;        // not ok: what spreadsheet damage most likely did to the entry; often empty
  std::string_view Normalized;  // with normalising: what was undone before the check; empty when nothing
  std::string_view Number18;    // ok and wrong_check only, as the rest below
  char Check = 0;
  IdKind Kind = IdKind::Resident;  // ok and wrong_check only
  std::string_view Nationality;    // a foreigner's card: the holder's nationality; empty otherwise
  // The names the ID page shows: of the address code, or, for a permit or a
  // foreigner's card, what the page shows in their place.
  const RegionText* Region = nullptr;
  std::string_view Sex;        // 男 or 女
  std::string_view BirthDate;  // YYYY-MM-DD
  std::optional<bool> DateValid;

  // ok with a valid date: nothing to look into.
  bool Good() const { return Status == RowStatus::Ok && DateValid == true; }

  CheckedRow() = default;
  CheckedRow(const CheckedRow&) = delete;  // the views point into it
  CheckedRow& operator=(const CheckedRow&) = delete;

 private:
  friend class RowChecker;
  std::string input_;  // Input when it is not the text as given
  std::string hint_;
  std::string normalized_;
  std::string nationality_;
  char number18_[18] = {};
  char birthDate_[10] = {};
};

class RowChecker {
 public:
  // `today` is a date YYYYMMDD. With `normalize`, the spreadsheet damage
  // that can be undone (idnumber/entry_damage.h) is undone before the
  // window's rules read an entry. `encodingName` is the name the user gave
  // `encoding` (empty for none), which the message of a bad_encoding row
  // uses.
  RowChecker(const RegionTables& tables, InputEncoding encoding, int today, bool normalize = false,
             std::string_view encodingName = {});

  // The encoding of the rows to come (UTF-8 for a UTF-16 file or a workbook).
  // `fromUtf16`: the text was UTF-16 in the file, and is named so.
  void SetEncoding(InputEncoding encoding, bool fromUtf16 = false) {
    encoding_ = encoding;
    fromUtf16_ = fromUtf16;
  }

  // Checks one row. `text` is what was kept of it (at most kMaxRowBytes
  // bytes, in the input encoding, without the line end) and `length` its
  // whole length in bytes. A workbook cell stored other than as text gets
  // the status that says so, with its stored value as the input. The result
  // is valid until the next call.
  const CheckedRow& Check(std::string_view text, std::uint64_t length, StoredAs stored = StoredAs::Text);
  const CheckedRow& Check(std::string_view text) { return Check(text, text.size()); }

 private:
  const CheckedRow& CheckStored(std::string_view utf8, StoredAs stored);
  void SetHint(std::string_view gbk);
  void SetDateHint(BirthDateProblem problem, std::string_view digits);
  const RegionText& KindNames(const IdNumber& id);

  const RegionTables& tables_;
  InputEncoding encoding_;
  std::string notText_[3];  // the message of a bad_encoding row, by InputEncoding
  std::string notUtf16_;    // and of one read from UTF-16
  bool fromUtf16_ = false;
  bool normalize_;
  std::chrono::year_month_day today_;
  RegionNameCache names_;
  std::vector<std::string> questions_;  // the check-character question for '0'-'9' and 'X'
  std::vector<bool> plainQuestions_;
  std::string gbk_;            // the row in GBK, as the window hands it to the query (when it is not the text)
  std::string normalizedGbk_;  // the row with its damage undone
  IdReading reading_;          // the last row's reading, its storage used again
  RegionText kindNames_;       // the names shown for a permit or a foreigner's card
  CheckedRow row_;
};

}  // namespace quenlay::checker
