#include "ui/gbk_qt.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

#include "region/gbk_text.h"

namespace quenlay {

namespace {

// One encoder and one decoder for each thread, made when first used. Each
// call converts a whole text: nothing is carried over to the next call.
QStringEncoder& Encoder() {
  thread_local QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
  return encoder;
}

QStringDecoder& Decoder() {
  thread_local QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
  return decoder;
}

// Whether a character starts at `i`: not on the low half of a surrogate pair.
bool StartsCharacter(QStringView text, qsizetype i) {
  return i <= 0 || i >= text.size() || !(text[i].isLowSurrogate() && text[i - 1].isHighSurrogate());
}

// The GBK bytes of each character of `text` (a surrogate pair is one), read
// off `gbk`, the conversion of the whole text: a character GBK holds is a
// lead byte and one more, any other (ASCII, or "?" for what GBK cannot hold)
// one byte. Empty when the conversion does not line up with the characters.
std::vector<int> CharacterBytes(QStringView text, std::string_view gbk) {
  std::vector<int> bytes;
  std::size_t at = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text, i)) continue;
    if (at >= gbk.size()) return {};
    const int length = IsGbkLeadByte(static_cast<unsigned char>(gbk[at])) && at + 1 < gbk.size() ? 2 : 1;
    bytes.push_back(length);
    at += static_cast<std::size_t>(length);
  }
  if (at != gbk.size()) return {};
  return bytes;
}

}  // namespace

bool GbkAvailable() { return Encoder().isValid() && Decoder().isValid(); }

std::string ToGbk(QStringView text) {
  // The converter drops a high surrogate that ends the text (it would wait for
  // its other half), and the one before it, when that too is a high one; like
  // any character GBK cannot hold, each becomes "?".
  qsizetype halves = 0;
  while (halves < text.size() && text[text.size() - 1 - halves].isHighSurrogate()) ++halves;
  QByteArray bytes = Encoder().encode(text.chopped(halves));
  bytes.append(halves, '?');
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromGbk(std::string_view gbk) {
  return Decoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

GbkByteLimit::GbkByteLimit(int maxBytes, QLineEdit* edit)
    : QValidator(edit), maxBytes_(maxBytes), before_(edit->text()) {
  // A change is validated before the edit announces it, so this is the text
  // before the next change.
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State GbkByteLimit::validate(QString& input, int& pos) const {
  const std::string gbk = ToGbk(input);
  if (gbk.size() <= static_cast<std::size_t>(maxBytes_)) return Acceptable;

  // The new text lies between what the input shares with the text before at
  // its start (up to the cursor, where the new text ends) and at its end.
  const qsizetype size = input.size();
  qsizetype head = 0;
  while (head < std::min<qsizetype>(pos, before_.size()) && input[head] == before_[head]) ++head;
  qsizetype tail = 0;
  while (tail < std::min(size - pos, before_.size() - head) &&
         input[size - 1 - tail] == before_[before_.size() - 1 - tail]) {
    ++tail;
  }
  while (!StartsCharacter(input, head)) --head;  // never split a surrogate pair
  while (!StartsCharacter(input, size - tail)) --tail;

  // Of the new text, the characters that fit, from its start; characters
  // counted as the whole text converts.
  const std::vector<int> bytes = CharacterBytes(input, gbk);
  if (bytes.empty() && !input.isEmpty()) return Invalid;  // cannot count: keep the text before
  qsizetype units = head;   // UTF-16 units kept of the head and the new text
  std::size_t character = 0;
  int used = 0;
  for (qsizetype i = 0; i < size; ++i) {
    if (!StartsCharacter(input, i)) continue;
    if (i < head || i >= size - tail) used += bytes[character];
    ++character;
  }
  character = 0;
  for (qsizetype i = 0; i < size - tail; ++i) {
    if (!StartsCharacter(input, i)) continue;
    if (i >= head) {
      if (used + bytes[character] > maxBytes_) break;
      used += bytes[character];
      units = i + (i + 1 < size && !StartsCharacter(input, i + 1) ? 2 : 1);
    }
    ++character;
  }
  QString kept = input.left(units) + input.right(tail);
  qsizetype cursor = units;
  // A text already over the limit before the change loses its end too; and
  // a cut that joins a high and a low surrogate into one character is
  // counted again.
  while (ToGbk(kept).size() > static_cast<std::size_t>(maxBytes_) && !kept.isEmpty()) {
    const qsizetype last = StartsCharacter(kept, kept.size() - 1) ? 1 : 2;
    if (cursor > head) {
      const qsizetype drop = StartsCharacter(kept, cursor - 1) ? 1 : 2;
      kept.remove(cursor - drop, drop);
      cursor -= drop;
    } else {
      kept.chop(last);
      cursor = std::min(cursor, kept.size());
    }
  }
  input = kept;
  pos = static_cast<int>(cursor);
  return Acceptable;
}

}  // namespace quenlay
