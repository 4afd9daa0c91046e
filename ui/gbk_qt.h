// The edge between Qt's UTF-16 texts and the GBK bytes of the core.
#pragma once

#include <QString>
#include <QValidator>

#include <string>
#include <string_view>

namespace quenlay {

// Whether this Qt build converts GBK. Without it every Chinese text would
// come out wrong, so the program checks this at start-up and stops.
bool GbkAvailable();

// GBK bytes of `text`; a character GBK cannot hold (an emoji, a lone
// surrogate) becomes "?", as on a Chinese Windows system.
std::string ToGbk(QStringView text);

// The text of GBK bytes.
QString FromGbk(std::string_view gbk);

// Keeps a line edit's text within a number of GBK bytes. What is typed or
// pasted beyond the limit is cut at a character boundary: the text already
// in the field stays, and of the new text only as much as fits goes in.
class GbkByteLimit : public QValidator {
 public:
  GbkByteLimit(int maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;
  int maxBytes() const { return maxBytes_; }

 private:
  int maxBytes_;
};

}  // namespace quenlay
