#include "checker/input_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "checker/platform.h"
#include "text/utf8.h"

namespace quenlay::checker {

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;
// Bytes kept of a row: one more than a row may have, so that a CR just past
// the limit can still be told from a longer row.
constexpr std::size_t kKeep = kMaxRowBytes + 1;
using utf8::kByteOrderMark;

}  // namespace

// ------------------------------------------------------------------ blocks

BlockInput::BlockInput(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait)
    : file_(file), skipByteOrderMark_(skipByteOrderMark), beforeWait_(std::move(beforeWait)), buffer_(kBlockBytes) {}

long long BlockInput::Read(char* buffer, std::size_t size) {
  if (beforeWait_) beforeWait_();
  const long long count = ReadSome(file_, buffer, size, error_);
  if (count > 0) bytesRead_ += static_cast<std::uint64_t>(count);
  return count;
}

void BlockInput::Start() {
  if (started_) return;
  started_ = true;
  pos = end = 0;
  // The first block holds at least the three bytes of a byte-order mark,
  // unless the input is shorter.
  while (end < 3) {
    const long long count = Read(buffer_.data() + end, buffer_.size() - end);
    if (count <= 0) {
      ended_ = true;
      break;
    }
    end += static_cast<std::size_t>(count);
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
  if (end >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    utf16_ = bytes[0] == 0xFF ? Utf16Order::LittleEndian : Utf16Order::BigEndian;
    // A block of UTF-16 makes at most one and a half blocks of UTF-8.
    raw_.resize(kBlockBytes);
    buffer_.resize(kBlockBytes / 2 * 3 + 4);
    rawBytes_ = end - 2;
    std::memcpy(raw_.data(), buffer_.data() + 2, rawBytes_);
    pos = end = 0;
    RefillUtf16();
  } else if (skipByteOrderMark_ && end >= 3 &&
             std::memcmp(buffer_.data(), kByteOrderMark.data(), kByteOrderMark.size()) == 0) {
    pos = 3;
  }
  firstBlockWaiting_ = true;
}

bool BlockInput::Refill() {
  if (!started_) Start();
  if (firstBlockWaiting_) {
    firstBlockWaiting_ = false;
    if (pos < end) return true;  // else the mark came alone: the text is still to come
  }
  if (utf16_ != Utf16Order::None) return RefillUtf16();
  pos = end = 0;
  if (ended_) return false;
  const long long count = Read(buffer_.data(), buffer_.size());
  if (count <= 0) {
    ended_ = true;
    return false;
  }
  end = static_cast<std::size_t>(count);
  return true;
}

bool BlockInput::RefillUtf16() {
  pos = end = 0;
  std::string utf8;
  const auto ill = [&utf8] { utf8 += '\xFF'; };
  for (;;) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw_.data());
    std::size_t at = 0;
    for (; at + 1 < rawBytes_; at += 2) {
      const char32_t unit =
          utf16_ == Utf16Order::LittleEndian ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1];
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate_) {
          utf8::Append(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00), utf8);
          highSurrogate_ = 0;
        } else {
          ill();
        }
        continue;
      }
      if (highSurrogate_) {
        ill();
        highSurrogate_ = 0;
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
      } else {
        utf8::Append(unit, utf8);
      }
    }
    // An odd byte waits for its other half.
    if (at < rawBytes_) raw_[0] = raw_[at];
    rawBytes_ -= at;
    if (ended_) {
      if (highSurrogate_ || rawBytes_ > 0) ill();
      highSurrogate_ = 0;
      rawBytes_ = 0;
    }
    if (!utf8.empty() || ended_) break;
    const long long count = Read(raw_.data() + rawBytes_, raw_.size() - rawBytes_);
    if (count <= 0) {
      ended_ = true;
    } else {
      rawBytes_ += static_cast<std::size_t>(count);
    }
  }
  std::memcpy(buffer_.data(), utf8.data(), utf8.size());
  end = utf8.size();
  return end > 0;
}

// ------------------------------------------------------------------ lines

LineReader::LineReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait)
    : LineReader(BlockInput(file, skipByteOrderMark, std::move(beforeWait))) {}

LineReader::LineReader(BlockInput input) : input_(std::move(input)), skipMarks_(input_.SkipsByteOrderMarks()) {}

