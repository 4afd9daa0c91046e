// A label with a note (its tooltip): the results of the query pages
// (ResultLabel) and the about page's note on the databases (Label11). While
// it can have the focus it shows it with the style's focus rectangle, and a
// keyboard user who tabs onto it sees its note at once. The note, shown by
// the mouse or the keyboard, is wrapped to about 30 characters and placed
// where it covers no other such label of the page: beside the box that
// holds the label, or below the page's last one (above the first, or on the
// box's other side, when the screen has no room), inside the screen and
// away from the mouse pointer.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <algorithm>

class NoteLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The width a note wraps to, in characters as wide as a Chinese one.
  static constexpr int kNoteCharacters = 30;

  // Qt's tooltip window while it shows a note (a QLabel of the class
  // QTipLabel); null when none is shown.
  static QLabel* ShownNote() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->inherits("QTipLabel") && widget->isVisible()) return static_cast<QLabel*>(widget);
    }
    return nullptr;
  }

  // Shows the note, wrapped, in its place; nothing without a note.
  void ShowNote() {
    const QString note = toolTip();
    if (note.isEmpty()) return;
    // Qt's tooltip first shows the note unwrapped, beside the mouse pointer
    // as Qt places it (never under the pointer, which would leave the window
    // for the tooltip and so hide it); an animation would show it so before
    // it gets its size and place here.
    const bool animated = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    const QPoint pointer = QCursor::pos();
    QToolTip::showText(screen()->geometry().contains(pointer) ? pointer : mapToGlobal(rect().center()), note, this,
                       rect());
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, animated);
    QLabel* tip = ShownNote();
    if (!tip || tip->text() != note) return;
    // Wrapped to the width of kNoteCharacters Chinese characters, or
    // narrower for a shorter note.
    const QFontMetrics metrics(tip->font());
    const QString plain = Qt::mightBeRichText(note) ? QTextDocumentFragment::fromHtml(note).toPlainText() : note;
    const int wrapWidth = kNoteCharacters * metrics.horizontalAdvance(QChar(0x4E2D));
    const int textWidth = metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, plain).width();
    const QMargins margins = tip->contentsMargins();
    // As a QLabel adds them to its text: margin on both sides, indent on
    // one; and a pixel for advances that do not add up to whole pixels.
    const int width = textWidth + 2 * tip->margin() + std::max(0, tip->indent()) + margins.left() + margins.right() + 1;
    tip->setWordWrap(true);
    tip->setFixedSize(width, tip->heightForWidth(width));
    tip->move(NotePlace(tip->size()).topLeft());
  }

  // Where a note of `size` goes, in global coordinates (see above).
  QRect NotePlace(QSize size) const {
    // A little inside the screen's edges, which a window's position
    // rounded to device pixels may otherwise cross.
    const QRect screen = this->screen()->availableGeometry().adjusted(2, 2, -2, -2);
    const auto global = [](const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    const QRect self = global(this);
    const QRect box = parentWidget() ? global(parentWidget()) : self;
    QList<QRect> others;
    QRect all = self;
    for (const NoteLabel* other : window()->findChildren<NoteLabel*>()) {
      if (other == this || !other->isVisible()) continue;
      others << global(other);
      all |= others.back();
    }
    // Moved sideways into the screen, for the places above and below.
    const auto onScreen = [&screen](QRect place) {
      if (place.right() > screen.right()) place.moveRight(screen.right());
      if (place.left() < screen.left()) place.moveLeft(screen.left());
      return place;
    };
    constexpr int gap = 4;
    const QRect places[] = {
        QRect(QPoint(box.right() + 1 + gap, self.top()), size),
        onScreen(QRect(QPoint(self.left(), all.bottom() + 1 + gap), size)),
        onScreen(QRect(QPoint(self.left(), all.top() - gap - size.height()), size)),
        QRect(QPoint(box.left() - gap - size.width(), self.top()), size),
    };
    // Nor under the mouse pointer: a tooltip that appears there is left at
    // once, and Qt hides it.
    const QRect pointer(QCursor::pos() - QPoint(2, 2), QSize(5, 5));
    for (const QRect& place : places) {
      const bool free = std::none_of(others.begin(), others.end(), [&](const QRect& r) { return r.intersects(place); });
      if (free && !place.intersects(pointer) && screen.contains(place)) return place;
    }
    // A screen too small for any: below, as far inside as it goes.
    QRect place = onScreen(places[1]);
    if (place.bottom() > screen.bottom()) place.moveBottom(screen.bottom());
    if (place.top() < screen.top()) place.moveTop(screen.top());
    return place;
  }

 protected:
  bool event(QEvent* event) override {
    // The mouse's note, in the same place as the keyboard's.
    if (event->type() == QEvent::ToolTip) {
      ShowNote();
      return true;
    }
    return QLabel::event(event);
  }

  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_KeyboardFocusChange;  // shown however the focus came
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }

  static bool FromKeyboard(const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  }

  void focusInEvent(QFocusEvent* event) override {
    QLabel::focusInEvent(event);
    if (FromKeyboard(event)) ShowNote();
    update();
  }

  // The release of the Tab key that brought the focus here closes every
  // tooltip (Qt's tooltips close at any key): the note is shown again.
  void keyReleaseEvent(QKeyEvent* event) override {
    QLabel::keyReleaseEvent(event);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && hasFocus()) ShowNote();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLabel::focusOutEvent(event);
    if (!toolTip().isEmpty()) QToolTip::hideText();
    update();
  }
};
