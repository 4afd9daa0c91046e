#include "checker/input_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "checker/platform.h"

namespace quenlay::checker {

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
// Bytes kept of a row: one more than a row may have, so that a CR just past
// the limit can still be told from a longer row.
constexpr std::size_t kKeep = kMaxRowBytes + 1;

}  // namespace

// ------------------------------------------------------------------ blocks

BlockInput::BlockInput(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait)
    : file_(file), skipByteOrderMark_(skipByteOrderMark), beforeWait_(std::move(beforeWait)), buffer_(kBlockBytes) {}

bool BlockInput::Refill() {
  pos = end = 0;
  if (ended_) return false;
  // The first block holds at least the three bytes of a byte-order mark,
  // unless the input is shorter.
  const std::size_t wanted = started_ || !skipByteOrderMark_ ? 1 : 3;
  while (end < wanted) {
    if (beforeWait_) beforeWait_();
    const long long count = ReadSome(file_, buffer_.data() + end, buffer_.size() - end, error_);
    if (count <= 0) {
      ended_ = true;
      break;
    }
    end += static_cast<std::size_t>(count);
  }
  bytesRead_ += end;
  if (!started_) {
    started_ = true;
    if (skipByteOrderMark_ && end >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
      pos = 3;
      if (pos == end) return Refill();  // the mark came alone: the text is still to come
    }
  }
  return pos < end;
}

// ------------------------------------------------------------------ lines

LineReader::LineReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait)
    : input_(file, skipByteOrderMark, std::move(beforeWait)) {}

bool LineReader::Next(InputRow& row) {
  kept_.clear();
  std::uint64_t length = 0;
  bool started = false;   // a byte or line end of this row was seen
  bool spanning = false;  // the row did not start in the block that ends it
  char last = 0;          // the row's last byte
  for (;;) {
    if (input_.pos == input_.end && !input_.Refill()) {
      if (!started) return false;
      break;  // a last line without a line end
    }
    const char* begin = input_.Data() + input_.pos;
    const std::size_t available = input_.end - input_.pos;
    const char* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    const std::size_t count = lineEnd ? static_cast<std::size_t>(lineEnd - begin) : available;
    started = true;
    input_.pos += count + (lineEnd ? 1 : 0);
    if (lineEnd && !spanning) {
      // The whole row in this block: read in place.
      row.Text = std::string_view(begin, std::min(count, kKeep));
      row.Length = count;
      last = count > 0 ? begin[count - 1] : 0;
      break;
    }
    spanning = true;
    if (kept_.size() < kKeep) kept_.append(begin, std::min(count, kKeep - kept_.size()));
    length += count;
    if (count > 0) last = begin[count - 1];
    if (lineEnd) break;
  }
  if (spanning || !started) {
    row.Text = kept_;
    row.Length = length;
  }
  if (last == '\r' && row.Length > 0) {
    --row.Length;
    if (row.Text.size() > row.Length) row.Text.remove_suffix(1);
  }
  row.Line = ++line_;
  return true;
}

// ------------------------------------------------------------------ CSV

CsvReader::CsvReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait)
    : input_(file, skipByteOrderMark, std::move(beforeWait)) {}

bool CsvReader::Next(std::size_t column, InputRow& row,
                     const std::function<void(std::size_t, std::string_view, std::uint64_t)>& onField) {
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  State state = State::FieldStart;
  std::size_t index = 0;
  std::uint64_t fieldLength = 0;
  std::uint64_t keptLength = 0;
  bool haveColumn = false;
  bool started = false;
  bool pendingCr = false;  // a CR outside quotes: a line end if LF follows
  field_.clear();
  kept_.clear();
  const std::uint64_t startLine = physicalLine_;

  const auto append = [&](char c) {
    ++fieldLength;
    if (field_.size() < kKeep) field_ += c;
  };
  const auto endField = [&] {
    if (onField) onField(index, field_, fieldLength);
    if (index == column) {
      std::swap(kept_, field_);
      keptLength = fieldLength;
      haveColumn = true;
    }
    ++index;
    field_.clear();
    fieldLength = 0;
  };

  for (;;) {
    if (input_.pos == input_.end && !input_.Refill()) {
      if (!started) return false;
      if (state == State::Quoted) {
        endedInQuotes_ = true;
        quotedRecordLine_ = startLine;
      }
      endField();
      break;
    }
    const char c = input_.Data()[input_.pos++];
    started = true;
    if (c == '\n') ++physicalLine_;
    if (pendingCr) {
      pendingCr = false;
      if (c == '\n') {
        endField();
        break;
      }
      append('\r');
    }
    if (state == State::FieldStart && c == '"') {
      state = State::Quoted;
      continue;
    }
    if (state == State::Quoted) {
      if (c == '"') {
        state = State::QuoteInQuoted;
      } else {
        append(c);
      }
      continue;
    }
    if (state == State::QuoteInQuoted && c == '"') {
      append('"');
      state = State::Quoted;
      continue;
    }
    // Outside quotes.
    if (c == ',') {
      endField();
      state = State::FieldStart;
    } else if (c == '\n') {
      endField();
      break;
    } else if (c == '\r') {
      pendingCr = true;
      state = State::Unquoted;
    } else {
      append(c);
      state = State::Unquoted;
    }
  }
  row.Line = ++record_;
  row.Text = haveColumn ? std::string_view(kept_) : std::string_view();
  row.Length = haveColumn ? keptLength : 0;
  return true;
}

}  // namespace quenlay::checker
