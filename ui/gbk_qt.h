// The edge between Qt's UTF-16 texts and the GBK bytes of the core, through
// the core's own converter (region/gbk_codec.h): Qt's would need a Qt built
// with ICU, which Qt's own Windows builds are not.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

#include <string>
#include <string_view>

namespace quenlay {

// GBK bytes of `text`; a character GBK cannot hold (an emoji, a lone
// surrogate) becomes "?", as on a Chinese Windows system.
std::string ToGbk(QStringView text);

// The text of GBK bytes; bytes that are no character become U+FFFD.
QString FromGbk(std::string_view gbk);

// Keeps a line edit's text within a number of GBK bytes, counted as the whole
// text converts. What is typed or pasted beyond the limit is cut at a
// character boundary: the text that was in the field before stays as it was,
// and of the new text only as much as fits goes in, from its start.
class GbkByteLimit : public QValidator {
 public:
  GbkByteLimit(int maxBytes, QLineEdit* edit);
  State validate(QString& input, int& pos) const override;
  int maxBytes() const { return maxBytes_; }

 private:
  int maxBytes_;
  QString before_;  // the edit's text before the change being validated
};

}  // namespace quenlay
