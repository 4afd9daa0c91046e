// fuzz_id_query: ReadIdNumber and QueryIdNumber on any text, against a model
// of the query.
//
// Input: byte 0, bit 0 = the answer to the check-character question (1 = Yes);
// the remaining bytes = the text of the ID field.
//
// What the window does with the answers must be exactly the model's: one
// warning (wrong length, 15 or 17 not all digits) followed by FocusIdField()
// for a rejected text; at most one question, naming the right check
// character, and FocusIdField() after a No. A result has the sex of digit 17, the birth date digits 7-14 of
// the 18-character number (15-digit numbers get "19" before their year), the
// reference's kind of number, and for a resident identity number exactly the
// names the reference gives for its code and birth year, from the same
// sources; for a permit or a foreigner's card what the reference names in
// their place, and the card's nationality. No exception may escape.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "idnumber/id_query.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
// One call of the window, written as text for comparing and printing.
std::string Call(std::string_view what, std::string_view argument = {}) {
  return std::string(what) + (argument.empty() ? "" : "(" + std::string(argument) + ")");
}

std::string Call(IdRejection rejection) {
  switch (rejection) {
    case IdRejection::WrongLength: return Call("Warn", "wrong length");
    case IdRejection::FifteenNotDigits: return Call("Warn", "15 not digits");
    case IdRejection::SeventeenNotDigits: return Call("Warn", "17 not digits");
  }
  return Call("Warn", "?");
}

std::string Calls(const std::vector<std::string>& calls) {
  std::string all;
  for (const std::string& call : calls) all += "  " + call + "\n";
  return all;
}

struct Expected {
  std::vector<std::string> calls;
  std::optional<std::string> number;  // the 18-character number a result is read from
  bool fromFifteen = false;
};

Expected Model(std::string_view text, bool answer) {
  const std::string_view trimmed = reference::Trim(text);
  const auto reject = [](IdRejection rejection) {
    return Expected{{Call(rejection), Call("FocusIdField")}, std::nullopt};
  };
  if (trimmed.size() != 15 && trimmed.size() != 18) return reject(IdRejection::WrongLength);
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) return reject(IdRejection::FifteenNotDigits);
    const std::string seventeen = std::string(trimmed.substr(0, 6)) + "19" + std::string(trimmed.substr(6));
    return {{}, seventeen + CheckCharacter(seventeen), true};
  }
  if (!AllDigits(trimmed.substr(0, 17))) return reject(IdRejection::SeventeenNotDigits);
  const char check = CheckCharacter(trimmed.substr(0, 17));
  if (trimmed[17] == check || (check == 'X' && trimmed[17] == 'x')) return {{}, std::string(trimmed)};
  Expected expected{{Call("Ask", std::string(1, check))}, std::string(trimmed)};
  if (!answer) {
    expected.calls.push_back(Call("FocusIdField"));
    expected.number.reset();
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RegionTables tables = LoadRegionTables();
  static const reference::Sources sources = ReferenceSources();

  const bool answer = size > 0 && (data[0] & 1) != 0;
  const std::string_view text = size > 0 ? AsText(data + 1, size - 1) : std::string_view{};

  // The window's steps for the answers, as the model writes them.
  std::vector<std::string> calls;
  std::optional<IdQueryResult> result;
  try {
    const IdReading reading = ReadIdNumber(text);
    if (reading.Rejection) {
      calls = {Call(*reading.Rejection), Call("FocusIdField")};
    } else {
      if (reading.WrongCheck) calls.push_back(Call("Ask", std::string(1, reading.Id.Check)));
      if (reading.WrongCheck && !answer) {
        calls.push_back(Call("FocusIdField"));
      } else {
        result = QueryIdNumber(reading.Id, tables);
      }
    }
  } catch (const std::exception& e) {
    FUZZ_CHECK(!"an exception escaped the query", "text " + Hex(text) + ": " + e.what());
  } catch (...) {
    FUZZ_CHECK(!"an exception escaped the query", "text " + Hex(text));
  }

  const Expected expected = Model(text, answer);
  const std::string detail = "text " + Hex(text) + (answer ? ", answer Yes" : ", answer No") + "\nexpected calls:\n" +
                             Calls(expected.calls) + "actual calls:\n" + Calls(calls);
  FUZZ_CHECK(calls == expected.calls, detail);
  FUZZ_CHECK(result.has_value() == expected.number.has_value(), detail);
  if (!result) return 0;

  const std::string& number = *expected.number;
  const bool female = (number[16] - '0') % 2 == 0;
  FUZZ_CHECK(result->Sex == (female ? Sex::Female : Sex::Male), detail + "wrong sex");
  FUZZ_CHECK(result->BirthDate == number.substr(6, 8), detail + "birth date " + Hex(result->BirthDate));
  const reference::KindAnswer kind =
      reference::Kind(sources, embedded::CountryNamesText(), number, expected.fromFifteen);
  FUZZ_CHECK(result->Kind == kind.kind, detail + "kind " + std::to_string(static_cast<int>(result->Kind)));
  FUZZ_CHECK(result->Nationality == kind.nationality, detail + "nationality " + Hex(result->Nationality.Name));
  if (kind.kind != IdKind::Resident) {
    CheckSameNames(result->Region, kind.names, detail + "names of a " + std::to_string(static_cast<int>(kind.kind)));
    return 0;
  }
  const int year = std::stoi(number.substr(6, 4));
  CheckSameNames(result->Region, reference::ResolveId(sources, number.substr(0, 6), year), detail + "names");
  return 0;
}
