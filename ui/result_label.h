// A label that shows a result of a query (Label6 ... Label10, Label15,
// Label16, Label17). Its text can be selected and copied with the mouse and
// the keyboard (Ctrl+C, Ctrl+A, Qt's Chinese context menu); while it holds a
// text it is in the Tab order and shows the focus with the style's focus
// rectangle, and a keyboard user who tabs onto it sees its note (the
// tooltip) at once. Names that carry a note are drawn with a dotted
// underline: the whole text when it is marked (SetMarked), or each piece of
// a rich text drawn in a colour of its own. Its accessible name is what it
// holds, after the name of the result ("省份：北京市").
#pragma once

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

class ResultLabel : public QLabel {
 public:
  explicit ResultLabel(QWidget* parent = nullptr) : QLabel(parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    Update();
  }

  // Shows `text` (plain or rich); an auto-sized label fits itself to it.
  void SetResult(const QString& text, Qt::TextFormat format = Qt::PlainText) {
    setTextFormat(format);
    setText(text);
    if (property("autoSize").toBool()) adjustSize();
    Update();
  }

  // The whole text is a marked name (its colour and note are set apart).
  void SetMarked(bool marked) {
    marked_ = marked;
    update();
  }
  bool IsMarked() const { return marked_; }

  // The text as the user reads it, also when it is rich text.
  QString ShownText() const {
    return textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(text()).toPlainText() : text();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter painter(this);
    DrawDottedUnderlines(painter);
    if (!hasFocus()) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_KeyboardFocusChange;  // shown however the focus came
    option.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }

  void focusInEvent(QFocusEvent* event) override {
    QLabel::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool keyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (keyboard && !toolTip().isEmpty()) QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
    update();
  }

  // Qt's labels have a menu only for links: this one copies (the selection,
  // or the whole result when nothing is selected) and selects all, in Qt's
  // own words of its translation.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (text().isEmpty()) return QLabel::contextMenuEvent(event);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto withKeys = [](const char* text, QKeySequence::StandardKey key) {
      return QCoreApplication::translate("QWidgetTextControl", text) + u'\t' +
             QKeySequence(key).toString(QKeySequence::NativeText);
    };
    connect(menu->addAction(withKeys("&Copy", QKeySequence::Copy)), &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(hasSelectedText() ? selectedText() : ShownText()); });
    menu->addSeparator();
    connect(menu->addAction(withKeys("Select All", QKeySequence::SelectAll)), &QAction::triggered, this,
            [this] { setSelection(0, static_cast<int>(ShownText().size())); });
    menu->popup(event->globalPos());
    event->accept();
  }

  // The release of the Tab key that brought the focus here closes every
  // tooltip (Qt's tooltips close at any key): the note is shown again.
  void keyReleaseEvent(QKeyEvent* event) override {
    QLabel::keyReleaseEvent(event);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && hasFocus() && !toolTip().isEmpty())
      QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
  }

  void focusOutEvent(QFocusEvent* event) override {
    QLabel::focusOutEvent(event);
    if (!toolTip().isEmpty()) QToolTip::hideText();
    update();
  }

 private:
  // In the Tab order only while there is something to copy; the name of the
  // result before what it holds.
  void Update() {
    setFocusPolicy(text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    if (text().isEmpty() && hasFocus()) clearFocus();
    const QString name = property("resultName").toString();
    const QString shown = ShownText();
    setAccessibleName(shown.isEmpty() ? name : name + QStringLiteral(u"：") + shown);
  }

  // The text laid out as the label lays it out (no document margin, its
  // font, its width when it wraps), with a dotted line under each marked
  // piece in that piece's colour.
  void DrawDottedUnderlines(QPainter& painter) const {
    if (text().isEmpty() || (!marked_ && textFormat() != Qt::RichText)) return;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    if (textFormat() == Qt::RichText) {
      document.setHtml(text());
    } else {
      document.setPlainText(text());
    }
    const QRect area = contentsRect();
    if (wordWrap()) document.setTextWidth(area.width());
    const int height = static_cast<int>(document.size().height());
    int top = area.top();
    if (alignment() & Qt::AlignVCenter) top += (area.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) top += area.height() - height;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      const QPointF origin = layout->position() + QPointF(area.left(), top);
      for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        const QTextFragment fragment = piece.fragment();
        const bool coloured = fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush);
        if (!(marked_ || coloured)) continue;
        const QColor colour =
            coloured ? fragment.charFormat().foreground().color() : palette().color(QPalette::WindowText);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        const int first = fragment.position() - block.position();
        const int end = first + fragment.length();
        for (int i = 0; i < layout->lineCount(); ++i) {
          const QTextLine line = layout->lineAt(i);
          const int from = std::max(first, line.textStart());
          const int to = std::min(end, line.textStart() + line.textLength());
          if (from >= to) continue;
          const qreal y = origin.y() + line.y() + line.ascent() + 1.5;
          painter.drawLine(QPointF(origin.x() + line.cursorToX(from), y), QPointF(origin.x() + line.cursorToX(to), y));
        }
      }
    }
  }

  bool marked_ = false;
};
