#include "checker/workbook_writer.h"

namespace quenlay::checker {

struct WorkbookWriter::State {
  std::string error = "尚不能写出工作簿";
};

WorkbookWriter::WorkbookWriter(const std::string&, std::string_view, const std::vector<std::string>&)
    : state_(std::make_unique<State>()) {}
WorkbookWriter::~WorkbookWriter() = default;
bool WorkbookWriter::Ok() const { return false; }
void WorkbookWriter::Row(const std::vector<std::string_view>&, bool) {}
void WorkbookWriter::Summary(std::string_view, const std::vector<std::pair<std::string, std::string>>&) {}
bool WorkbookWriter::Close() { return false; }
const std::string& WorkbookWriter::Error() const { return state_->error; }

}  // namespace quenlay::checker
