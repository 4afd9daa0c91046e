// The edge between Qt's UTF-16 texts and the core's GBK bytes (ui/gbk_qt.h):
// the conversions and the byte limit of the fields.
#include <QLineEdit>
#include <QtTest>

#include "region/region_table.h"
#include "ui/gbk_qt.h"

using quenlay::FromGbk;
using quenlay::ToGbk;

class GbkQtTest : public QObject {
  Q_OBJECT

 private slots:
  // Every line of both tables comes back byte for byte, and names read right.
  void tableTextsRoundTrip() {
    const quenlay::RegionTables tables = quenlay::LoadRegionTables();
    for (const quenlay::RegionTable* table : {&tables.Table2006, &tables.Table1999}) {
      for (std::size_t i = 0; i < table->LineCount(); ++i) {
        const std::string line(table->Line(i));
        QVERIFY2(ToGbk(FromGbk(line)) == line, qPrintable(FromGbk(line)));
      }
    }
    const quenlay::RegionTable& t6 = tables.Table2006;
    QCOMPARE(FromGbk(t6.Name(t6.FindCode("110000"))), u"北京市"_qs);
    QCOMPARE(FromGbk(t6.Name(t6.FindCode("411422"))), u"睢 县"_qs);
  }

  void charactersGbkCannotHoldBecomeQuestionMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("ASCII") << u"110101"_qs << QByteArray("110101");
    QTest::newRow("Chinese") << u"东城区"_qs << QByteArray("\xB6\xAB\xB3\xC7\xC7\xF8");
    QTest::newRow("ideographic space") << u"蓟\u3000县"_qs << QByteArray("\xBC\xBB\xA1\xA1\xCF\xD8");
    QTest::newRow("emoji") << u"a😀b"_qs << QByteArray("a?b");
    QTest::newRow("lone high surrogate") << u"a"_qs + QChar(0xD800) + u"b"_qs << QByteArray("a?b");
    QTest::newRow("lone low surrogate") << u"a"_qs + QChar(0xDC00) << QByteArray("a?");
    QTest::newRow("high surrogate at the end") << u"1"_qs + QChar(0xD800) << QByteArray("1?");
    QTest::newRow("high surrogates at the end") << u"1"_qs + QChar(0xD800) + QChar(0xD801) << QByteArray("1??");
    QTest::newRow("Korean") << u"한"_qs << QByteArray("?");
  }

  void charactersGbkCannotHoldBecomeQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(QByteArray::fromStdString(ToGbk(text)), gbk);
  }

  // Pasting into typed text keeps all of the typed text and as much of the
  // pasted text as fits in 18 bytes, counted as the whole text converts: a
  // lone surrogate is "?", one byte, and so is a pair (an emoji).
  void pasteIsCutToTheLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");  // where the paste goes
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    const QString emoji = u"😀"_qs;
    const QString digits12 = u"123456789012"_qs;
    const QString digits16 = u"1234567890123456"_qs;
    const QString digits17 = u"12345678901234567"_qs;
    QTest::newRow("lone highs at the end") << digits12 << 12 << high.repeated(10) << digits12 + high.repeated(6);
    QTest::newRow("two lone highs after 17") << digits17 << 17 << high.repeated(2) << digits17 + high;
    QTest::newRow("lone highs at the start") << digits16 << 0 << high.repeated(5) << high.repeated(2) + digits16;
    QTest::newRow("lone lows in the middle")
        << digits16 << 8 << low.repeated(3) << digits16.left(8) + low.repeated(2) + digits16.mid(8);
    QTest::newRow("emoji in the middle") << digits16 << 8 << emoji.repeated(3)
                                         << digits16.left(8) + emoji.repeated(2) + digits16.mid(8);
    QTest::newRow("emoji at the end") << digits17 << 17 << emoji.repeated(4) << digits17 + emoji;
    QTest::newRow("Chinese at the start") << digits16 << 0 << u"汉字"_qs << u"汉"_qs + digits16;
    QTest::newRow("Chinese does not fit in one byte") << digits17 << 17 << u"汉"_qs << digits17;
    QTest::newRow("Chinese in the middle of Chinese")
        << u"一二三四五六七"_qs << 3 << u"八九十"_qs << u"一二三八九四五六七"_qs;
    QTest::newRow("mixed in the middle") << u"12345678901234"_qs << 7 << u"汉😀字1"_qs << u"1234567汉😀8901234"_qs;
    // A pasted low surrogate after a typed high one makes one character, "?".
    QTest::newRow("pasted half joins a typed half")
        << digits16 + high << 17 << low + u"7"_qs << digits16 + high + low + u"7"_qs;
    QTest::newRow("a 32,767-character paste") << digits12 << 6 << u"汉"_qs.repeated(32767) << u"123456汉汉汉789012"_qs;
  }

  void pasteIsCutToTheLimit() {
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QLineEdit edit;
    edit.setValidator(new quenlay::GbkByteLimit(18, &edit));
    edit.setText(typed);
    QCOMPARE(edit.text(), typed);
    edit.setCursorPosition(cursor);
    edit.insert(pasted);
    QCOMPARE(edit.text(), kept);
    QVERIFY(ToGbk(edit.text()).size() <= 18u);
    const qsizetype after = typed.size() - cursor;
    QCOMPARE(edit.text().left(cursor), typed.left(cursor));  // the typed text stays
    QCOMPARE(edit.text().right(after), typed.right(after));
    QCOMPARE(edit.cursorPosition(), kept.size() - after);  // at the end of what went in
  }

  // Pasting over a selection replaces it; the rest of the typed text stays.
  void pasteOverASelection() {
    QLineEdit edit;
    edit.setValidator(new quenlay::GbkByteLimit(18, &edit));
    edit.setText(u"123456789012345678"_qs);
    edit.setSelection(2, 4);  // "3456"
    edit.insert(u"汉字汉字汉"_qs);
    QCOMPARE(edit.text(), u"12汉字789012345678"_qs);
  }

  // Nothing of one text is carried into the next.
  void eachTextIsConvertedOnItsOwn() {
    QCOMPARE(ToGbk(QString(QChar(0xD83D))), std::string("?"));
    QCOMPARE(ToGbk(QString(QChar(0xDE00))), std::string("?"));
    // 丂 is 81 40 ("\x81@"): its two bytes in two texts are no character.
    QCOMPARE(FromGbk("\x81@"), u"丂"_qs);
    QCOMPARE(FromGbk("\x81") + FromGbk("@"), QString(QChar(0xFFFD)) + u"@"_qs);
  }
};

QTEST_MAIN(GbkQtTest)
#include "gbk_qt_test.moc"
