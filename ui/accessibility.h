// What the window gives a screen reader beyond Qt's own: the lists named
// by what they hold the choice of, and a notification of each query's
// outcome.
#pragma once

#include <QLabel>

namespace quenlay {

// Installs the accessible interfaces of the window's lists and of its
// announcements (once per process; before the window is created).
void InstallAccessibleInterfaces();

// An invisible label of the window whose text a screen reader is told as a
// notification each time it is said (Say): the outcome of a query, which
// otherwise changes labels away from the focus without a word. Exposed with
// the role of a notification, named by its text; saying hides and shows it
// again, which AT-SPI forwards as a notification shown.
class Announcement : public QLabel {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* parent);
  void Say(const QString& text);
};

}  // namespace quenlay
