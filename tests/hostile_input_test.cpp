// Hostile input through the window: pasted text with line breaks, tabs and
// ten thousand characters, full-width digits, emoji and other characters GBK
// cannot hold, lone surrogates. Each field cuts what does not fit and each
// query answers with its usual warning; nothing crashes (CTest's timeout
// catches a hang).
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include "ui/gbk_qt.h"
#include "window_support.h"

using quenlay::test::BoxAnswerer;
using quenlay::test::Control;

class HostileInputTest : public quenlay::test::WindowTestBase {
  Q_OBJECT

 private:
  // Pastes `text` from the clipboard into the empty field, as Ctrl+V does.
  void Paste(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }

 private slots:
  void pastedText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");  // the field's text afterwards
    QTest::addColumn<QString>("box");   // what pressing the field's button shows, or empty for a result

    const QString digits10k = QString(u"1234567890"_qs).repeated(1000);
    const QString hanzi10k = QString(u"汉"_qs).repeated(10000);
    const QString emoji = u"😀"_qs;
    const QString lone = QString(QChar(0xD800));
    const QString fullWidth = u"１１０１０１１９０００１０１００１４"_qs;

    // The ID field: 18 bytes at most.
    QTest::newRow("Edit1 10,000 digits") << "Edit1" << digits10k << "123456789012345678"
                                         << u"该身份证号码错误，最后一位应为 7 ，是否继续查询？"_qs;
    QTest::newRow("Edit1 10,000 Chinese")
        << "Edit1" << hanzi10k << hanzi10k.left(9) << u"前17位身份证号码必须为数字"_qs;
    QTest::newRow("Edit1 tabs around") << "Edit1"
                                       << "\t110101000101001\t"
                                       << "\t110101000101001\t"
                                       << "";
    QTest::newRow("Edit1 line break") << "Edit1"
                                      << "110101\n000101001"
                                      << "110101\n000101001" << u"请输入15或18位的身份证号码"_qs;
    QTest::newRow("Edit1 full-width digits")
        << "Edit1" << fullWidth << fullWidth.left(9) << u"前17位身份证号码必须为数字"_qs;
    QTest::newRow("Edit1 emoji") << "Edit1" << emoji.repeated(20) << emoji.repeated(18)
                                 << u"前17位身份证号码必须为数字"_qs;
    QTest::newRow("Edit1 lone surrogate")
        << "Edit1" << lone + "11010100010100" << lone + "11010100010100" << u"前15位身份证号码必须为数字"_qs;
    // The conversion field: 18 bytes, no digit test before the conversion.
    QTest::newRow("Edit2 10,000 digits") << "Edit2" << digits10k << "123456789012345678"
                                         << u"请输入15位的身份证号码"_qs;
    QTest::newRow("Edit2 emoji") << "Edit2" << emoji.repeated(15) << emoji.repeated(15)
                                 << u"'?' is not a valid integer value."_qs;
    QTest::newRow("Edit2 lone surrogate") << "Edit2"
                                          << "1101" + lone + "1000101001"
                                          << "1101" + lone + "1000101001" << u"'?' is not a valid integer value."_qs;
    QTest::newRow("Edit2 tab inside") << "Edit2"
                                      << "1101\t1000101001"
                                      << "1101\t1000101001" << u"'\t' is not a valid integer value."_qs;
    // The prefix field: 6 bytes.
    QTest::newRow("Edit5 10,000 digits") << "Edit5" << digits10k << "123456" << u"抱歉，没有该区县的数据"_qs;
    QTest::newRow("Edit5 10,000 Chinese") << "Edit5" << hanzi10k << hanzi10k.left(3) << u"前6位身份证号码必须为数字"_qs;
    QTest::newRow("Edit5 line break") << "Edit5"
                                      << "11\n01"
                                      << "11\n01" << u"前6位身份证号码必须为数字"_qs;
    QTest::newRow("Edit5 tabs around") << "Edit5"
                                       << "\t1101\t"
                                       << "\t1101\t"
                                       << "";
    QTest::newRow("Edit5 emoji") << "Edit5" << emoji.repeated(8) << emoji.repeated(6)
                                 << u"前6位身份证号码必须为数字"_qs;
  }

  void pastedText() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, box);
    const bool prefixPage = field == u"Edit5"_qs;
    if (prefixPage) {
      Control<QTabWidget>(*form, "PageControl1")->setCurrentWidget(Control<QWidget>(*form, "TabSheet4"));
    }
    auto* edit = Control<QLineEdit>(*form, field.toLatin1().constData());
    Paste(edit, pasted);
    QCOMPARE(edit->text(), kept);
    QVERIFY(quenlay::ToGbk(edit->text()).size() <= (prefixPage ? 6u : 18u));

    const char* button = field == u"Edit1"_qs ? "Button1" : field == u"Edit2"_qs ? "Button2" : "Button3";
    BoxAnswerer answerer;  // a question is answered no
    QTest::mouseClick(Control<QPushButton>(*form, button), Qt::LeftButton);
    if (box.isEmpty()) {
      QCOMPARE(answerer.seen.size(), 0u);
    } else {
      QCOMPARE(answerer.seen.size(), 1u);
      QCOMPARE(answerer.seen.front().text, box);
    }
  }

  // Pasting lone surrogates after typed digits never takes typed digits
  // away, and what the core receives is within the field's 18 bytes.
  void pastingAfterTypedDigitsKeepsThem() {
    auto* edit1 = Control<QLineEdit>(*form, "Edit1");
    const QString high(QChar(0xD800));
    for (const auto& [typed, count, kept] : {std::tuple{u"123456789012"_qs, 10, u"123456789012"_qs + high.repeated(6)},
                                             std::tuple{u"12345678901234567"_qs, 2, u"12345678901234567"_qs + high}}) {
      edit1->setFocus();
      edit1->clear();
      quenlay::test::TypeText(edit1, typed);
      QGuiApplication::clipboard()->setText(high.repeated(count));
      QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(edit1->text(), kept);
      QCOMPARE(quenlay::ToGbk(edit1->text()).size(), 18u);
    }
  }

  // Typing on in a full field changes nothing, wherever the cursor is.
  void typingIntoAFullFieldIsCut() {
    auto* edit1 = Control<QLineEdit>(*form, "Edit1");
    edit1->setFocus();
    edit1->insert("12345678901234567");
    edit1->setCursorPosition(3);
    quenlay::test::TypeText(edit1, u"汉8"_qs);  // 汉 needs two bytes, only one is free
    QCOMPARE(edit1->text(), u"123845678901234567"_qs);
    quenlay::test::TypeText(edit1, u"9"_qs);
    QCOMPARE(edit1->text(), u"123845678901234567"_qs);
  }
};

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"
