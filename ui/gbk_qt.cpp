#include "ui/gbk_qt.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

bool GbkAvailable() { return Encoder().isValid() && Decoder().isValid(); }

std::string ToGbk(QStringView text) {
  // The converter drops a high surrogate that ends the text (it would wait for
  // its other half); like any character GBK cannot hold, it becomes "?".
  const bool endsInHalfPair = !text.isEmpty() && text.back().isHighSurrogate();
  QByteArray bytes = Encoder().encode(endsInHalfPair ? text.chopped(1) : text);
  if (endsInHalfPair) bytes += '?';
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromGbk(std::string_view gbk) {
  return Decoder().decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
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
