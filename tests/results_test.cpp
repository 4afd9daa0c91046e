// The results of the three query pages as a user reads, copies and reaches
// them: names the code history corrects, notes, impossible birth dates, copy
// with mouse and keyboard, the Tab order, accessible names, the focus frame
// of the buttons, lists that open at their top, and the pictures for the
// screen's pixel ratio. On the real window (QT_QPA_PLATFORM=offscreen).
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <string>
#include <vector>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "idnumber/check_digit.h"
#include "ui/result_label.h"
#include "window_support.h"

using quenlay::test::BoxAnswerer;
using quenlay::test::Control;
using quenlay::test::FocusName;
using quenlay::test::StatusText;
using quenlay::test::TypeText;

namespace {

// Seventeen digits and their check character.
QString WithCheck(const QString& seventeen) {
  return seventeen + QString::fromStdString(quenlay::CalcCheckDigit(seventeen.toStdString()));
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// Notes the actions of the first menu shown while it lives, and triggers
// its copy action.
class MenuCatcher : public QObject {
 public:
  MenuCatcher() { qApp->installEventFilter(this); }
  ~MenuCatcher() override { qApp->removeEventFilter(this); }
  QStringList actions;
  QPoint shownAt;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::Show || !actions.isEmpty()) return false;
    shownAt = menu->pos();
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) actions << action->text();
    }
    QTimer::singleShot(0, menu, [menu] {
      for (QAction* action : menu->actions()) {
        if (action->text().startsWith(u"复制(&C)"_qs)) action->trigger();
      }
      menu->close();
    });
    return false;
  }
};

// Records the accessibility events of the window while it lives: the
// object's name and, for a name change or a showing, the name it has then.
class AccessibleEvents {
 public:
  struct Seen {
    QAccessible::Event type;
    QString object;
    QString name;
  };

  // Qt hands events to the handler only while its platform's
  // accessibility is active, as it is while a screen reader runs.
  AccessibleEvents() {
    seen().clear();
    QAccessible::installUpdateHandler(&Record);
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
      platform->setActive(true);
  }
  ~AccessibleEvents() {
    QAccessible::installUpdateHandler(nullptr);
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
      platform->setActive(false);
  }
  static bool active() { return QAccessible::isActive(); }

  // The events of `type` for objects whose names are in `objects` (or for
  // any object when empty).
  std::vector<Seen> Of(QAccessible::Event type, const QStringList& objects = {}) const {
    std::vector<Seen> found;
    for (const Seen& event : seen()) {
      if (event.type == type && (objects.isEmpty() || objects.contains(event.object))) found.push_back(event);
    }
    return found;
  }
  void Clear() { seen().clear(); }

 private:
  static std::vector<Seen>& seen() {
    static std::vector<Seen> events;
    return events;
  }
  static void Record(QAccessibleEvent* event) {
    QObject* object = event->object();
    QAccessibleInterface* face = event->accessibleInterface();
    seen().push_back({event->type(), object ? object->objectName() : QString(),
                      face && face->isValid() ? face->text(QAccessible::Name) : QString()});
  }
};

const QStringList kIdResults{u"Label6"_qs, u"Label7"_qs, u"Label8"_qs, u"Label9"_qs, u"Label10"_qs};

}  // namespace

class ResultsTest : public quenlay::test::WindowTestBase {
  Q_OBJECT

 private:
  QTabWidget* pages = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit5 = nullptr;

  ResultLabel* Result(const char* name) const { return Control<ResultLabel>(*form, name); }

  void ShowPage(const char* name) { pages->setCurrentWidget(Control<QWidget>(*form, name)); }

  void QueryId(const QString& number) {
    ShowPage("TabSheet1");
    Edit1->setFocus();
    Edit1->selectAll();
    QTest::keyClick(Edit1, Qt::Key_Delete);
    TypeText(Edit1, number);
    QTest::keyClick(Edit1, Qt::Key_Return);
  }

  void QueryPrefix(const QString& entry) {
    ShowPage("TabSheet4");
    Edit5->setFocus();
    Edit5->selectAll();
    QTest::keyClick(Edit5, Qt::Key_Delete);
    TypeText(Edit5, entry);
    QTest::keyClick(Edit5, Qt::Key_Return);
  }

