#include "region/gbk_text.h"

namespace quenlay {

namespace {
bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

std::string_view TrimText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmedByte(text[begin])) ++begin;
  while (end > begin && IsTrimmedByte(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void AppendReplacingIdeographicSpaces(std::string& out, std::string_view text) {
  // Jumps from one byte pair A1 A1 to the next and walks the characters only
  // up to each, to tell a real ideographic space from a pair that straddles
  // two characters. The text between spaces is copied in runs.
  std::size_t runBegin = 0;
  std::size_t boundary = 0;
  for (std::size_t hit = text.find(kIdeographicSpace); hit != std::string_view::npos;
       hit = text.find(kIdeographicSpace, boundary)) {
    while (boundary < hit) boundary += GbkCharLength(text, boundary);
    if (boundary != hit) continue;  // the pair starts inside a character
    out.append(text, runBegin, hit - runBegin);
    out += ' ';
    boundary = runBegin = hit + kIdeographicSpace.size();
  }
  out.append(text, runBegin, text.size() - runBegin);
}

std::string ReplaceIdeographicSpaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  AppendReplacingIdeographicSpaces(result, text);
  return result;
}

bool IsWholeCharacterMatch(std::string_view text, std::size_t pos, std::size_t length) {
  std::size_t boundary = 0;
  while (boundary < pos) boundary += GbkCharLength(text, boundary);
  if (boundary != pos) return false;
  while (boundary < pos + length) boundary += GbkCharLength(text, boundary);
  return boundary == pos + length;
}

std::size_t FindText(std::string_view text, std::string_view needle) {
  if (needle.empty()) return std::string_view::npos;
  // Candidates come from the fast byte search; each is then checked against
  // the character boundaries, so that a match never starts or ends inside a
  // character (a needle ending in a lone lead byte must not match half of one).
  for (std::size_t hit = text.find(needle); hit != std::string_view::npos; hit = text.find(needle, hit + 1)) {
    if (IsWholeCharacterMatch(text, hit, needle.size())) return hit;
  }
  return std::string_view::npos;
}

}  // namespace quenlay
