// Speed of the window's edge with GBK. Run: build/bench/quenlay_ui_bench
// (on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>

#include "ui/gbk_qt.h"

namespace {

// A paste of 32,767 Chinese characters (the most a line edit holds) into a
// field of 18 bytes that holds twelve typed digits: the validator keeps the
// digits and three of the characters. Without the limit, for the line
// edit's own share.
void BM_Paste(benchmark::State& state, bool limited) {
  QLineEdit edit;
  if (limited) edit.setValidator(new quenlay::GbkByteLimit(18, &edit));
  const QString pasted = QString(u"汉"_qs).repeated(32767);
  for (auto _ : state) {
    edit.setText(QStringLiteral("123456789012"));
    edit.setCursorPosition(6);
    edit.insert(pasted);
    benchmark::DoNotOptimize(edit.text());
  }
}
BENCHMARK_CAPTURE(BM_Paste, into_byte_limit, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Paste, without_limit, false)->Unit(benchmark::kMillisecond);

// The validator alone on the text the paste makes.
void BM_ValidatePaste(benchmark::State& state) {
  QLineEdit edit;
  const quenlay::GbkByteLimit limit(18, &edit);
  edit.setText(QStringLiteral("123456789012"));
  const QString pasted = QStringLiteral("123456") + QString(u"汉"_qs).repeated(32767) + QStringLiteral("789012");
  for (auto _ : state) {
    QString input = pasted;
    int pos = 6 + 32767;
    benchmark::DoNotOptimize(limit.validate(input, pos));
  }
}
BENCHMARK(BM_ValidatePaste)->Unit(benchmark::kMillisecond);

void BM_ToGbk(benchmark::State& state) {
  const QString text = QStringLiteral(u"北京市 市辖区 东城区");
  for (auto _ : state) benchmark::DoNotOptimize(quenlay::ToGbk(text));
}
BENCHMARK(BM_ToGbk);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