  void Choose(const char* list, const QString& text) {
    auto* box = Control<QComboBox>(*form, list);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  QColor PlainColour() const { return Control<QLabel>(*form, "Label1")->palette().color(QPalette::WindowText); }

  // Shows the results of a case: an ID number (18 characters), a prefix
  // (2 to 6 digits) or a choice of the reverse page ("省|市|县").
  void ShowResults(const QString& entry) {
    if (entry.contains(u'|')) {
      ShowPage("TabSheet3");
      const QStringList choices = entry.split(u'|');
      const char* lists[] = {"ComboBox1", "ComboBox2", "ComboBox3"};
      for (int i = 0; i < choices.size(); ++i) Choose(lists[i], choices[i]);
    } else if (entry.size() == 18) {
      QueryId(entry);
    } else if (entry == u"about"_qs) {
      ShowPage("TabSheet2");
    } else {
      QueryPrefix(entry);
    }
  }

  // Gives `control` the focus with the Tab key, from the control before it.
  // (Pressed on the control before, released on this one, as a keyboard does.)
  void TabOnto(QWidget* control) {
    QWidget* before = control;
    do {
      before = before->previousInFocusChain();
    } while (before != control && (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible()));
    before->setFocus();
    QTest::keyPress(before, Qt::Key_Tab);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
  }

  // The other results of the page `label` is on, in global coordinates.
  QList<QRect> OtherResults(const QWidget* label) const {
    QList<QRect> others;
    for (const NoteLabel* other : form->findChildren<NoteLabel*>()) {
      if (other != label && other->isVisible()) others << QRect(other->mapToGlobal(QPoint(0, 0)), other->size());
    }
    return others;
  }

  void Opened() override {
    pages = Control<QTabWidget>(*form, "PageControl1");
    Edit1 = Control<QLineEdit>(*form, "Edit1");
    Edit5 = Control<QLineEdit>(*form, "Edit5");
  }

 private slots:
  // ------------------------------------------------ names the history corrects

  void idPageNames_data() {
    QTest::addColumn<QString>("seventeen");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("note");  // empty: a name from a list, unmarked
    QTest::newRow("469025 born 2010") << "46902520100101001" << u"白沙黎族自治县"_qs
                                      << u"行政区划代码历史数据：2001-2024年使用此名称"_qs;
    QTest::newRow("410307 born 2022") << "41030720220101001" << u"偃师区"_qs
                                      << u"行政区划代码历史数据：2021-2024年使用此名称"_qs;
    QTest::newRow("232701 born 2019") << "23270120190101001" << u"漠河市"_qs
                                      << u"行政区划代码历史数据：2018-2024年使用此名称"_qs;
    QTest::newRow("150206 born 1990") << "15020619900101001" << u"白云鄂博矿区"_qs
                                      << u"行政区划代码历史数据：1983-2024年使用此名称"_qs;
    QTest::newRow("220604 born 1980") << "22060419800101001" << u"临江区"_qs
                                      << u"行政区划代码历史数据：1986-1991年使用此名称（1980年时此代码未在使用）"_qs;
    QTest::newRow("420600 born 2015, a renaming") << "42060020150101001" << u"襄樊市"_qs << QString();
    QTest::newRow("132201 born 2000, code out of use")
        << "13220120000101001" << u"南宫市"_qs
        << u"行政区划代码历史数据：1986-1992年使用此名称（2000年时此代码已停用）"_qs;
  }

  void idPageNames() {
    QFETCH(QString, seventeen);
    QFETCH(QString, county);
    QFETCH(QString, note);
    QueryId(WithCheck(seventeen));
    ResultLabel* label = Result("Label8");
    QCOMPARE(label->text(), county);
    QCOMPARE(label->toolTip(), note);
    QCOMPARE(label->accessibleDescription(), note);
    QCOMPARE(label->IsMarked(), !note.isEmpty());
    QCOMPARE(label->palette().color(QPalette::WindowText) != PlainColour(), !note.isEmpty());
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
  }

  // ------------------------------------------------ kinds of number

  // What each kind shows in the five labels ("|" between them) and the
  // note of the label that says what the number is: none for a resident's.
  void idPageKinds_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("marked");  // the object name of the marked label, or empty
    QTest::addColumn<QString>("note");
    const QString permit = u"港澳台居民居住证号码（2018年起签发）"_qs;
    const QString card = u"外国人永久居留身份证号码（2023年版）"_qs;
    QTest::newRow("resident") << "110101199003070011" << u"北京市|市辖区|东城区|男|1990年03月07日"_qs << QString()
                              << QString();
    QTest::newRow("Hong Kong") << "810000199408230021" << u"香港特别行政区|||女|1994年08月23日"_qs << "Label6"
                               << permit;
    QTest::newRow("Macao") << "820000199501010017" << u"澳门特别行政区|||男|1995年01月01日"_qs << "Label6" << permit;
    QTest::newRow("Taiwan") << "830000199201300022" << u"台湾地区|||女|1992年01月30日"_qs << "Label6" << permit;
    QTest::newRow("foreigner") << "911840198001010013" << u"北京市|国籍：美国||男|1980年01月01日"_qs << "Label6"
                               << card;
    QTest::newRow("foreigner, unknown country")
        << "911999198001010028" << u"北京市|国籍：未知国籍代码 999||女|1980年01月01日"_qs << "Label6" << card;
    QTest::newRow("foreigner, no province 00")
        << "900840198001010010" << u"|国籍：美国||男|1980年01月01日"_qs << "Label7" << card;
  }

  void idPageKinds() {
    QFETCH(QString, number);
    QFETCH(QString, labels);
    QFETCH(QString, marked);
    QFETCH(QString, note);
    // After a number whose names are all marked, so that every old mark must go.
    QueryId(WithCheck(u"22060419800101001"_qs));
    QVERIFY(Result("Label8")->IsMarked());
    BoxAnswerer answerer;
    QueryId(number);
    QCOMPARE(answerer.seen.size(), 0u);  // no box
    QStringList shown;
    for (const char* name : {"Label6", "Label7", "Label8", "Label9", "Label10"}) shown << Result(name)->text();
    QCOMPARE(shown.join(u'|'), labels);
    for (const char* name : {"Label6", "Label7", "Label8"}) {
      ResultLabel* label = Result(name);
      const QString expected = marked == QLatin1String(name) ? note : QString();
      QCOMPARE(label->toolTip(), expected);
      QCOMPARE(label->accessibleDescription(), expected);
      QCOMPARE(label->IsMarked(), !expected.isEmpty());
      QCOMPARE(label->palette().color(QPalette::WindowText) != PlainColour(), !expected.isEmpty());
    }
    if (!marked.isEmpty()) {
      const QString name = marked == u"Label6"_qs ? u"省份"_qs : u"城市"_qs;
      QCOMPARE(AccessibleName(Result(qPrintable(marked))), name + u"："_qs + Result(qPrintable(marked))->text());
    }
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
    QCOMPARE(FocusName(*form), u"Edit1"_qs);
  }

  void prefixPageNamesTheLatestName() {
    QueryPrefix(u"469025"_qs);
    ResultLabel* line = Result("Label17");
    QCOMPARE(line->ShownText(), u"海南省 省直辖县级行政单位 白沙黎族自治县"_qs);
    QCOMPARE(line->toolTip(), u"白沙黎族自治县：2001-2024年使用此名称（行政区划代码历史数据）"_qs);
    QueryPrefix(u"420600"_qs);
    QCOMPARE(line->ShownText(), u"湖北省 襄樊市 "_qs);
    QCOMPARE(line->toolTip(), QString());
  }

