// Start-up of the Quenlay program: time from process start to the window
// shown (its first paint done), and resident memory at that moment.
//
//   quenlay_startup [runs]      (default 20 runs)
//
// Each run starts a fresh process doing the program's start-up steps, on
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, and prints
// the median, minimum and maximum of both figures.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "ui/Unit1.h"
#include "ui/application.h"

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Notes the first paint of the window and ends the process once it is done.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(long long startNs) : startNs_(startNs) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, [this] {
        std::printf("%lld %ld\n", NowNs() - startNs_, ResidentKb());
        std::fflush(stdout);
        QApplication::quit();
      });
    }
    return false;
  }

 private:
  long long startNs_;
  bool seen_ = false;
};

// One start-up, as ui/main.cpp does it.
int Child(int argc, char* argv[], long long startNs) {
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  FirstPaint firstPaint(startNs);
  form.installEventFilter(&firstPaint);
  form.show();
  return QApplication::exec();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc >= 3 && std::string(argv[1]) == "--child") return Child(argc, argv, std::atoll(argv[2]));

  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::vector<double> milliseconds, megabytes;
  for (int run = 0; run < runs; ++run) {
    int out[2];
    if (pipe(out) != 0) return 1;
    const std::string start = std::to_string(NowNs());
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      char* const childArgs[] = {argv[0], const_cast<char*>("--child"), const_cast<char*>(start.c_str()), nullptr};
      execv("/proc/self/exe", childArgs);
      _exit(127);
    }
    close(out[1]);
    char buffer[128] = {};
    const ssize_t length = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long ns = 0;
    long kb = 0;
    if (length <= 0 || std::sscanf(buffer, "%lld %ld", &ns, &kb) != 2 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "run %d failed\n", run + 1);
      return 1;
    }
    milliseconds.push_back(ns / 1e6);
    megabytes.push_back(kb / 1024.0);
  }
  const auto [minMs, maxMs] = std::minmax_element(milliseconds.begin(), milliseconds.end());
  const auto [minMb, maxMb] = std::minmax_element(megabytes.begin(), megabytes.end());
  std::printf("%d runs (%s)\n", runs, std::getenv("QT_QPA_PLATFORM"));
  std::printf("start-up to window shown: median %.1f ms (min %.1f, max %.1f)\n", Median(milliseconds), *minMs, *maxMs);
  std::printf("resident memory then:     median %.1f MB (min %.1f, max %.1f)\n", Median(megabytes), *minMb, *maxMb);
  return 0;
}
