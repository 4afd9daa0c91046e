// The prefix query page and the reverse lookup page, on the real window
// (QT_QPA_PLATFORM=offscreen).
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <memory>

#include "region/region_table.h"
#include "ui/gbk_qt.h"
#include "window_support.h"

using quenlay::test::BoxAnswerer;
using quenlay::test::Control;
using quenlay::test::FocusName;
using quenlay::test::StatusText;
using quenlay::test::TypeText;

class LookupPagesTest : public quenlay::test::WindowTestBase {
  Q_OBJECT

 private:
  QTabWidget* pages = nullptr;
  QComboBox* lists[3] = {};

  void ShowPage(const char* name) { pages->setCurrentWidget(Control<QWidget>(*form, name)); }

  // Picks an entry of a list as the user does: the list's current entry
  // changes and the choice is announced.
  void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  void Choose(QComboBox* list, const QString& text) {
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(list->objectName() + ": no entry " + text));
    Choose(list, index);
  }

  QStringList Entries(const QComboBox* list) const {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }

  QString FullName() const { return Control<QLabel>(*form, "Label15")->text(); }

  // The text a label shows, also when it is rich text.
  static QString ShownText(const QLabel* label) {
    if (label->textFormat() != Qt::RichText) return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
  }

  // The pieces of a rich-text label drawn in a colour of their own.
  static QStringList ColouredPieces(const QLabel* label) {
    QStringList pieces;
    if (label->textFormat() != Qt::RichText) return pieces;
    QTextDocument document;
    document.setHtml(label->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush)) pieces << it.fragment().text();
      }
    }
    return pieces;
  }
  QString Code() const { return Control<QLabel>(*form, "Label16")->text(); }

 private:
  void Opened() override {
    pages = Control<QTabWidget>(*form, "PageControl1");
    for (int i = 0; i < 3; ++i)
      lists[i] = Control<QComboBox>(*form, QByteArray("ComboBox" + QByteArray::number(i + 1)));
  }

 private slots:
  // ------------------------------------------------------------ prefix page

  void prefixQuery_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("line");     // Label17 afterwards
    QTest::addColumn<QString>("warning");  // the box shown, or empty

    const QString noData = u"抱歉，没有该区县的数据"_qs;
    QTest::newRow("1") << "1"
                       << "" << u"至少要输入前2位"_qs;
    QTest::newRow("spaces only") << "   "
                                 << "" << u"至少要输入前2位"_qs;
    QTest::newRow("1a") << "1a"
                        << "" << u"前6位身份证号码必须为数字"_qs;
    QTest::newRow("full-width digits") << u"１１"_qs << "" << u"前6位身份证号码必须为数字"_qs;
    QTest::newRow("11") << "11" << u"北京市  "_qs << "";
    QTest::newRow("110") << "110" << u"北京市  "_qs << "";
    QTest::newRow(" 11 ") << " 11 " << u"北京市  "_qs << "";
    QTest::newRow("1101") << "1101" << u"北京市 市辖区 "_qs << "";
    QTest::newRow("110100") << "110100" << u"北京市 市辖区 "_qs << "";
    QTest::newRow("110101") << "110101" << u"北京市 市辖区 东城区"_qs << "";
    QTest::newRow("120225") << "120225" << u"天津市 县 蓟 县"_qs << "";
    QTest::newRow("110221") << "110221" << u"北京市 县 昌平县"_qs << "";  // county from 1999
    QTest::newRow("11010") << "11010"
                           << "" << noData;
    QTest::newRow("13010") << "13010"
                           << "" << noData;  // every 5-digit entry
    QTest::newRow("110199") << "110199"
                            << "" << noData;
    QTest::newRow("99") << "99"
                        << "" << noData;
    QTest::newRow("710000") << "710000" << u"台湾省  "_qs << "";
    QTest::newRow("460001") << "460001"
                            << "" << noData;
    QTest::newRow("4600") << "4600" << u"海南省  "_qs << "";
    // Codes only the history knows now name their latest place.
    QTest::newRow("120116") << "120116" << u"天津市 市辖区 滨海新区"_qs << "";
    QTest::newRow("132201") << "132201" << u"河北省 邢台地区 南宫市"_qs << "";
    QTest::newRow("1322") << "1322" << u"河北省 邢台地区 "_qs << "";
  }

  void prefixQuery() {
    QFETCH(QString, entry);
    QFETCH(QString, line);
    QFETCH(QString, warning);
    ShowPage("TabSheet4");
    auto* edit5 = Control<QLineEdit>(*form, "Edit5");
    auto* label17 = Control<QLabel>(*form, "Label17");

    // A result first, to see that a warning leaves the line empty.
    edit5->setFocus();
    TypeText(edit5, "110101");
    QTest::keyClick(edit5, Qt::Key_Return);
    QCOMPARE(label17->text(), u"北京市 市辖区 东城区"_qs);
    edit5->clear();
    QCOMPARE(label17->text(), QString());  // emptied on edit
    TypeText(edit5, entry);
    label17->setText(u"上次结果"_qs);

    // Press the button with the mouse, so that the focus is on the button.
    auto* button3 = Control<QPushButton>(*form, "Button3");
    BoxAnswerer answerer;
    QTest::mouseClick(button3, Qt::LeftButton);
    if (warning.isEmpty()) {
      QCOMPARE(answerer.seen.size(), 0u);
    } else {
      QCOMPARE(answerer.seen.size(), 1u);
      QCOMPARE(answerer.seen.front().caption, u"确认"_qs);
      QCOMPARE(answerer.seen.front().icon, QMessageBox::Warning);
      QCOMPARE(answerer.seen.front().text, warning);
      // Input warnings put the focus back in the field; no-data warnings move none.
      QTRY_COMPARE(FocusName(*form), warning.startsWith(u"抱歉"_qs) ? u"Button3"_qs : u"Edit5"_qs);
    }
    if (warning == u"至少要输入前2位"_qs) line = u"上次结果"_qs;  // rejected before the line is emptied
    QCOMPARE(ShownText(label17), line);
    QCOMPARE(StatusText(*form), u"等待查询"_qs);  // the page writes no status
  }

  // The result line notes each name the code history gave, and loses the
  // note with the line.
  void historyNamesOnTheResultLineAreNoted() {
    ShowPage("TabSheet4");
    auto* edit5 = Control<QLineEdit>(*form, "Edit5");
    auto* label17 = Control<QLabel>(*form, "Label17");
    edit5->setFocus();
    TypeText(edit5, "132201");
    QTest::keyClick(edit5, Qt::Key_Return);
    QCOMPARE(ShownText(label17), u"河北省 邢台地区 南宫市"_qs);
    QCOMPARE(ColouredPieces(label17), (QStringList{u"邢台地区"_qs, u"南宫市"_qs}));  // not 河北省, from the 2006 list
    QCOMPARE(label17->toolTip(),
             u"邢台地区：1981-1992年使用此名称（行政区划代码历史数据）\n"
             u"南宫市：1986-1992年使用此名称（行政区划代码历史数据）"_qs);
    QCOMPARE(label17->accessibleDescription(), label17->toolTip());
    QTest::keyClick(edit5, Qt::Key_Backspace);
    QCOMPARE(label17->text(), QString());
    QCOMPARE(label17->toolTip(), QString());
    {
      BoxAnswerer answerer;
      QTest::keyClick(edit5, Qt::Key_Return);  // 13220: no county, a warning
      QCOMPARE(answerer.seen.size(), 1u);
    }
    edit5->clear();
    TypeText(edit5, "110101");
    QTest::keyClick(edit5, Qt::Key_Return);
    QCOMPARE(label17->text(), u"北京市 市辖区 东城区"_qs);
    QCOMPARE(label17->textFormat(), Qt::PlainText);
    QCOMPARE(label17->toolTip(), QString());
  }

  void theCodeFieldHoldsSixBytes() {
    ShowPage("TabSheet4");
    auto* edit5 = Control<QLineEdit>(*form, "Edit5");
    edit5->setFocus();
    TypeText(edit5, "12345678");
    QCOMPARE(edit5->text(), u"123456"_qs);
    edit5->clear();
    TypeText(edit5, u"北京市区"_qs);
    QCOMPARE(edit5->text(), u"北京市"_qs);
  }

  // ------------------------------------------------------------ reverse lookup page

  void showingThePageFillsTheProvinceList() {
    ShowPage("TabSheet3");
    QCOMPARE(StatusText(*form), u"采用2006年数据库"_qs);
    QCOMPARE(lists[0]->count(), 34);
    QCOMPARE(lists[0]->itemText(0), u"北京市"_qs);
    QCOMPARE(lists[0]->itemText(33), u"澳门特别行政区"_qs);
    QCOMPARE(lists[0]->currentIndex(), -1);
    QCOMPARE(lists[1]->count(), 0);
    QCOMPARE(lists[2]->count(), 0);
    QCOMPARE(FullName(), QString());
    QCOMPARE(Code(), QString());
  }

  void choosingRegions_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("code");
    QTest::newRow("Dongcheng") << QStringList{u"北京市"_qs, u"市辖区"_qs, u"东城区"_qs} << u"北京市东城区"_qs
                               << "110101";
    QTest::newRow("Chang'an") << QStringList{u"河北省"_qs, u"石家庄市"_qs, u"长安区"_qs} << u"河北省石家庄市长安区"_qs
                              << "130102";
    QTest::newRow("Ji County") << QStringList{u"天津市"_qs, u"县"_qs, u"蓟 县"_qs} << u"天津市蓟 县"_qs << "120225";
    QTest::newRow("Wuzhishan") << QStringList{u"海南省"_qs, u"省直辖县级行政单位"_qs, u"五指山市"_qs}
                               << u"海南省省直辖县级行政单位五指山市"_qs << "469001";
    QTest::newRow("Taiwan") << QStringList{u"台湾省"_qs} << u"台湾省"_qs << "710000";
    QTest::newRow("Hong Kong") << QStringList{u"香港特别行政区"_qs} << u"香港特别行政区"_qs << "810000";
    QTest::newRow("Macao") << QStringList{u"澳门特别行政区"_qs} << u"澳门特别行政区"_qs << "820000";
  }

  void choosingRegions() {
    QFETCH(QStringList, choices);
    QFETCH(QString, fullName);
    QFETCH(QString, code);
    ShowPage("TabSheet3");
    BoxAnswerer answerer;
    for (int i = 0; i < choices.size(); ++i) Choose(lists[i], choices[i]);
    QCOMPARE(FullName(), fullName);
    QCOMPARE(Code(), code);
    QCOMPARE(answerer.seen.size(), 0u);
    if (choices.size() == 1) {
      QCOMPARE(lists[1]->count(), 0);  // no cities below
    }
  }

  void theListsCascade() {
    ShowPage("TabSheet3");
    Choose(lists[0], u"北京市"_qs);
    QCOMPARE(Entries(lists[1]), (QStringList{u"市辖区"_qs, u"县"_qs}));
    QCOMPARE(lists[1]->currentIndex(), -1);
    Choose(lists[1], u"县"_qs);
    QCOMPARE(Entries(lists[2]), (QStringList{u"密云县"_qs, u"延庆县"_qs}));
    Choose(lists[2], u"延庆县"_qs);
    QCOMPARE(Code(), u"110229"_qs);
    QCOMPARE(form->FProvincePrefix, "11");
    QCOMPARE(form->FCityPrefix, "1102");

    // A new province empties the county list and both labels.
    Choose(lists[0], u"天津市"_qs);
    QCOMPARE(lists[2]->count(), 0);
    QCOMPARE(FullName(), QString());
    QCOMPARE(Code(), QString());
    QCOMPARE(Entries(lists[1]), (QStringList{u"市辖区"_qs, u"县"_qs}));

    // A new city empties both labels and refills the counties.
    Choose(lists[1], u"市辖区"_qs);
    Choose(lists[2], u"和平区"_qs);
    QCOMPARE(Code(), u"120101"_qs);
    Choose(lists[1], u"县"_qs);
    QCOMPARE(FullName(), QString());
    QCOMPARE(Entries(lists[2]), (QStringList{u"宁河县"_qs, u"静海县"_qs, u"蓟 县"_qs}));
  }

  void theKeyboardChoosesToo() {
    ShowPage("TabSheet3");
    lists[0]->setFocus();
    QTest::keyClick(lists[0], Qt::Key_Down);  // 北京市
    QCOMPARE(lists[0]->currentText(), u"北京市"_qs);
    QCOMPARE(Entries(lists[1]), (QStringList{u"市辖区"_qs, u"县"_qs}));
    lists[1]->setFocus();
    QTest::keyClick(lists[1], Qt::Key_Down);
    lists[2]->setFocus();
    QTest::keyClick(lists[2], Qt::Key_Down);
    QCOMPARE(FullName(), u"北京市东城区"_qs);
    QCOMPARE(Code(), u"110101"_qs);
    // Enter does nothing on this page.
    BoxAnswerer answerer;
    QTest::keyClick(lists[2], Qt::Key_Return);
    QCOMPARE(answerer.seen.size(), 0u);
  }

  void leavingAndReturningStartsAfresh() {
    ShowPage("TabSheet3");
    Choose(lists[0], u"北京市"_qs);
    Choose(lists[1], u"市辖区"_qs);
    Choose(lists[2], u"东城区"_qs);
    ShowPage("TabSheet1");
    QCOMPARE(StatusText(*form), u"采用2006年数据库"_qs);  // kept on other pages
    ShowPage("TabSheet4");
    QCOMPARE(StatusText(*form), u"采用2006年数据库"_qs);
    ShowPage("TabSheet3");
    QCOMPARE(lists[0]->count(), 34);
    QCOMPARE(lists[0]->currentIndex(), -1);
    QCOMPARE(lists[1]->count(), 0);
    QCOMPARE(lists[2]->count(), 0);
    QCOMPARE(FullName(), QString());
    QCOMPARE(Code(), QString());
    QCOMPARE(form->FProvincePrefix, "11");        // the remembered prefixes stay
    QCOMPARE(FocusName(*form), u"ComboBox1"_qs);  // where the user has to start
  }

  // A list opens below its field as a drop-down of 12 rows, as the form
  // says, with a scroll bar for the rest.
  void aListOpensAsADropDown() {
    ShowPage("TabSheet3");
    QComboBox* provinces = lists[0];
    QCOMPARE(provinces->count(), 34);
    provinces->showPopup();
    QWidget* popup = provinces->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // Rows 1 to 12 are shown whole, and the 13th is not.
    QAbstractItemView* view = provinces->view();
    QCOMPARE(provinces->maxVisibleItems(), 12);
    const QRect shown = view->viewport()->rect();
    QVERIFY(shown.contains(view->visualRect(view->model()->index(0, 0))));
    QVERIFY(shown.contains(view->visualRect(view->model()->index(11, 0))));
    QVERIFY(!shown.contains(view->visualRect(view->model()->index(12, 0))));
    QVERIFY(provinces->view()->verticalScrollBar()->isVisible());
    QVERIFY(popup->geometry().top() >= provinces->mapToGlobal(QPoint(0, provinces->height())).y() - 1);
    provinces->hidePopup();
  }

  // A list scrolled to its end and closed with Escape reopens at its entry,
  // or at its top while nothing is chosen.
  void aListClosedWithEscapeReopensAtItsEntry_data() {
    QTest::addColumn<int>("chosen");  // -1: nothing chosen
    QTest::newRow("nothing chosen") << -1;
    QTest::newRow("the first entry") << 0;
    QTest::newRow("an entry in the middle") << 15;
  }

  void aListClosedWithEscapeReopensAtItsEntry() {
    QFETCH(int, chosen);
    ShowPage("TabSheet3");
    QComboBox* provinces = lists[0];
    if (chosen >= 0) Choose(provinces, chosen);
    QAbstractItemView* view = provinces->view();
    provinces->showPopup();
    QTRY_VERIFY(view->isVisible());
    // Scrolled as the mouse wheel scrolls it, the pointer over an entry.
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::mouseMove(view->viewport(), view->viewport()->rect().center());
    QVERIFY(bar->value() > 0);
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(provinces->currentIndex(), chosen);
    provinces->showPopup();
    QTRY_VERIFY(view->isVisible());
    if (chosen < 0) {
      QCOMPARE(bar->value(), 0);
    } else {
      QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(chosen, 0))));
    }
    provinces->hidePopup();
  }

  void theStatusStaysUntilTheIdFieldChangesOrAQueryCompletes() {
    ShowPage("TabSheet3");
    ShowPage("TabSheet1");
    auto* edit1 = Control<QLineEdit>(*form, "Edit1");
    edit1->setFocus();
    TypeText(edit1, "1");
    QCOMPARE(StatusText(*form), u"等待查询"_qs);

    ShowPage("TabSheet3");
    ShowPage("TabSheet1");
    edit1->setFocus();
    {
      BoxAnswerer answerer;  // a rejected query writes no status
      QTest::keyClick(edit1, Qt::Key_Return);
      QCOMPARE(answerer.seen.size(), 1u);
    }
    QCOMPARE(StatusText(*form), u"采用2006年数据库"_qs);
  }

  // Every complete choice yields the code of its own row: all 3,146
  // county-level rows of the 2006 table, through the three lists.
  void everyCountyChoiceYieldsItsCode() {
    const quenlay::RegionTable table = quenlay::LoadTable2006();
    std::map<QString, QStringList> countyCodes;  // city prefix -> county codes in table order
    for (std::size_t i = 0; i < table.LineCount(); ++i) {
      const QString code = quenlay::FromGbk(table.Code(i));
      if (code.size() == 6 && code.toInt() > 0 && !code.endsWith(u"00"_qs)) countyCodes[code.left(4)] << code;
    }

    ShowPage("TabSheet3");
    BoxAnswerer answerer;
    QElapsedTimer timer;
    timer.start();
    int counties = 0;
    for (int p = 0; p < lists[0]->count(); ++p) {
      Choose(lists[0], p);
      for (int c = 0; c < lists[1]->count(); ++c) {
        Choose(lists[1], c);
        const QString cityPrefix = QString::fromStdString(form->FCityPrefix);
        QCOMPARE(lists[2]->count(), countyCodes[cityPrefix].size());
        for (int k = 0; k < lists[2]->count(); ++k) {
          Choose(lists[2], k);
          QCOMPARE(Code(), countyCodes[cityPrefix][k]);
          ++counties;
        }
      }
    }
    qInfo("walked %d county choices in %lld ms", counties, static_cast<long long>(timer.elapsed()));
    QCOMPARE(counties, 3146);
    QCOMPARE(answerer.seen.size(), 0u);
  }
};

QTEST_MAIN(LookupPagesTest)
#include "lookup_pages_test.moc"
