// fuzz_id_query: QueryIdNumber on any text, against a model of the query.
//
// Input: byte 0, bit 0 = the answer to the check-character question (1 = Yes);
// the remaining bytes = the text of the ID field.
//
// The window's calls must be exactly the model's: one warning (kWrongLength,
// kFifteenNotDigits or kSeventeenNotDigits) followed by FocusIdField() for a
// rejected text; at most one question, kWrongCheckBefore + the check
// character + kWrongCheckAfter, and FocusIdField() after a No. A result has
// the sex of digit 17 and the birth date from digits 7-14 of the 18-character
// number (15-digit numbers get "19" before their year), and names that belong
// to the code in the tables. No exception may escape.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "idnumber/id_query.h"

namespace {

using namespace quenlay;
using namespace quenlay::fuzz;
namespace t = quenlay::id_query_text;

// One call of the window, written as text for comparing and printing.
std::string Call(std::string_view what, std::string_view message = {}) {
  return std::string(what) + (message.empty() ? "" : "(" + Hex(message) + ")");
}

std::string Calls(const std::vector<std::string>& calls) {
  std::string all;
  for (const std::string& call : calls) all += "  " + call + "\n";
  return all;
}

class FakeWindow : public IdQueryWindow {
 public:
  explicit FakeWindow(bool answer) : answer_(answer) {}
  void Warn(std::string_view message) override { calls.push_back(Call("Warn", message)); }
  bool Ask(std::string_view message) override {
    calls.push_back(Call("Ask", message));
    return answer_;
  }
  void FocusIdField() override { calls.push_back(Call("FocusIdField")); }

  std::vector<std::string> calls;

 private:
  bool answer_;
};

struct Expected {
  std::vector<std::string> calls;
  std::optional<std::string> number;  // the 18-character number a result is read from
};

Expected Model(std::string_view text, bool answer) {
  const std::string_view trimmed = Trimmed(text);
  const auto reject = [](std::string_view warning) {
    return Expected{{Call("Warn", warning), Call("FocusIdField")}, std::nullopt};
  };
  if (trimmed.size() != 15 && trimmed.size() != 18) return reject(t::kWrongLength);
  if (trimmed.size() == 15) {
    if (!AllDigits(trimmed)) return reject(t::kFifteenNotDigits);
    const std::string seventeen = std::string(trimmed.substr(0, 6)) + "19" + std::string(trimmed.substr(6));
    return {{}, seventeen + CheckCharacter(seventeen)};
  }
  if (!AllDigits(trimmed.substr(0, 17))) return reject(t::kSeventeenNotDigits);
  const char check = CheckCharacter(trimmed.substr(0, 17));
  if (trimmed[17] == check || (check == 'X' && trimmed[17] == 'x')) return {{}, std::string(trimmed)};
  Expected expected{{Call("Ask", std::string(t::kWrongCheckBefore) + check + std::string(t::kWrongCheckAfter))},
                    std::string(trimmed)};
  if (!answer) {
    expected.calls.push_back(Call("FocusIdField"));
    expected.number.reset();
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RegionTables tables = LoadRegionTables();
  static const RegionIndex index(tables);

  const bool answer = size > 0 && (data[0] & 1) != 0;
  const std::string_view text = size > 0 ? AsText(data + 1, size - 1) : std::string_view{};

  FakeWindow window(answer);
  std::optional<IdQueryResult> result;
  try {
    result = QueryIdNumber(text, tables, window);
  } catch (const std::exception& e) {
    FUZZ_CHECK(!"an exception escaped QueryIdNumber", "text " + Hex(text) + ": " + e.what());
  } catch (...) {
    FUZZ_CHECK(!"an exception escaped QueryIdNumber", "text " + Hex(text));
  }

  const Expected expected = Model(text, answer);
  const std::string detail = "text " + Hex(text) + (answer ? ", answer Yes" : ", answer No") + "\nexpected calls:\n" +
                             Calls(expected.calls) + "actual calls:\n" + Calls(window.calls);
  FUZZ_CHECK(window.calls == expected.calls, detail);
  FUZZ_CHECK(result.has_value() == expected.number.has_value(), detail);
  if (!result) return 0;

  const std::string& number = *expected.number;
  const bool female = (number[16] - '0') % 2 == 0;
  FUZZ_CHECK(result->Sex == (female ? t::kFemale : t::kMale), detail + "sex " + Hex(result->Sex));
  const std::string birthDate = number.substr(6, 4) + std::string(t::kYear) + number.substr(10, 2) +
                                std::string(t::kMonth) + number.substr(12, 2) + std::string(t::kDay);
  FUZZ_CHECK(result->BirthDate == birthDate, detail + "birth date " + Hex(result->BirthDate));
  index.CheckNames({result->Province, result->City, result->County}, number, false);
  return 0;
}
