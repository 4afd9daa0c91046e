#include "ui/gbk_qt.h"

#include <QLineEdit>

#include <algorithm>

#include "region/gbk_codec.h"

namespace quenlay {

namespace {

// Whether a character starts at `i`: not on the low half of a surrogate pair.
bool StartsCharacter(QStringView text, qsizetype i) {
  return i <= 0 || i >= text.size() || !(text[i].isLowSurrogate() && text[i - 1].isHighSurrogate());
}

// The GBK bytes of the character that starts at `i`, as ToGbk converts it:
// two for a character GBK holds, one for ASCII and for the "?" of anything
// else (a surrogate pair is one character).
int BytesOfCharacterAt(QStringView text, qsizetype i) { return static_cast<int>(GbkSize(text[i].unicode())); }

// The UTF-16 length of the character that starts at `i`.
qsizetype LengthOfCharacterAt(QStringView text, qsizetype i) { return StartsCharacter(text, i + 1) ? 1 : 2; }

}  // namespace

std::string ToGbk(QStringView text) {
  return GbkFromUtf16({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
}

QString FromGbk(std::string_view gbk) {
  const std::u16string text = Utf16FromGbk(gbk);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

GbkByteLimit::GbkByteLimit(int maxBytes, QLineEdit* edit)
    : QValidator(edit), maxBytes_(maxBytes), before_(edit->text()) {
  // A change is validated before the edit announces it, so this is the text
  // before the next change.
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State GbkByteLimit::validate(QString& input, int& pos) const {
  if (ToGbk(input).size() <= static_cast<std::size_t>(maxBytes_)) return Acceptable;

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

  // Of the new text, the characters that fit, from its start.
  int used = 0;
  for (qsizetype i = 0; i < size; i += LengthOfCharacterAt(input, i)) {
    if (i < head || i >= size - tail) used += BytesOfCharacterAt(input, i);
  }
  qsizetype end = head;  // of the new text that is kept
  while (end < size - tail && used + BytesOfCharacterAt(input, end) <= maxBytes_) {
    used += BytesOfCharacterAt(input, end);
    end += LengthOfCharacterAt(input, end);
  }
  QString kept = input.left(end) + input.right(tail);
  // A text already over the limit before the change loses its end too; and
  // a cut that makes one character of a high and a low surrogate is counted
  // again.
  while (ToGbk(kept).size() > static_cast<std::size_t>(maxBytes_)) {
    if (end > head) {
      const qsizetype drop = StartsCharacter(kept, end - 1) ? 1 : 2;
      kept.remove(end - drop, drop);
      end -= drop;
    } else {
      kept.chop(StartsCharacter(kept, kept.size() - 1) ? 1 : 2);
      end = std::min(end, kept.size());
    }
  }
  input = kept;
  pos = static_cast<int>(end);
  return Acceptable;
}

}  // namespace quenlay
