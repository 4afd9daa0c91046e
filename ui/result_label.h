// A label that shows a result of a query (Label6 ... Label10, Label15,
// Label16, Label17). Its text can be selected and copied with the mouse and
// the keyboard (Ctrl+C, Ctrl+A, Qt's Chinese context menu, opened by the
// mouse, the Menu key or Shift+F10); a drag selects from wherever in the
// label it starts. While it holds a text it is in the Tab order, and when
// the keyboard brings the focus to it, it selects its whole text, as a
// read-only field does, and shows its note (NoteLabel). Names that carry a
// note are drawn with a dotted underline below the text's descent: the
// whole text when it is marked (SetMarked), or each piece of a rich text
// drawn in a colour of its own. A line of names (SetNames) breaks between
// two names, never inside one, and a label that wraps grows downwards to
// hold all its lines. Its accessible name is what it holds, after the name
// of the result ("省份：北京市").
#pragma once

#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "ui/note_label.h"

class ResultLabel : public NoteLabel {
  Q_OBJECT

 public:
  explicit ResultLabel(QWidget* parent = nullptr) : NoteLabel(parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    Update();
  }

  // Shows `text` (plain or rich); an auto-sized label fits itself to it.
  void SetResult(const QString& text, Qt::TextFormat format = Qt::PlainText) {
    shown_ = format == Qt::RichText ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    Show(text, format);
  }

  // A name of a result line; one with a colour is drawn in it.
  struct Name {
    QString text;
    QColor colour = QColor();
  };

