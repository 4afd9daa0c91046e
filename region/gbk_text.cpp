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

std::size_t FindText(std::string_view text, std::string_view needle) {
  if (needle.empty()) return std::string_view::npos;
  // Candidates come from the fast byte search; each is then checked against
  // the character boundaries, so that a match never starts or ends inside a
  // character (a needle ending in a lone lead byte must not match half of one).
  // Hits come in order, so one walker for their starts and one for their ends
  // each cross the text once; after a hit that is no match the search goes on
  // from the next boundary, where the next match may start.
  BoundaryWalker starts(text);
  BoundaryWalker ends(text);
  for (std::size_t hit = text.find(needle); hit != std::string_view::npos;
       hit = text.find(needle, starts.NextAfter(hit))) {
    if (starts.IsBoundary(hit) && ends.IsBoundary(hit + needle.size())) return hit;
  }
  return std::string_view::npos;
}

}  // namespace quenlay
