// The edge between Qt's UTF-16 texts and the core's GBK bytes (ui/gbk_qt.h).
#include <QtTest>

#include "region/region_table.h"
#include "ui/gbk_qt.h"

using quenlay::FromGbk;
using quenlay::ToGbk;

class GbkQtTest : public QObject {
  Q_OBJECT

 private slots:
  void thisQtBuildConvertsGbk() { QVERIFY(quenlay::GbkAvailable()); }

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
    QTest::newRow("Korean") << u"한"_qs << QByteArray("?");
  }

  void charactersGbkCannotHoldBecomeQuestionMarks() {
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(QByteArray::fromStdString(ToGbk(text)), gbk);
  }

  // The converters are made once and reused: nothing of one text is carried
  // into the next.
  void eachTextIsConvertedOnItsOwn() {
    QCOMPARE(ToGbk(QString(QChar(0xD83D))), std::string("?"));
    QCOMPARE(ToGbk(QString(QChar(0xDE00))), std::string("?"));
    // 丂 is 81 40 ("\x81@"): its two bytes in two texts are no character.
    QCOMPARE(FromGbk("\x81@"), u"丂"_qs);
    const QString first = FromGbk("\x81");
    QCOMPARE(first + FromGbk("@"), u"@"_qs);
  }
};

QTEST_GUILESS_MAIN(GbkQtTest)
#include "gbk_qt_test.moc"
