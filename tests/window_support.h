// Helpers for driving the real window in Qt Test programs.
#pragma once

#include <qpa/qplatformwindow.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <memory>
#include <vector>

#include "ui/Unit1.h"
#include "ui/application.h"

namespace quenlay::test {

// The title a window system shows for a window title: Qt's platform windows
// (X11, Windows) add the application's display name to a title that does not
// end with it.
struct PlatformWindowTitle : QPlatformWindow {
  static QString Of(const QString& title) { return formatWindowTitle(title, QStringLiteral(" \u2014 ")); }
};

inline QString PlatformTitle(const QString& title) { return PlatformWindowTitle::Of(title); }

// A message box as the user saw it.
struct SeenBox {
  QString caption;  // as the window system shows it
  QMessageBox::Icon icon;
  QString text;
  QMessageBox::StandardButtons buttons;
};

// Watches for modal message boxes while it lives, notes each one and answers
// it: with the next of the given answers, or else with OK (No for a question).
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(std::deque<QMessageBox::StandardButton> answers = {}) : answers_(std::move(answers)) {
    connect(&timer_, &QTimer::timeout, this, [this] { AnswerOpenBox(); });
    timer_.start(2);
  }

  std::vector<SeenBox> seen;

 private:
  void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    seen.push_back({PlatformTitle(box->windowTitle()), box->icon(), box->text(), box->standardButtons()});
    QMessageBox::StandardButton answer = box->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
    box->button(answer)->click();
  }

  std::deque<QMessageBox::StandardButton> answers_;
  QTimer timer_;
};

// A new window, shown and active, as at start-up.
inline std::unique_ptr<TForm1> OpenWindow() {
  auto form = std::make_unique<TForm1>();
  form->show();
  if (!QTest::qWaitForWindowActive(form.get())) qFatal("the window did not become active");
  return form;
}

// The base of every window test program: the application is set up as the
// program sets it up, and each test function gets a new window, opened as at
// start-up, in `form`; Opened() runs next.
class WindowTestBase : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<TForm1> form;
  virtual void Opened() {}

 private slots:
  void initTestCase() { SetUpApplication(*qApp); }
  void init() {
    form = OpenWindow();
    Opened();
  }
  void cleanup() { form.reset(); }
};

// The first label inside the status bar: its panel 0.
inline QString StatusText(const TForm1& form) {
  const auto* bar = form.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
  const auto* panel = bar ? bar->findChild<QLabel*>() : nullptr;
  return panel ? panel->text() : QStringLiteral("<no status panel>");
}

// A control of the window by its object name; fails the test when missing.
template <typename Widget>
Widget* Control(const TForm1& form, const char* name) {
  auto* widget = form.findChild<Widget*>(QLatin1String(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

// The control that has the focus in the window (or gets it when the window
// is active again, after a message box).
inline QString FocusName(const TForm1& form) {
  const QWidget* focus = form.focusWidget();
  return focus ? focus->objectName() : QString();
}

// Types `text` into `widget` one key press per character, as a keyboard or an
// input method would, Chinese characters and emoji included.
inline void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    if (character.front().unicode() < 0x80) {
      QTest::keyClick(widget, character.front().toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
    i += length - 1;
  }
}

}  // namespace quenlay::test
