#include "ui/gbk_qt.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quenlay {

namespace {

// Bytes of the one character (a surrogate pair counts as one) in `character`.
int GbkLength(QStringView character) {
  if (character.size() == 1 && character.front().unicode() < 0x80) return 1;
  return static_cast<int>(ToGbk(character).size());
}

// Length in UTF-16 units of the character that ends just before `end`.
qsizetype CharacterBefore(QStringView text, qsizetype end) {
  return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
}

}  // namespace

std::string ToGbk(QStringView text) {
  QStringEncoder encoder("GBK");
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromGbk(std::string_view gbk) {
  QStringDecoder decoder("GBK");
  return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

GbkByteLimit::GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State GbkByteLimit::validate(QString& input, int& pos) const {
  int excess = static_cast<int>(ToGbk(input).size()) - maxBytes_;
  if (excess <= 0) return Acceptable;
  // The new text ends at the cursor: drop it character by character from its
  // end until the rest fits.
  qsizetype cut = pos;
  while (excess > 0 && cut > 0) {
    const qsizetype length = CharacterBefore(input, cut);
    excess -= GbkLength(QStringView(input).mid(cut - length, length));
    cut -= length;
  }
  input.remove(cut, pos - cut);
  pos = static_cast<int>(cut);
  // A text set whole with the cursor at its start: cut its end instead.
  while (excess > 0 && !input.isEmpty()) {
    const qsizetype length = CharacterBefore(input, input.size());
    excess -= GbkLength(QStringView(input).right(length));
    input.chop(length);
  }
  pos = std::min(pos, static_cast<int>(input.size()));
  return Acceptable;
}

}  // namespace quenlay