  void reversePageMarksAContradictedChoice() {
    ShowPage("TabSheet3");
    Choose("ComboBox1", u"海南省"_qs);
    Choose("ComboBox2", u"省直辖县级行政单位"_qs);
    Choose("ComboBox3", u"定安县"_qs);
    ResultLabel* code = Result("Label16");
    QCOMPARE(code->text(), u"469025"_qs);  // the 2006 list's code stays
    QCOMPARE(code->toolTip(),
             u"行政区划代码历史数据：469025从未名为定安县；定安县的代码为442125（1981-1987年）、"
             u"460025（1988-2000年）、469021（2001-2024年）"_qs);
    QCOMPARE(code->accessibleDescription(), code->toolTip());
    QVERIFY(code->IsMarked());
    QVERIFY(code->palette().color(QPalette::WindowText) != PlainColour());
    Choose("ComboBox3", u"五指山市"_qs);
    QCOMPARE(code->text(), u"469001"_qs);
    QCOMPARE(code->toolTip(), QString());
    QVERIFY(!code->IsMarked());
    // A name the history has under no code at all.
    Choose("ComboBox1", u"内蒙古自治区"_qs);
    QCOMPARE(code->toolTip(), QString());  // a new province clears the mark
    Choose("ComboBox2", u"包头市"_qs);
    Choose("ComboBox3", u"白云矿区"_qs);
    QCOMPARE(code->text(), u"150206"_qs);
    QCOMPARE(code->toolTip(), u"行政区划代码历史数据：150206从未名为白云矿区；也没有别的代码名为白云矿区"_qs);
  }

  // ------------------------------------------------ impossible birth dates

