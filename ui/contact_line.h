// A read-only, borderless line of the about page (Edit3, Edit4). Unlike a
// plain line edit it does not select its text when it gets the focus, and it
// shows the focus, which a frameless read-only line would not, with the
// style's focus rectangle.
#pragma once

#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

class ContactLine : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelection);
  }

  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    if (!hasFocus()) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_KeyboardFocusChange;  // shown however the focus came
    option.backgroundColor = palette().color(QPalette::Base);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
};