  // Shows the names joined by single spaces, as plain text, or as rich text
  // when a name has a colour. Where the line is too long for the label, it
  // breaks at the space before the name that does not fit.
  void SetNames(const QList<Name>& names) {
    QStringList texts;
    for (const Name& name : names) texts << name.text;
    shown_ = texts.join(u' ');
    // The spaces where the line breaks; each becomes a line separator, so
    // that the label's text keeps the positions of what it shows.
    QList<bool> breaks(names.size(), false);
    const auto compose = [&](bool rich) {
      QString text;
      for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) text += breaks[i] ? (rich ? QStringLiteral("<br>") : QString(QChar::LineSeparator)) : QString(u' ');
        if (!rich) {
          text += names[i].text;
        } else if (names[i].colour.isValid()) {
          text += QStringLiteral("<span style=\"color: %1\">%2</span>")
                      .arg(names[i].colour.name(), names[i].text.toHtmlEscaped());
        } else {
          text += names[i].text.toHtmlEscaped();
        }
      }
      return text;
    };
    if (wordWrap()) {
      // The line as the label lays it out; a line that ends inside a name
      // breaks before that name instead, until every line ends at a space.
      for (;;) {
        QTextDocument document;
        Prepare(document);
        document.setPlainText(compose(false));
        document.size();  // laid out
        const QTextLayout* layout = document.begin().layout();
        qsizetype brokenBefore = -1;
        for (int i = 0; i + 1 < layout->lineCount() && brokenBefore < 0; ++i) {
          const QTextLine line = layout->lineAt(i);
          const int end = line.textStart() + line.textLength();  // the first position of the next line
          const QChar last = shown_.at(end - 1);
          if (last == u' ') continue;
          // The name the line ends in: the last one that starts on this line.
          qsizetype start = 0;
          for (qsizetype n = 0; n < names.size(); start += names[n].text.size() + 1, ++n) {
            if (start > line.textStart() && start < end && !breaks[n] && !names[n].text.isEmpty()) brokenBefore = n;
          }
        }
        if (brokenBefore < 0) break;
        breaks[brokenBefore] = true;
      }
    }
    const bool rich = std::any_of(names.begin(), names.end(), [](const Name& name) { return name.colour.isValid(); });
    Show(rich ? QStringLiteral("<span style=\"white-space: pre\">%1</span>").arg(compose(true)) : compose(false),
         rich ? Qt::RichText : Qt::PlainText);
  }

  // The whole text is a marked name (its colour and note are set apart).
  void SetMarked(bool marked) {
    marked_ = marked;
    Fit();
    update();
  }
  bool IsMarked() const { return marked_; }

  // The text as the user reads it, also when it is rich text or broken
  // over lines.
  QString ShownText() const { return shown_; }

  // What is selected, as ShownText() has it.
  QString SelectedShownText() const {
    return hasSelectedText() ? shown_.mid(selectionStart(), selectedText().size()) : QString();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    NoteLabel::paintEvent(event);
    QPainter painter(this);
    DrawDottedUnderlines(painter);
  }

  // From the keyboard, the whole text is selected, so that Ctrl+C copies it
  // and the user sees what will be copied.
  void focusInEvent(QFocusEvent* event) override {
    NoteLabel::focusInEvent(event);
    if (FromKeyboard(event)) setSelection(0, static_cast<int>(shown_.size()));
  }

  // As a read-only field, it shows a selection only while it has the focus
  // (and keeps it for its menu and while the window is in the background).
  void focusOutEvent(QFocusEvent* event) override {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && hasSelectedText())
      setSelection(0, 0);
    NoteLabel::focusOutEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // The keyboard's ways to the menu: the Menu key and Shift+F10.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, height()), mapToGlobal(QPoint(0, height())));
      contextMenuEvent(&menu);
      event->accept();
      return;
    }
    // The selection as shown, whatever lines it is broken into.
    if (event == QKeySequence::Copy) {
      if (hasSelectedText()) QGuiApplication::clipboard()->setText(SelectedShownText());
      event->accept();
      return;
    }
    NoteLabel::keyPressEvent(event);
  }

  // A press anywhere in the label starts a new selection there: beside or
  // below the text it counts as a press on the nearest glyphs, and on a
  // selection it starts another (rather than dragging the selected text).
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && hasSelectedText())
      setSelection(0, 0);
    ForText(event, [this](QMouseEvent* moved) { NoteLabel::mousePressEvent(moved); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    ForText(event, [this](QMouseEvent* moved) { NoteLabel::mouseMoveEvent(moved); });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    ForText(event, [this](QMouseEvent* moved) { NoteLabel::mouseReleaseEvent(moved); });
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    ForText(event, [this](QMouseEvent* moved) { NoteLabel::mouseDoubleClickEvent(moved); });
  }

  // Qt's labels have a menu only for links: this one copies (the selection,
  // or the whole result when nothing is selected) and selects all, in Qt's
  // own words of its translation. From the keyboard it opens below the
  // label; one menu at a time.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (text().isEmpty()) return NoteLabel::contextMenuEvent(event);
    event->accept();
    if (menu_ && menu_->isVisible()) return;
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    const auto withKeys = [](const char* text, QKeySequence::StandardKey key) {
      return QCoreApplication::translate("QWidgetTextControl", text) + u'\t' +
             QKeySequence(key).toString(QKeySequence::NativeText);
    };
    connect(menu_->addAction(withKeys("&Copy", QKeySequence::Copy)), &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(hasSelectedText() ? SelectedShownText() : ShownText()); });
    menu_->addSeparator();
    connect(menu_->addAction(withKeys("Select All", QKeySequence::SelectAll)), &QAction::triggered, this,
            [this] { setSelection(0, static_cast<int>(shown_.size())); });
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    menu_->popup(keyboard ? mapToGlobal(QPoint(0, height())) : event->globalPos());
  }

 private:
  // Logical pixels below the text for the dotted underline, which is one
  // device pixel below the descent and one (at 100 %) or two (200 %) thick.
  static constexpr int kUnderlineRoom = 3;

  void Show(const QString& text, Qt::TextFormat format) {
    setTextFormat(format);
    setText(text);
    Fit();
    Update();
  }

  // Room below the text for the dotted underline: always in a label that
  // sizes itself (so that marking moves nothing), in one that wraps only
  // while it draws one (a full name of two lines then keeps clear of the
  // code below it).
  int UnderlineRoom() const { return wordWrap() && !marked_ && textFormat() != Qt::RichText ? 0 : kUnderlineRoom; }

  // The label's size for its text: an auto-sized one fits it, one that
  // wraps holds all its lines and is never shorter than the form made it.
  void Fit() {
    // Set again each time: a QFrame sets its margins anew when its style
    // changes while it has no size.
    if (contentsMargins() != QMargins(0, 0, 0, UnderlineRoom())) setContentsMargins(0, 0, 0, UnderlineRoom());
    if (property("autoSize").toBool()) adjustSize();
    if (wordWrap()) {
      if (formHeight_ < 0) formHeight_ = height();
      resize(width(), std::max(formHeight_, heightForWidth(width())));
    }
  }

  // In the Tab order only while there is something to copy; the name of the
  // result before what it holds. A name that stays the same is not set
  // again, so a screen reader hears of real changes only.
  void Update() {
    setFocusPolicy(text().isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    if (text().isEmpty() && hasFocus()) clearFocus();
    const QString name = property("resultName").toString();
    const QString accessible = shown_.isEmpty() ? name : name + QStringLiteral(u"：") + shown_;
    if (accessibleName() != accessible) setAccessibleName(accessible);
  }

  // A document laid out as the label lays out its text: no margin, its
  // font, its width when it wraps.
  void Prepare(QTextDocument& document) const {
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    if (wordWrap()) document.setTextWidth(contentsRect().width());
  }
  // The same, holding `text` in the label's format.
  void Prepare(QTextDocument& document, const QString& text) const {
    Prepare(document);
    if (textFormat() == Qt::RichText) {
      document.setHtml(text);
    } else {
      document.setPlainText(text);
    }
  }

  // The mouse event at the nearest point of the text, for Qt's label.
  template <typename Handler>
  void ForText(QMouseEvent* event, Handler handler) {
    QTextDocument document;
    Prepare(document, text());
    const QRect area = contentsRect();
    const int bottom = area.top() + std::max(1, static_cast<int>(document.size().height())) - 1;
    QPointF at = event->position();
    at.setY(std::clamp<qreal>(at.y(), area.top(), std::min(bottom, area.bottom())));
    QMouseEvent moved(event->type(), at, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    handler(&moved);
    event->setAccepted(moved.isAccepted());
  }

  // The text laid out as the label lays it out, with a dotted line under
  // each marked piece in that piece's colour, in whole device pixels below
  // the line's descent.
  void DrawDottedUnderlines(QPainter& painter) const {
    if (text().isEmpty() || (!marked_ && textFormat() != Qt::RichText)) return;
    QTextDocument document;
    Prepare(document, text());
    const QRect area = contentsRect();
    const int height = static_cast<int>(document.size().height());
    int top = area.top();
    if (alignment() & Qt::AlignVCenter) top += (area.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) top += area.height() - height;
    const qreal ratio = devicePixelRatioF();
    const qreal thickness = std::max<qreal>(1, std::round(ratio));  // device pixels
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      const QPointF origin = layout->position() + QPointF(area.left(), top);
      for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        const QTextFragment fragment = piece.fragment();
        const bool coloured = fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush);
        if (!(marked_ || coloured)) continue;
        const QColor colour =
            coloured ? fragment.charFormat().foreground().color() : palette().color(QPalette::WindowText);
        painter.setPen(QPen(colour, thickness / ratio, Qt::DotLine, Qt::FlatCap));
        const int first = fragment.position() - block.position();
        const int end = first + fragment.length();
        for (int i = 0; i < layout->lineCount(); ++i) {
          const QTextLine line = layout->lineAt(i);
          const int from = std::max(first, line.textStart());
          int to = std::min(end, line.textStart() + line.textLength());
          // Not under the space or the line separator that ends a line.
          while (to > from && block.text().at(to - 1).isSpace()) --to;
          if (from >= to) continue;
          const qreal descent = origin.y() + line.y() + line.ascent() + line.descent();
          const qreal y = (std::ceil(descent * ratio) + thickness / 2) / ratio;
          painter.drawLine(QPointF(origin.x() + line.cursorToX(from), y), QPointF(origin.x() + line.cursorToX(to), y));
        }
      }
    }
  }

  bool marked_ = false;
  QString shown_;
  int formHeight_ = -1;
  QPointer<QMenu> menu_;
};