  void birthDates_data() {
    QTest::addColumn<QString>("date");  // YYYYMMDD
    QTest::addColumn<QString>("note");
    const QString noDay = u"出生日期无效：没有这一天"_qs;
    QTest::newRow("2013-02-30") << "20130230" << noDay;
    QTest::newRow("0000-01-01") << "00000101" << noDay;
    QTest::newRow("tomorrow") << QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs)
                              << u"出生日期无效：晚于今天"_qs;
    QTest::newRow("today") << QDate::currentDate().toString(u"yyyyMMdd"_qs) << QString();
    QTest::newRow("2000-02-29, a leap year") << "20000229" << QString();
    QTest::newRow("1900-02-29, no leap year") << "19000229" << noDay;
    QTest::newRow("1990-03-07") << "19900307" << QString();
  }

  void birthDates() {
    QFETCH(QString, date);
    QFETCH(QString, note);
    BoxAnswerer answerer;
    QueryId(WithCheck(u"110101"_qs + date + u"001"_qs));
    QCOMPARE(answerer.seen.size(), 0u);  // no box
    ResultLabel* label = Result("Label10");
    QCOMPARE(label->text(), date.left(4) + u"年"_qs + date.mid(4, 2) + u"月"_qs + date.mid(6, 2) + u"日"_qs);
    QCOMPARE(label->toolTip(), note);
    QCOMPARE(label->accessibleDescription(), note);
    QCOMPARE(label->IsMarked(), !note.isEmpty());
    QCOMPARE(label->palette().color(QPalette::WindowText) != PlainColour(), !note.isEmpty());
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);  // the status bar as for any date
  }

  // ------------------------------------------------ a keystroke that changes nothing

  void aRefusedKeystrokeClearsNothing() {
    QueryId(u"110101190001010014"_qs);
    QCOMPARE(Result("Label6")->text(), u"北京市"_qs);
    QTest::keyClick(Edit1, Qt::Key_5);  // the field is full: refused
    QCOMPARE(Edit1->text(), u"110101190001010014"_qs);
    QCOMPARE(Result("Label6")->text(), u"北京市"_qs);
    QCOMPARE(Result("Label10")->text(), u"1900年01月01日"_qs);
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
    QTest::keyClick(Edit1, Qt::Key_Backspace);  // a real change still clears
    QCOMPARE(Result("Label6")->text(), QString());
    QCOMPARE(StatusText(*form), u"等待查询"_qs);

    QueryPrefix(u"120116"_qs);
    QCOMPARE(Result("Label17")->ShownText(), u"天津市 市辖区 滨海新区"_qs);
    QTest::keyClick(Edit5, Qt::Key_7);
    QCOMPARE(Edit5->text(), u"120116"_qs);
    QCOMPARE(Result("Label17")->ShownText(), u"天津市 市辖区 滨海新区"_qs);
    QVERIFY(!Result("Label17")->toolTip().isEmpty());
    QTest::keyClick(Edit5, Qt::Key_Backspace);
    QCOMPARE(Result("Label17")->text(), QString());
  }

  // ------------------------------------------------ copying results

  void copyWithTheKeyboard() {
    QueryId(u"132201198401010010"_qs);
    QueryPrefix(u"132201"_qs);
    const struct {
      const char* page;
      const char* label;
      QString text;
    } cases[] = {{"TabSheet1", "Label6", u"河北省"_qs},
                 {"TabSheet1", "Label7", u"邢台地区"_qs},
                 {"TabSheet1", "Label8", u"南宫市"_qs},
                 {"TabSheet1", "Label9", u"男"_qs},
                 {"TabSheet1", "Label10", u"1984年01月01日"_qs},
                 {"TabSheet4", "Label17", u"河北省 邢台地区 南宫市"_qs},
                 // Showing the reverse page clears it: chosen last, on the page.
                 {"TabSheet3", "Label15", u"北京市东城区"_qs},
                 {"TabSheet3", "Label16", u"110101"_qs}};
    for (const auto& c : cases) {
      if (pages->currentWidget() != Control<QWidget>(*form, c.page)) {
        pages->setCurrentWidget(Control<QWidget>(*form, c.page));
        if (c.page == std::string("TabSheet3")) {
          Choose("ComboBox1", u"北京市"_qs);
          Choose("ComboBox2", u"市辖区"_qs);
          Choose("ComboBox3", u"东城区"_qs);
        }
      }
      ResultLabel* label = Result(c.label);
      QVERIFY2(label->focusPolicy() & Qt::TabFocus, c.label);
      label->setFocus(Qt::TabFocusReason);
      QVERIFY2(label->hasFocus(), c.label);
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(QGuiApplication::clipboard()->text(), c.text);
      QCOMPARE(label->ShownText(), c.text);
      QCOMPARE(AccessibleName(label), label->property("resultName").toString() + u"："_qs + c.text);
    }
  }

  void selectWithTheMouseAndTheChineseMenu() {
    QueryId(u"53042819800606002X"_qs);
    ResultLabel* county = Result("Label8");
    QCOMPARE(county->text(), u"元江哈尼族彝族傣族自治县"_qs);
    // A drag over the whole name selects it.
    const int middle = county->height() / 2;
    QTest::mousePress(county, Qt::LeftButton, Qt::NoModifier, QPoint(1, middle));
    QTest::mouseMove(county, QPoint(county->width() - 1, middle));
    QTest::mouseRelease(county, Qt::LeftButton, Qt::NoModifier, QPoint(county->width() - 1, middle));
    QCOMPARE(county->selectedText(), county->text());
    // The right-click menu is Qt's, in Chinese, and copies.
    QGuiApplication::clipboard()->clear();
    MenuCatcher catcher;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, middle), county->mapToGlobal(QPoint(2, middle)));
    QApplication::sendEvent(county, &event);
    QTRY_VERIFY(!catcher.actions.isEmpty());
    const QStringList actions = catcher.actions;
    QCOMPARE(actions, (QStringList{u"复制(&C)\tCtrl+C"_qs, u"全选\tCtrl+A"_qs}));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), county->text());
  }

  // ------------------------------------------------ keyboard, copy, mouse

  // Tab onto a result selects its whole text, shown, and Ctrl+C copies it
  // as it reads, also over the lines it is broken into; the selection goes
  // with the focus.
  void tabOntoAResultAndCopy_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("省份") << "110101190001010014"
                          << "Label6" << u"北京市"_qs;
    QTest::newRow("城市, a history name") << "132201198401010010"
                                          << "Label7" << u"邢台地区"_qs;
    QTest::newRow("区县") << "132201198401010010"
                          << "Label8" << u"南宫市"_qs;
    QTest::newRow("性别") << "110101190001010014"
                          << "Label9" << u"男"_qs;
    QTest::newRow("出生日期") << "110101190001010014"
                              << "Label10" << u"1900年01月01日"_qs;
    QTest::newRow("prefix line on two lines") << "469025"
                                              << "Label17" << u"海南省 省直辖县级行政单位 白沙黎族自治县"_qs;
    QTest::newRow("full name") << u"北京市|市辖区|东城区"_qs << "Label15" << u"北京市东城区"_qs;
    QTest::newRow("code") << u"海南省|省直辖县级行政单位|定安县"_qs << "Label16" << u"469025"_qs;
  }

  void tabOntoAResultAndCopy() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(QString, text);
    ShowResults(entry);
    ResultLabel* result = Result(qPrintable(label));
    TabOnto(result);
    QVERIFY(result->hasFocus());
    QCOMPARE(result->SelectedShownText(), text);
    QGuiApplication::clipboard()->setText(u"before"_qs);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QTest::keyClick(result, Qt::Key_Tab);
    QVERIFY(!result->hasFocus());
    QVERIFY(!result->hasSelectedText());
  }

  // The Menu key and Shift+F10 open a result's menu, below the label.
  void theMenuFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }

  void theMenuFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QueryId(u"53042819800606002X"_qs);
    ResultLabel* county = Result("Label8");
    TabOnto(county);
    QTest::keyClick(county, Qt::Key_Right);  // nothing selected: the menu copies the whole result
    QVERIFY(!county->hasSelectedText());
    QGuiApplication::clipboard()->clear();
    MenuCatcher catcher;
    QTest::keyClick(county, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!catcher.actions.isEmpty());
    QCOMPARE(catcher.actions, (QStringList{u"复制(&C)\tCtrl+C"_qs, u"全选\tCtrl+A"_qs}));
    QCOMPARE(catcher.shownAt, county->mapToGlobal(QPoint(0, county->height())));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), county->text());
  }

  // A drag selects from wherever in the label it starts: beside or below the
  // text, and on a selection (which it replaces, not drags).
  void aDragStartsAnywhereInTheLabel_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QPointF>("from");  // in parts of the label's width and height
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("whole");  // the whole text selected, or a part from its middle to its end
    QTest::newRow("beside the text, to its start") << "110101"
                                                   << "Label17" << QPointF(0.95, 0.3) << QPointF(0, 0.3) << true;
    QTest::newRow("below the text, to its start") << "110101"
                                                  << "Label17" << QPointF(0.95, 0.9) << QPointF(0, 0.2) << true;
    QTest::newRow("below the start, to the end") << "110101"
                                                 << "Label17" << QPointF(0, 0.95) << QPointF(0.95, 0.95) << true;
    QTest::newRow("on a selection, a new one") << "110101190001010014"
                                               << "Label10" << QPointF(0.5, 0.5) << QPointF(1, 0.5) << false;
  }

  void aDragStartsAnywhereInTheLabel() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, whole);
    ShowResults(entry);
    ResultLabel* result = Result(qPrintable(label));
    TabOnto(result);  // the whole text selected
    const auto at = [result](QPointF part) {
      return QPoint(std::min(result->width() - 1, int(part.x() * result->width())),
                    std::min(result->height() - 1, int(part.y() * result->height())));
    };
    QTest::mousePress(result, Qt::LeftButton, Qt::NoModifier, at(from));
    QTest::mouseMove(result, at((from + to) / 2));
    QTest::mouseMove(result, at(to));
    QTest::mouseRelease(result, Qt::LeftButton, Qt::NoModifier, at(to));
    const QString selected = result->SelectedShownText();
    if (whole) {
      QCOMPARE(selected, result->ShownText());
    } else {
      QVERIFY2(!selected.isEmpty() && selected.size() < result->ShownText().size(), qPrintable(selected));
      QVERIFY2(result->ShownText().endsWith(selected), qPrintable(selected));
    }
  }

  // ------------------------------------------------ keyboard

  // The results join the Tab order after the query button of their page,
  // and only while they hold something; Enter and Ctrl+Tab on them do what
  // they do elsewhere on the page.
  void resultsInTheTabOrder() {
    auto* button1 = Control<QPushButton>(*form, "Button1");
    button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button1, Qt::Key_Tab);
    QCOMPARE(FocusName(*form), u"Edit2"_qs);  // no results yet: as before

    QueryId(u"110101190001010014"_qs);
    QStringList order;
    button1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 7; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << FocusName(*form);
    }
    QCOMPARE(order, (QStringList{u"Label6"_qs, u"Label7"_qs, u"Label8"_qs, u"Label9"_qs, u"Label10"_qs, u"Edit2"_qs,
                                 u"Button2"_qs}));

    // Enter on a result runs the page's query; Ctrl+Tab switches pages.
    ResultLabel* date = Result("Label10");
    date->setFocus(Qt::TabFocusReason);
    Edit1->setText(u"110101000101001"_qs);  // the same number, 15 digits
    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
    QCOMPARE(date->text(), u"1900年01月01日"_qs);
    date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(date, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentWidget(), Control<QWidget>(*form, "TabSheet4"));

    QueryPrefix(u"110101"_qs);
    auto* button3 = Control<QPushButton>(*form, "Button3");
    button3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button3, Qt::Key_Tab);
    QCOMPARE(FocusName(*form), u"Label17"_qs);
  }

  // A marked result shows its note when the keyboard brings the focus to it.
  void theNoteShowsOnKeyboardFocus() {
    QueryId(u"132201198401010010"_qs);
    ResultLabel* county = Result("Label8");
    Result("Label7")->setFocus(Qt::TabFocusReason);
    // Pressed on one label, released on the next, as a keyboard does.
    QTest::keyPress(Result("Label7"), Qt::Key_Tab);
    QVERIFY(county->hasFocus());
    QTest::keyRelease(county, Qt::Key_Tab);
    QTRY_VERIFY2(QToolTip::isVisible(), qPrintable(QToolTip::text()));
    QCOMPARE(QToolTip::text(), county->toolTip());
  }

  // A focused result and a focused button look otherwise than unfocused.
  void theFocusIsVisible() {
    for (const auto& [page, name] :
         {std::pair{"TabSheet1", "Button1"}, std::pair{"TabSheet1", "Button2"}, std::pair{"TabSheet4", "Button3"}}) {
      ShowPage(page);
      auto* button = Control<QPushButton>(*form, name);
      QVERIFY2(button->isDefault(), name);
      Control<QWidget>(*form, name == std::string("Button3") ? "Edit5" : "Edit1")->setFocus(Qt::TabFocusReason);
      const QImage unfocused = button->grab().toImage();
      button->setFocus(Qt::TabFocusReason);
      QVERIFY2(button->hasFocus(), name);
      QVERIFY2(button->grab().toImage() != unfocused, name);
    }
    QueryId(u"110101190001010014"_qs);
    ResultLabel* province = Result("Label6");
    Edit1->setFocus();
    const QImage unfocused = province->grab().toImage();
    province->setFocus(Qt::TabFocusReason);
    QVERIFY(province->grab().toImage() != unfocused);
  }

  // ------------------------------------------------ notes

  // Every note, shown by the keyboard and by the mouse, covers no other
  // result of its page, is wrapped to about 30 characters and lies inside
  // the screen; also as its own test at QT_SCALE_FACTOR=2.
  void notesCoverNoOtherResult_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::newRow("城市 of a history code") << "132201198401010010"
                                            << "Label7";
    QTest::newRow("区县 of a history code") << "132201198401010010"
                                            << "Label8";
    QTest::newRow("省份 of a permit") << "810000199408230021"
                                      << "Label6";
    QTest::newRow("区县 469025") << WithCheck(u"46902520100101001"_qs) << "Label8";
    QTest::newRow("出生日期 of no such day") << WithCheck(u"11010120130230001"_qs) << "Label10";
    QTest::newRow("prefix line") << "132201"
                                 << "Label17";
    QTest::newRow("code of 定安县") << u"海南省|省直辖县级行政单位|定安县"_qs << "Label16";
    QTest::newRow("the databases") << "about"
                                   << "Label11";
  }

  void notesCoverNoOtherResult() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    ShowResults(entry);
    auto* owner = Control<NoteLabel>(*form, qPrintable(label));
    QVERIFY(!owner->toolTip().isEmpty());
    const QRect screen = owner->screen()->availableGeometry();
    const int wide = QFontMetrics(QToolTip::font()).horizontalAdvance(QChar(0x4E2D));
    for (const char* way : {"keyboard", "mouse"}) {
      QToolTip::hideText();
      QTRY_VERIFY(!NoteLabel::ShownNote());
      if (way == std::string("keyboard")) {
        TabOnto(owner);
        QVERIFY(owner->hasFocus());
      } else {
        const QPoint middle = owner->rect().center();
        QHelpEvent hover(QEvent::ToolTip, middle, owner->mapToGlobal(middle));
        QApplication::sendEvent(owner, &hover);
      }
      QLabel* note = NoteLabel::ShownNote();
      QVERIFY2(note, way);
      QCOMPARE(note->text(), owner->toolTip());
      const QRect place = note->geometry();
      qInfo("%s note of %s: %d x %d at %d,%d (a Chinese character %d wide, screen %d x %d)", way, qPrintable(label),
            place.width(), place.height(), place.x(), place.y(), wide, screen.width(), screen.height());
      QVERIFY2(screen.contains(place), way);
      QVERIFY2(place.width() <= (NoteLabel::kNoteCharacters + 1) * wide, way);
      QVERIFY2(note->wordWrap(), way);
      for (const QRect& other : OtherResults(owner))
        QVERIFY2(!other.intersects(place), qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                                          .arg(way)
                                                          .arg(other.x())
                                                          .arg(other.y())
                                                          .arg(other.width())
                                                          .arg(other.height())));
      QVERIFY2(!QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()).intersects(place), way);
    }
    QToolTip::hideText();
  }

  // The dotted underline of a marked name lies wholly below the glyphs and
  // is one device pixel thick at 100 %, two at 200 %.
  void theUnderlineIsBelowTheText_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::newRow("区县") << "132201198401010010"
                          << "Label8";
    QTest::newRow("code") << u"海南省|省直辖县级行政单位|定安县"_qs << "Label16";
  }

  void theUnderlineIsBelowTheText() {
    QFETCH(QString, entry);
    QFETCH(QString, label);
    ShowResults(entry);
    ResultLabel* result = Result(qPrintable(label));
    QVERIFY(result->IsMarked());
    const QImage marked = result->grab().toImage();
    result->SetMarked(false);
    const QImage plain = result->grab().toImage();
    result->SetMarked(true);
    QCOMPARE(marked.size(), plain.size());
    const QRgb background = plain.pixel(plain.width() - 1, 0);
    int lowestInk = -1;
    QList<int> underlineRows;
    for (int y = 0; y < plain.height(); ++y) {
      bool ink = false, underline = false;
      for (int x = 0; x < plain.width(); ++x) {
        ink = ink || plain.pixel(x, y) != background;
        underline = underline || plain.pixel(x, y) != marked.pixel(x, y);
      }
      if (ink) lowestInk = y;
      if (underline) underlineRows << y;
    }
    QVERIFY(lowestInk >= 0);
    const int thickness = qRound(result->devicePixelRatioF());
    QCOMPARE(underlineRows.size(), thickness);
    QVERIFY2(
        underlineRows.front() > lowestInk,
        qPrintable(QStringLiteral("underline at %1, glyphs down to %2").arg(underlineRows.front()).arg(lowestInk)));
    QCOMPARE(underlineRows.back() - underlineRows.front(), thickness - 1);
  }

  // A result line longer than its label breaks between names, never inside
  // one, and the label holds all its lines; the reverse page's full name
  // keeps clear of the code below it.
  void aLongResultLineBreaksBetweenNames_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("line");
    QTest::newRow("469025, with a history name") << "469025" << u"海南省 省直辖县级行政单位 白沙黎族自治县"_qs;
    QTest::newRow("653023, from the lists") << "653023" << u"新疆维吾尔自治区 克孜勒苏柯尔克孜自治州 阿合奇县"_qs;
  }

  void aLongResultLineBreaksBetweenNames() {
    QFETCH(QString, entry);
    QFETCH(QString, line);
    QueryPrefix(entry);
    ResultLabel* label = Result("Label17");
    QCOMPARE(label->ShownText(), line);
    QCOMPARE(AccessibleName(label), u"查询结果："_qs + line);
    // The document Qt's label lays its text out in.
    const auto* document = label->findChild<QTextDocument*>();
    QVERIFY(document);
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine laid = layout->lineAt(i);
        lines << block.text().mid(laid.textStart(), laid.textLength()).trimmed();
      }
    }
    QVERIFY2(lines.size() > 1, qPrintable(lines.join(u'|')));
    QStringList names = line.split(u' ');
    for (const QString& laid : lines) {
      for (const QString& name : laid.split(QRegularExpression(u"\\s"_qs))) {
        QVERIFY2(!names.isEmpty() && name == names.front(), qPrintable(lines.join(u'|')));
        names.pop_front();
      }
    }
    QVERIFY(names.isEmpty());
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(
                 QStringLiteral("%1 high, needs %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    QVERIFY(label->geometry().bottom() < label->parentWidget()->contentsRect().bottom());
    // The longest full names of the reverse page leave the code clear.
    ShowResults(u"新疆维吾尔自治区|克孜勒苏柯尔克孜自治州|阿合奇县"_qs);
    QVERIFY(Result("Label15")->height() >= Result("Label15")->heightForWidth(Result("Label15")->width()));
    QVERIFY(!Result("Label15")->geometry().intersects(Result("Label16")->geometry()));
  }

  // ------------------------------------------------ screen readers

  // Every control that can take the focus, on every page, has a name of its
  // own (not the caption of the box around it), and the results say what
  // they hold.
  void everyControlHasAnAccessibleName() {
    QueryId(u"110101190001010014"_qs);
    QueryPrefix(u"110101"_qs);
    ShowPage("TabSheet3");
    Choose("ComboBox1", u"北京市"_qs);
    Choose("ComboBox2", u"市辖区"_qs);
    Choose("ComboBox3", u"东城区"_qs);
    QStringList boxTitles;
    for (const QGroupBox* box : form->findChildren<QGroupBox*>()) boxTitles << box->title();
    int controls = 0;
    for (int page = 0; page < pages->count(); ++page) {
      QWidget* sheet = pages->widget(page);
      QStringList names;
      for (QWidget* control : sheet->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(sheet)) continue;
        const QString name = AccessibleName(control);
        const QByteArray what =
            control->metaObject()->className() + QByteArray(" ") + control->objectName().toUtf8() + " " + name.toUtf8();
        QVERIFY2(!name.trimmed().isEmpty(), what.constData());
        QVERIFY2(!boxTitles.contains(name), what.constData());
        QVERIFY2(!names.contains(name), what.constData());  // each tells its control apart
        names << name;
        ++controls;
      }
    }
    QVERIFY(controls >= 19);
    QVERIFY(!AccessibleName(pages->tabBar()).isEmpty());
    const std::pair<const char*, QString> expected[] = {{"ComboBox1", u"省份"_qs},
                                                        {"ComboBox2", u"城市"_qs},
                                                        {"ComboBox3", u"区县"_qs},
                                                        {"Edit3", u"联系方式"_qs},
                                                        {"Edit4", u"网址"_qs},
                                                        {"Label6", u"省份：北京市"_qs},
                                                        {"Label10", u"出生日期：1900年01月01日"_qs},
                                                        {"Label17", u"查询结果：北京市 市辖区 东城区"_qs},
                                                        {"Label15", u"全称：北京市东城区"_qs},
                                                        {"Label16", u"代码：110101"_qs}};
    for (const auto& [control, name] : expected) {
      QWidget* widget = Control<QWidget>(*form, control);
      QCOMPARE(widget->accessibleName(), name);
      // Some platforms (Linux) name a list by its value and its caption label.
      if (!qobject_cast<QComboBox*>(widget)) QCOMPARE(AccessibleName(widget), name);
    }
    const std::pair<const char*, QString> captions[] = {
        {"ComboBox1", u"选择省份："_qs}, {"ComboBox2", u"选择城市："_qs}, {"ComboBox3", u"选择区县："_qs}};
    for (const auto& [list, caption] : captions) {
      QStringList labels;
      for (const auto& [other, relation] :
           QAccessible::queryAccessibleInterface(Control<QWidget>(*form, list))->relations(QAccessible::Label)) {
        labels << other->text(QAccessible::Name);
      }
      QVERIFY2(labels.contains(caption), qPrintable(labels.join(u'|')));
    }
    // An empty result is named after what it will hold.
    Edit1->clear();
    QCOMPARE(AccessibleName(Result("Label8")), u"区县"_qs);
  }

  // The names and descriptions a screen reader reads on the about page and
  // the reverse lookup page.
  void namesAndDescriptionsForScreenReaders() {
    const auto text = [](QWidget* widget, QAccessible::Text kind) {
      return QAccessible::queryAccessibleInterface(widget)->text(kind);
    };
    // The note on the databases: plain, in today's words, reachable by Tab.
    ShowPage("TabSheet2");
    auto* label11 = Control<QLabel>(*form, "Label11");
    const QString note = text(label11, QAccessible::Description);
    QVERIFY2(!note.contains(u'<') && note.contains(u"1981-2024年行政区划代码历史数据"_qs), qPrintable(note));
    QVERIFY2(note.contains(u"都没有的代码"_qs) && note.contains(u"与历史数据不符"_qs), qPrintable(note));
    TabOnto(label11);
    QVERIFY(label11->hasFocus());
    // The pictures and their panel; the banner names the product and the author.
    const QString banner = text(Control<QWidget>(*form, "Image1"), QAccessible::Name);
    const QString author = Control<QLabel>(*form, "Copyright")->text().mid(3);  // after 作者：
    QVERIFY2(banner.contains(u"Quenlay"_qs) && !author.isEmpty() && banner.contains(author), qPrintable(banner));
    for (const char* name : {"Image2", "Image3", "Panel1"})
      QVERIFY2(!text(Control<QWidget>(*form, name), QAccessible::Name).isEmpty(), name);
    // Each box by its own caption.
    for (const auto& [box, caption] : {std::pair{"GroupBox4", u"身份证前6位省市代码反查"_qs},
                                       std::pair{"GroupBox5", u"查询结果"_qs}, std::pair{"GroupBox7", u"查询结果"_qs}})
      QCOMPARE(text(Control<QWidget>(*form, box), QAccessible::Name), caption);
    // The lists by what they choose, with the choice as their value.
    ShowPage("TabSheet3");
    const QStringList choices{u"海南省"_qs, u"省直辖县级行政单位"_qs, u"定安县"_qs};
    const QStringList names{u"省份"_qs, u"城市"_qs, u"区县"_qs};
    for (int i = 0; i < 3; ++i) {
      QWidget* list = Control<QWidget>(*form, qPrintable(u"ComboBox%1"_qs.arg(i + 1)));
      QCOMPARE(text(list, QAccessible::Name), names[i]);
      Choose(qPrintable(list->objectName()), choices[i]);
      QCOMPARE(text(list, QAccessible::Name), names[i]);
      QCOMPARE(text(list, QAccessible::Value), choices[i]);
      // Its read-only text, where AT-SPI takes a list's entry from.
      QAccessibleTextInterface* entry = QAccessible::queryAccessibleInterface(list)->textInterface();
      QVERIFY(entry);
      QCOMPARE(entry->text(0, entry->characterCount()), choices[i]);
      QCOMPARE(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::ComboBox);
    }
  }

  // The outcome of each query is told as a notification; a keystroke
  // changes the results' names and descriptions only where they change.
  void theOutcomeIsAnnounced() {
    AccessibleEvents events;
    QVERIFY2(AccessibleEvents::active(), "Qt's accessibility could not be made active");
    const QStringList announcement{u"Announcement"_qs};
    QueryId(u"132201198401010010"_qs);
    auto said = events.Of(QAccessible::ObjectShow, announcement);
    QCOMPARE(said.size(), 1u);
    QCOMPARE(said.front().name,
             u"查询完毕。省份：河北省，城市：邢台地区，区县：南宫市，性别：男，出生日期：1984年01月01日"_qs);
    QCOMPARE(QAccessible::queryAccessibleInterface(Control<QWidget>(*form, "Announcement"))->role(),
             QAccessible::Notification);
    // The same query again is told again.
    events.Clear();
    QTest::keyClick(Edit1, Qt::Key_Return);
    QCOMPARE(events.Of(QAccessible::ObjectShow, announcement).size(), 1u);

    // The first keystroke empties the five results (and the two notes);
    // the next changes nothing of theirs.
    events.Clear();
    QTest::keyClick(Edit1, Qt::Key_Backspace);
    QCOMPARE(events.Of(QAccessible::NameChanged, kIdResults).size(), 5u);
    QCOMPARE(events.Of(QAccessible::DescriptionChanged, kIdResults).size(), 2u);
    events.Clear();
    QTest::keyClick(Edit1, Qt::Key_Backspace);
    QCOMPARE(Edit1->text(), u"1322011984010100"_qs);
    QCOMPARE(events.Of(QAccessible::NameChanged, kIdResults).size(), 0u);
    QCOMPARE(events.Of(QAccessible::DescriptionChanged, kIdResults).size(), 0u);
    QCOMPARE(events.Of(QAccessible::ObjectShow, announcement).size(), 0u);

    // The other pages' outcomes.
    events.Clear();
    QueryPrefix(u"110101"_qs);
    said = events.Of(QAccessible::ObjectShow, announcement);
    QCOMPARE(said.size(), 1u);
    QCOMPARE(said.front().name, u"查询结果：北京市 市辖区 东城区"_qs);
    events.Clear();
    ShowPage("TabSheet3");
    Choose("ComboBox1", u"北京市"_qs);
    Choose("ComboBox2", u"市辖区"_qs);
    QCOMPARE(events.Of(QAccessible::ObjectShow, announcement).size(), 0u);  // no result yet
    Choose("ComboBox3", u"东城区"_qs);
    said = events.Of(QAccessible::ObjectShow, announcement);
    QCOMPARE(said.size(), 1u);
    QCOMPARE(said.front().name, u"全称：北京市东城区，代码：110101"_qs);
    Choose("ComboBox1", u"台湾省"_qs);
    said = events.Of(QAccessible::ObjectShow, announcement);
    QCOMPARE(said.size(), 2u);
    QCOMPARE(said.back().name, u"全称：台湾省，代码：710000"_qs);
  }

  // ------------------------------------------------ the about page and lists

  void theDataSourceNoteWraps() {
    ShowPage("TabSheet2");
    auto* label11 = Control<QLabel>(*form, "Label11");
    QVERIFY(label11->toolTip().contains(u"1981-2024年行政区划代码历史数据"_qs));
    QToolTip::showText(label11->mapToGlobal(QPoint(0, label11->height())), label11->toolTip(), label11);
    QTRY_VERIFY(QToolTip::isVisible());
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    }
    QVERIFY(tip);
    QVERIFY2(tip->width() <= 520, qPrintable(QString::number(tip->width())));
    QVERIFY(tip->height() > 2 * label11->fontMetrics().height());  // more than one line
    QToolTip::hideText();
  }

  void aRefilledListOpensAtItsTop() {
    ShowPage("TabSheet3");
    auto* provinces = Control<QComboBox>(*form, "ComboBox1");
    provinces->showPopup();
    QScrollBar* bar = provinces->view()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    provinces->hidePopup();
    ShowPage("TabSheet2");
    ShowPage("TabSheet3");  // refilled, nothing chosen
    QCOMPARE(provinces->currentIndex(), -1);
    provinces->showPopup();
    QCOMPARE(provinces->view()->verticalScrollBar()->value(), 0);
    provinces->hidePopup();
  }

  // The about page's pictures and the boxes' icons for the screen's pixel
  // ratio; run at 100 % and, as its own test, at QT_SCALE_FACTOR=2.
  void picturesForTheScreen() {
    const qreal ratio = form->devicePixelRatioF();
    const qreal pictureRatio = ratio > 1 ? 2 : 1;
    const QPixmap icon = Control<QLabel>(*form, "Image3")->pixmap();
    QCOMPARE(icon.deviceIndependentSize(), QSizeF(32, 32));
    QCOMPARE(icon.devicePixelRatio(), pictureRatio);
    const QPixmap banner = Control<QLabel>(*form, "Image1")->pixmap();
    QCOMPARE(banner.deviceIndependentSize(), QSizeF(300, 66));
    QCOMPARE(banner.devicePixelRatio(), pictureRatio);
    // The box icons in the size a box asks for, drawn at that size.
    const QStyle* style = Control<QPushButton>(*form, "Button1")->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    for (QStyle::StandardPixmap kind : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical}) {
      const QIcon boxIcon = style->standardIcon(kind);
      QVERIFY(boxIcon.availableSizes().contains(QSize(size, size) * ratio));
      QCOMPARE(boxIcon.pixmap(QSize(size, size), ratio).size(), QSize(size, size) * ratio);
    }
    // And a box shows it.
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QSize shownSize;
    QTimer::singleShot(50, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->icon();
        shownSize = box->iconPixmap().size();
        box->button(QMessageBox::Ok)->click();
      }
    });
    QueryId(u"1"_qs);
    QCOMPARE(shown, QMessageBox::Warning);
    QCOMPARE(shownSize, QSize(size, size) * ratio);
  }
};

QTEST_MAIN(ResultsTest)
#include "results_test.moc"