bool LineReader::Next(InputRow& row) {
  kept_.clear();
  std::uint64_t length = 0;
  bool started = false;   // a byte or line end of this row was seen
  bool spanning = false;  // the row did not start in the block that ends it
  char last = 0;          // the row's last byte
  for (;;) {
    if (input_.pos == input_.end) {
      if (!input_.Refill()) {
        if (!started) return false;
        break;  // a last line without a line end
      }
      crFound_ = false;
    }
    const char* begin = input_.Data() + input_.pos;
    if (afterLoneCr_) {
      // The line before ended with the last byte of a block, a CR: an LF
      // first in this block is the rest of its line end.
      afterLoneCr_ = false;
      if (*begin == '\n') {
        ++input_.pos;
        continue;
      }
    }
    const std::size_t available = input_.end - input_.pos;
    const char* lineEnd = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t count = lineEnd ? static_cast<std::size_t>(lineEnd - begin) : available;
    std::size_t taken = count + (lineEnd ? 1 : 0);
    // A CR that no LF follows ends the line too. The next CR of the block is
    // looked for once, not in every line: most lists have none, or one a line.
    if (!crFound_ || crAt_ < input_.pos) {
      const char* cr = static_cast<const char*>(std::memchr(begin, '\r', available));
      crAt_ = cr ? input_.pos + static_cast<std::size_t>(cr - begin) : input_.end;
      crFound_ = true;
    }
    if (const char* cr = crAt_ < input_.pos + count ? input_.Data() + crAt_ : nullptr; cr && cr + 1 != lineEnd) {
      count = static_cast<std::size_t>(cr - begin);
      taken = count + 1;
      lineEnd = cr;
      afterLoneCr_ = taken == available;
    }
    started = true;
    input_.pos += taken;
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
  if (skipMarks_ && row.Text.substr(0, 3) == kByteOrderMark) {
    row.Text.remove_prefix(3);
    row.Length -= 3;
  }
  row.Line = ++line_;
  return true;
}

// ------------------------------------------------------------------ CSV

CsvReader::CsvReader(std::FILE* file, bool skipByteOrderMark, std::function<void()> beforeWait,
                     std::optional<char> delimiter)
    : CsvReader(BlockInput(file, skipByteOrderMark, std::move(beforeWait)), delimiter) {}

CsvReader::CsvReader(BlockInput input, std::optional<char> delimiter)
    : input_(std::move(input)), skipMarks_(input_.SkipsByteOrderMarks()), delimiter_(delimiter), keep_(kKeep) {}

bool CsvReader::Next(std::size_t column, InputRow& row,
                     const std::function<void(std::size_t, std::string_view, std::uint64_t)>& onField) {
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  State state = State::FieldStart;
  std::size_t index = 0;
  std::uint64_t fieldLength = 0;
  std::uint64_t keptLength = 0;
  bool haveColumn = false;
  bool started = false;
  bool pendingCr = false;     // a CR outside quotes: the record's end, with an LF after it or not
  std::size_t markBytes = 0;  // bytes of a byte-order mark met at the record's start
  field_.clear();
  kept_.clear();
  tooManyFields_ = false;
  const std::uint64_t startLine = physicalLine_;

  const auto append = [&](char c) {
    ++fieldLength;
    if (field_.size() < keep_) field_ += c;
  };
  const auto endField = [&] {
    if (index >= kMaxFields) {
      tooManyFields_ = true;
    } else if (onField) {
      onField(index, field_, fieldLength);
    }
    if (index == column) {
      std::swap(kept_, field_);
      keptLength = fieldLength;
      haveColumn = true;
    }
    ++index;
    field_.clear();
    fieldLength = 0;
  };
  const auto takeMarkBytes = [&] {  // what looked like a mark and was not
    for (std::size_t i = 0; i < markBytes; ++i) append(kByteOrderMark[i]);
    if (markBytes > 0) state = State::Unquoted;
    markBytes = 0;
  };

  if (input_.pos == input_.end) input_.Refill();
  const char delimiter = delimiter_.value_or(input_.Utf16() ? '\t' : ',');
  for (;;) {
    if (input_.pos == input_.end && !input_.Refill()) {
      if (!started && markBytes == 0) return false;  // the end, or whole marks and nothing after them
      takeMarkBytes();
      if (state == State::Quoted) {
        endedInQuotes_ = true;
        quotedRecordLine_ = startLine;
      }
      endField();
      break;
    }
    const char c = input_.Data()[input_.pos++];
    if (pendingCr) {
      pendingCr = false;
      if (c != '\n') --input_.pos;  // a lone CR: this byte begins the next record
      ++physicalLine_;
      endField();
      break;
    }
    if (skipMarks_ && !started && markBytes < kByteOrderMark.size() && c == kByteOrderMark[markBytes]) {
      if (++markBytes == kByteOrderMark.size()) markBytes = 0;  // a whole mark, skipped
      continue;
    }
    started = true;
    takeMarkBytes();
    if (c == '\n') ++physicalLine_;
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
    if (c == delimiter) {
      endField();
      state = State::FieldStart;
    } else if (c == '\n') {
      endField();
      break;
    } else if (c == '\r') {
      pendingCr = true;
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
