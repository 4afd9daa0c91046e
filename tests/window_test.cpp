// The window, its ID number page and its about page, driven with key events
// on the real window (QT_QPA_PLATFORM=offscreen).
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTabWidget>

#include <memory>

#include "ui/gbk_qt.h"
#include "window_support.h"

using quenlay::test::BoxAnswerer;
using quenlay::test::Control;
using quenlay::test::FocusName;
using quenlay::test::SeenBox;
using quenlay::test::StatusText;
using quenlay::test::TypeText;

Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class WindowTest : public quenlay::test::WindowTestBase {
  Q_OBJECT

 private:
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;

  QStringList Results() const {
    QStringList texts;
    for (const char* name : {"Label6", "Label7", "Label8", "Label9", "Label10"}) {
      texts << Control<QLabel>(*form, name)->text();
    }
    return texts;
  }

  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
  }

 private:
  void Opened() override {
    Edit1 = Control<QLineEdit>(*form, "Edit1");
    Edit2 = Control<QLineEdit>(*form, "Edit2");
  }

 private slots:
  void startsOnTheFirstPageWithTheFocusInTheIdField() {
    const auto* pages = Control<QTabWidget>(*form, "PageControl1");
    QCOMPARE(pages->currentWidget(), Control<QWidget>(*form, "TabSheet1"));
    QStringList order;
    for (int i = 0; i < pages->count(); ++i) order << pages->widget(i)->objectName() + " " + pages->tabText(i);
    QCOMPARE(order, (QStringList{u"TabSheet1 身份证号查询"_qs, u"TabSheet4 前6位省市查询"_qs,
                                 u"TabSheet3 省市代码反查"_qs, u"TabSheet2 关于"_qs}));
    QCOMPARE(FocusName(*form), u"Edit1"_qs);
    QCOMPARE(StatusText(*form), u"等待查询"_qs);
    QCOMPARE(Results(), QStringList(5));
    QCOMPARE(form->windowTitle(), u"Quenlay"_qs);
    QCOMPARE(quenlay::test::PlatformTitle(form->windowTitle()), u"Quenlay"_qs);
  }

  void theWindowHasAFixedSizeAndNoMaximiseButton() {
    QCOMPARE(form->minimumSize(), QSize(353, 333));
    QCOMPARE(form->maximumSize(), QSize(353, 333));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(Control<QStatusBar>(*form, "StatusBar1")->findChild<QLabel*>()->width(), 150);
  }

  // Qt's own texts are Chinese: the right-click menu of a field.
  void contextMenusAreChinese() {
    const auto actionTexts = [](QLineEdit* edit) {
      std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
      QStringList texts;
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
      }
      return texts;
    };
    QCOMPARE(actionTexts(Edit1),
             (QStringList{u"撤消(&U)\tCtrl+Z"_qs, u"重做(&R)\tCtrl+Y"_qs, u"剪切(&T)\tCtrl+X"_qs,
                          u"复制(&C)\tCtrl+C"_qs, u"粘贴(&P)\tCtrl+V"_qs, u"删除"_qs, u"全选\tCtrl+A"_qs}));
    QCOMPARE(actionTexts(Control<QLineEdit>(*form, "Edit3")),
             (QStringList{u"复制(&C)\tCtrl+C"_qs, u"全选\tCtrl+A"_qs}));
  }

  // Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to the one before,
  // from every control that can have the focus, on every page.
  void ctrlTabSwitchesPagesFromEveryControl() {
    auto* pages = Control<QTabWidget>(*form, "PageControl1");
    int controls = 0;
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(pages->widget(page))) continue;
        for (const auto& [modifiers, step] :
             {std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), 1},
              std::pair{Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier), -1}}) {
          pages->setCurrentIndex(page);
          control->setFocus();
          QVERIFY2(control->hasFocus(), qPrintable(control->objectName()));
          QTest::keyClick(control, step > 0 ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
          QVERIFY2(pages->currentIndex() == (page + step + pages->count()) % pages->count(),
                   qPrintable(control->objectName()));
        }
        ++controls;
      }
    }
    QVERIFY(controls >= 10);
  }

  // A page reached with Ctrl+Tab or Ctrl+Shift+Tab, as the first key of a
  // new window, shows its focused control as Tab shows it: drawn as after
  // Tab, and otherwise than without the focus.
  void ctrlTabShowsTheFocusAsTabDoes_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("step");
    for (int page = 0; page < 4; ++page) {
      QTest::addRow("Ctrl+Tab to page %d", page) << page << 1;
      QTest::addRow("Ctrl+Shift+Tab to page %d", page) << page << -1;
    }
  }

  void ctrlTabShowsTheFocusAsTabDoes() {
    QFETCH(int, page);
    QFETCH(int, step);
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);  // a text cursor that does not blink between the pictures
    const auto restore = qScopeGuard([&] { hints->setCursorFlashTime(flashTime); });
    auto* pages = Control<QTabWidget>(*form, "PageControl1");
    pages->setCurrentIndex((page - step + 4) % 4);  // as a program switches: no keyboard yet
    QTest::keyClick(QApplication::focusWidget(), step > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                    step > 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), page);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused && pages->currentWidget()->isAncestorOf(focused));
    const QImage afterSwitch = focused->grab().toImage();
    // Tab round the page's controls and the page tabs, back to the same one.
    QTest::keyClick(focused, Qt::Key_Tab);
    QVERIFY(!focused->hasFocus());
    const QImage unfocused = focused->grab().toImage();
    for (int i = 0; i < 20 && !focused->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(focused->hasFocus(), qPrintable(focused->objectName()));
    QVERIFY2(afterSwitch != unfocused, qPrintable(focused->objectName()));
    QVERIFY2(afterSwitch == focused->grab().toImage(), qPrintable(focused->objectName()));
  }

  void theThreeButtonsAreDefaultButtons() {
    for (const char* name : {"Button1", "Button2", "Button3"})
      QVERIFY2(Control<QPushButton>(*form, name)->isDefault(), name);
  }

  // Bold text takes a face that has a real bold, so that it stays bold at
  // any scale factor (a made-up bold of a CJK font is faint at 200 %).
  void boldTextHasARealBoldFace() {
    for (const char* name : {"ProductName", "Label16"}) {
      const QFontInfo info(Control<QLabel>(*form, name)->font());
      QVERIFY2(info.bold(), name);
      QVERIFY2(QFontDatabase::styles(info.family()).contains(u"Bold"_qs), qPrintable(info.family()));
    }
  }

  // The read-only contact lines show the focus.
  void theContactLinesShowTheFocus() {
    Control<QTabWidget>(*form, "PageControl1")->setCurrentWidget(Control<QWidget>(*form, "TabSheet2"));
    auto* edit3 = Control<QLineEdit>(*form, "Edit3");
    Control<QLineEdit>(*form, "Edit4")->setFocus();
    const QImage unfocused = edit3->grab().toImage();
    edit3->setFocus(Qt::TabFocusReason);
    QVERIFY(edit3->hasFocus());
    QVERIFY(edit3->grab().toImage() != unfocused);
  }

  // The fonts the form states, in pixels, and the byte limits of the fields.
  void theControlsHaveTheirFontsAndLimits() {
    struct Expected {
      const char* control;
      int pixels;
      bool bold;
    };
    for (const Expected& e :
         {Expected{"Edit1", 12, false}, Expected{"Label6", 12, false}, Expected{"Label17", 14, false},
          Expected{"Label15", 14, false}, Expected{"Label16", 16, true}, Expected{"ProductName", 12, true},
          Expected{"Comments", 12, false}}) {
      const QFont font = Control<QWidget>(*form, e.control)->font();
      QVERIFY2(font.pixelSize() == e.pixels && font.bold() == e.bold, e.control);
      QCOMPARE(font.family(), u"SimSun"_qs);
    }
    QVERIFY(Control<QStatusBar>(*form, "StatusBar1")->font().family() != u"SimSun"_qs);
    for (const auto& [field, bytes] : {std::pair{"Edit1", 18}, std::pair{"Edit2", 18}, std::pair{"Edit5", 6}}) {
      const auto* limit = dynamic_cast<const quenlay::GbkByteLimit*>(Control<QLineEdit>(*form, field)->validator());
      QVERIFY2(limit && limit->maxBytes() == bytes, field);
    }
  }

  // Type a number, press Enter, answer what is asked, and check the page.
  void idQuery_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("box");  // the text of the box shown, or empty
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("status");

    const QStringList dongcheng{u"北京市"_qs, u"市辖区"_qs, u"东城区"_qs, u"男"_qs, u"1900年01月01日"_qs};
    const QStringList none(5);
    const QString wait = u"等待查询"_qs;
    const QString done = u"查询完毕"_qs;
    const auto ok = QMessageBox::Ok;
    QTest::newRow("18 digits") << "110101190001010014" << ok << QString() << dongcheng << done;
    QTest::newRow("15 digits") << "110101000101001" << ok << QString() << dongcheng << done;
    QTest::newRow("spaces around") << " 110101000101001 " << ok << QString() << dongcheng << done;
    QTest::newRow("lower-case x") << "11010119000101009x" << ok << QString()
                                  << QStringList{u"北京市"_qs, u"市辖区"_qs, u"东城区"_qs, u"男"_qs,
                                                 u"1900年01月01日"_qs}
                                  << done;
    QTest::newRow("long name") << "53042819800606002X" << ok << QString()
                               << QStringList{u"云南省"_qs, u"玉溪市"_qs, u"元江哈尼族彝族傣族自治县"_qs, u"女"_qs,
                                              u"1980年06月06日"_qs}
                               << done;
    // Names only the code history knows, by the holder's birth year.
    const auto history = [](const char* city, const char* county, const char* date) {
      return QStringList{u"天津市"_qs, QString::fromUtf8(city), QString::fromUtf8(county), u"男"_qs,
                         QString::fromUtf8(date)};
    };
    QTest::newRow("120116 born 2010") << "120116201001010011" << ok << QString()
                                      << history("市辖区", "滨海新区", "2010年01月01日") << done;
    QTest::newRow("120116 born 1990") << "120116199001010011" << ok << QString()
                                      << history("市辖区", "滨海新区", "1990年01月01日") << done;
    for (const auto& [number, county, date] : {std::tuple{"132201198101010019", u"邢台市"_qs, u"1981年01月01日"_qs},
                                               std::tuple{"132201198401010010", u"南宫市"_qs, u"1984年01月01日"_qs},
                                               std::tuple{"132201200001010011", u"南宫市"_qs, u"2000年01月01日"_qs}}) {
      QTest::newRow(number) << number << ok << QString()
                            << QStringList{u"河北省"_qs, u"邢台地区"_qs, county, u"男"_qs, date} << done;
    }
    QTest::newRow("empty") << "" << ok << u"请输入15或18位的身份证号码"_qs << none << wait;
    QTest::newRow("16 digits") << "1101011900010100" << ok << u"请输入15或18位的身份证号码"_qs << none << wait;
    QTest::newRow("15 with a letter") << "1101010001010a1" << ok << u"前15位身份证号码必须为数字"_qs << none << wait;
    QTest::newRow("18 with a letter") << "1101a1190001010014" << ok << u"前17位身份证号码必须为数字"_qs << none << wait;
    QTest::newRow("nine Chinese characters")
        << u"九个汉字正好十八字"_qs << ok << u"前17位身份证号码必须为数字"_qs << none << wait;
    QTest::newRow("wrong check, no") << "110101190001010015" << QMessageBox::No
                                     << u"该身份证号码错误，最后一位应为 4 ，是否继续查询？"_qs << none << wait;
    QTest::newRow("wrong check, yes") << "110101190001010015" << QMessageBox::Yes
                                      << u"该身份证号码错误，最后一位应为 4 ，是否继续查询？"_qs << dongcheng << done;
  }

  void idQuery() {
    QFETCH(QString, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, box);
    QFETCH(QStringList, results);
    QFETCH(QString, status);

    Type(Edit1, typed);
    BoxAnswerer answerer({answer});
    QTest::keyClick(Edit1, Qt::Key_Return);

    if (box.isEmpty()) {
      QCOMPARE(answerer.seen.size(), 0u);
    } else {
      QCOMPARE(answerer.seen.size(), 1u);
      const SeenBox& seen = answerer.seen.front();
      QCOMPARE(seen.caption, u"确认"_qs);
      QCOMPARE(seen.icon, QMessageBox::Warning);
      QCOMPARE(seen.text, box);
      const bool question = answer != QMessageBox::Ok;
      QCOMPARE(seen.buttons,
               question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::StandardButtons(QMessageBox::Ok));
      if (results == QStringList(5)) QTRY_COMPARE(FocusName(*form), u"Edit1"_qs);  // back in the rejected field
    }
    QCOMPARE(Results(), results);
    QCOMPARE(StatusText(*form), status);
  }

  // A name from the code history has its own colour and a note of its
  // years; names from the code lists have neither.
  void historyNamesAreMarked() {
    Type(Edit1, "132201198401010010");
    QTest::keyClick(Edit1, Qt::Key_Return);
    const auto* province = Control<QLabel>(*form, "Label6");
    const auto* city = Control<QLabel>(*form, "Label7");
    const auto* county = Control<QLabel>(*form, "Label8");
    QCOMPARE(city->toolTip(), u"行政区划代码历史数据：1981-1992年使用此名称"_qs);
    // The span starts after the birth year: the note says the code was not in use then.
    QCOMPARE(county->toolTip(), u"行政区划代码历史数据：1986-1992年使用此名称（1984年时此代码未在使用）"_qs);
    QCOMPARE(county->accessibleDescription(), county->toolTip());
    QCOMPARE(province->toolTip(), QString());
    QCOMPARE(province->accessibleDescription(), QString());
    const QColor plain = province->palette().color(QPalette::WindowText);
    QVERIFY(city->palette().color(QPalette::WindowText) != plain);
    QCOMPARE(county->palette().color(QPalette::WindowText), city->palette().color(QPalette::WindowText));

    // A number whose names all come from the lists leaves no mark behind.
    Type(Edit1, "110101198001010010");
    QCOMPARE(county->toolTip(), QString());  // cleared by the edit
    QTest::keyClick(Edit1, Qt::Key_Return);
    QCOMPARE(county->text(), u"东城区"_qs);
    for (const QLabel* label : {province, city, county}) {
      QCOMPARE(label->toolTip(), QString());
      QCOMPARE(label->palette().color(QPalette::WindowText), plain);
    }
  }

  void editingTheIdFieldClearsTheResults() {
    Type(Edit1, "110101190001010014");
    QTest::keyClick(Edit1, Qt::Key_Return);
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
    QTest::keyClick(Edit1, Qt::Key_Backspace);
    QCOMPARE(Results(), QStringList(5));
    QCOMPARE(StatusText(*form), u"等待查询"_qs);
  }

  void aRejectedQueryLeavesEarlierResultsAlone() {
    Type(Edit1, "110101190001010015");
    {
      BoxAnswerer yes({QMessageBox::Yes});
      QTest::keyClick(Edit1, Qt::Key_Return);
    }
    const QStringList shown = Results();
    QCOMPARE(shown.front(), u"北京市"_qs);
    BoxAnswerer no({QMessageBox::No});
    QTest::keyClick(Edit1, Qt::Key_Return);
    QCOMPARE(no.seen.size(), 1u);
    QCOMPARE(Results(), shown);
    QCOMPARE(StatusText(*form), u"查询完毕"_qs);
  }

  void enterInTheConversionFieldRunsTheQuery() {
    Type(Edit2, "110101000101001");
    BoxAnswerer answerer;
    QTest::keyClick(Edit2, Qt::Key_Return);
    QCOMPARE(answerer.seen.size(), 1u);
    QCOMPARE(answerer.seen.front().text, u"请输入15或18位的身份证号码"_qs);  // Edit1 is empty
    QCOMPARE(Edit2->text(), u"110101000101001"_qs);
    QTRY_COMPARE(FocusName(*form), u"Edit1"_qs);
  }

  void enterOrSpaceOnAFocusedButtonPressesThatButton() {
    Type(Edit2, "110101000101001");
    auto* button2 = Control<QPushButton>(*form, "Button2");
    button2->setFocus();
    QTest::keyClick(button2, Qt::Key_Return);
    QCOMPARE(Edit2->text(), u"110101190001010014"_qs);

    Type(Edit2, "440301000101002");
    button2->setFocus();
    QTest::keyClick(button2, Qt::Key_Space);
    QCOMPARE(Edit2->text(), u"44030119000101002X"_qs);
    QCOMPARE(StatusText(*form), u"等待查询"_qs);  // the conversion leaves the status bar alone
  }

  void theConversionBox() {
    auto* button2 = Control<QPushButton>(*form, "Button2");
    Type(Edit2, "110101000101001");
    QTest::mouseClick(button2, Qt::LeftButton);
    QCOMPARE(Edit2->text(), u"110101190001010014"_qs);
    {
      // Now 18 characters: a second press warns.
      BoxAnswerer answerer;
      QTest::mouseClick(button2, Qt::LeftButton);
      QCOMPARE(answerer.seen.size(), 1u);
      QCOMPARE(answerer.seen.front().caption, u"确认"_qs);
      QCOMPARE(answerer.seen.front().icon, QMessageBox::Warning);
      QCOMPARE(answerer.seen.front().text, u"请输入15位的身份证号码"_qs);
      QTRY_COMPARE(FocusName(*form), u"Edit2"_qs);
    }
    // A letter or a Chinese character: the standard error report, text kept.
    for (const QString& text : {u"11010a000101001"_qs, u"1101数100010100"_qs}) {
      Type(Edit2, text);
      BoxAnswerer answerer;
      QTest::mouseClick(button2, Qt::LeftButton);
      QCOMPARE(answerer.seen.size(), 1u);
      QCOMPARE(answerer.seen.front().caption, u"Quenlay"_qs);
      QCOMPARE(answerer.seen.front().icon, QMessageBox::Critical);
      QCOMPARE(answerer.seen.front().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
      const QString bad = text.contains(u'a') ? u"a"_qs : u"数"_qs;
      QCOMPARE(answerer.seen.front().text, "'" + bad + "' is not a valid integer value.");
      QCOMPARE(Edit2->text(), text);
    }
    QCOMPARE(Results(), QStringList(5));
  }

  // The ID and conversion fields hold at most 18 GBK bytes.
  void byteLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("20 digits") << "12345678901234567890"
                               << "123456789012345678";
    QTest::newRow("ten Chinese characters") << u"一二三四五六七八九十"_qs << u"一二三四五六七八九"_qs;
    QTest::newRow("17 digits then Chinese") << u"12345678901234567汉"_qs << "12345678901234567";
    QTest::newRow("an emoji counts as one ?") << u"12345678901234567😀8"_qs << u"12345678901234567😀"_qs;
  }

  void byteLimits() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    for (QLineEdit* edit : {Edit1, Edit2}) {
      Type(edit, typed);
      QCOMPARE(edit->text(), kept);
      // Pasting the same text at once keeps the same part of it.
      edit->clear();
      edit->insert(typed);
      QCOMPARE(edit->text(), kept);
    }
  }

  void pastingIntoTheMiddleCutsThePastedText() {
    Type(Edit1, "1234567890123456");
    Edit1->setCursorPosition(2);
    Edit1->insert(u"汉字"_qs);  // only one more two-byte character fits
    QCOMPARE(Edit1->text(), u"12汉34567890123456"_qs);
    QCOMPARE(Edit1->cursorPosition(), 3);
  }

  void theAboutPageShowsItsTexts() {
    QCOMPARE(Control<QLabel>(*form, "ProductName")->text(), u"Quenlay Ver 1"_qs);
    QVERIFY(Control<QLabel>(*form, "Copyright")->text().startsWith(u"作者："_qs));
    QCOMPARE(Control<QLabel>(*form, "Label11")->text(), u"(含1999年和2006年最新数据库)"_qs);
    QVERIFY(Control<QLabel>(*form, "Label11")->toolTip().contains(u"1981-2024年行政区划代码历史数据"_qs));
    QCOMPARE(Control<QLabel>(*form, "Comments")->text(),
             u"    感谢您使用Quenlay。这是免费软件，您可以随意使用并可自由分发，但分发时请保持程序的完整性。"_qs);
    auto* edit3 = Control<QLineEdit>(*form, "Edit3");
    auto* edit4 = Control<QLineEdit>(*form, "Edit4");
    QVERIFY(edit3->text().startsWith(u"QQ："_qs) && edit3->text().contains(u"   E-mail："_qs));
    QVERIFY(edit4->text().startsWith(u"网址："_qs) && edit4->text().endsWith(u" （提供数据库下载）"_qs));
    for (QLineEdit* edit : {edit3, edit4}) {
      QVERIFY(edit->isReadOnly());
      QVERIFY(!edit->hasFrame());
    }
    for (const char* image : {"Image1", "Image2", "Image3"}) {
      QVERIFY2(!Control<QLabel>(*form, image)->pixmap().isNull(), image);
    }
    QCOMPARE(Control<QLabel>(*form, "Image1")->pixmap().size(), QSize(300, 66));

    // The contact lines do not select their text when tabbed into.
    Control<QTabWidget>(*form, "PageControl1")->setCurrentWidget(Control<QWidget>(*form, "TabSheet2"));
    edit3->setFocus(Qt::TabFocusReason);
    QVERIFY(edit3->hasFocus());
    QVERIFY(!edit3->hasSelectedText());
  }

  void enterOnTheAboutPageDoesNothing() {
    Type(Edit1, "110101190001010014");
    Control<QTabWidget>(*form, "PageControl1")->setCurrentWidget(Control<QWidget>(*form, "TabSheet2"));
    auto* edit3 = Control<QLineEdit>(*form, "Edit3");
    edit3->setFocus();
    BoxAnswerer answerer;
    QTest::keyClick(edit3, Qt::Key_Return);
    QCOMPARE(answerer.seen.size(), 0u);
    QCOMPARE(StatusText(*form), u"等待查询"_qs);
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
