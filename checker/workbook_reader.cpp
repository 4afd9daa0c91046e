#include "checker/workbook_reader.h"

namespace quenlay::checker {

struct WorkbookReader::State {
  std::vector<std::string> sheets;
  std::string error = "尚不能读取工作簿";
};

bool LooksLikeWorkbook(std::string_view firstBytes) { return firstBytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

WorkbookReader::WorkbookReader() : state_(std::make_unique<State>()) {}
WorkbookReader::~WorkbookReader() = default;
bool WorkbookReader::Open(const std::string&) { return false; }
const std::vector<std::string>& WorkbookReader::SheetNames() const { return state_->sheets; }
bool WorkbookReader::SelectSheet(const std::variant<std::size_t, std::string>&) { return false; }
bool WorkbookReader::NextRow(SheetRow&) { return false; }
const std::string& WorkbookReader::Error() const { return state_->error; }

}  // namespace quenlay::checker
