// A read-only, borderless line of the about page (Edit3, Edit4). Unlike a
// plain line edit it does not select its text when it gets the focus.
#pragma once

#include <QFocusEvent>
#include <QLineEdit>

class ContactLine : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelection);
  }
};
