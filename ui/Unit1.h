// The Quenlay window: four pages and a status bar.
//
// The controls, their places, captions and fonts come from the form
// Unit1.ui. By the project's naming convention controls are named by kind and
// number (Edit1, Button1, Label6, TabSheet3, StatusBar1 ...), as members and
// as Qt object names, and handlers by control and event (Button1Click). This
// class holds only the wiring and the handlers.
#pragma once

#include <QMessageBox>
#include <QWidget>

#include <exception>
#include <string>
#include <string_view>

#include "region/region_table.h"
#include "ui/accessibility.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget, public Ui::Form1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Remembered by the reverse lookup page (GBK).
  std::string FProvincePrefix;
  std::string FCityPrefix;

  // Event handlers.
  void FormShow();
  void Button1Click();
  void Edit1Change();
  void Button2Click();
  void Edit5Change();
  void Button3Click();
  void PageControl1Change();
  void TabSheet3Show();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The check-character question: go on all the same? True only for yes.
  bool AskWrongCheck(char expected);

  // Every box the window shows: modal, owned by the window, centred. Returns
  // the button pressed.
  QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                      QMessageBox::StandardButtons buttons);
  // A warning with the caption 确认 and an OK button.
  void ShowWarning(std::string_view message);
  // The application's standard error report for an error a handler let out.
  void ShowException(const std::exception& error);

  // Connects a signal to a handler, run as the event loop would run it.
  template <typename Sender, typename Signal>
  void On(Sender* sender, Signal signal, void (TForm1::*handler)());
  void Run(void (TForm1::*handler)());

  void SetStatus(std::string_view text);
  // Empties the result line of the prefix page.
  void ClearPrefixResult();
  // Empties the full name and the code of the reverse lookup page.
  void ClearReverseResult();

  // The note on the code of the reverse lookup page when the history never
  // gives the chosen name (GBK) to that code (GBK); empty otherwise.
  QString ChosenNameNote(const std::string& code, const std::string& name) const;
  // The about page's pictures, for the pixel ratio of the window's screen.
  void ShowPictures();

  // The texts of Edit1 and Edit5 that the results belong to: an edit that
  // leaves the text as it was clears nothing.
  QString FIdText;
  QString FPrefixText;

  // Tells a screen reader the outcome of each query.
  quenlay::Announcement* FAnnouncement = nullptr;

  // The region sources, loaded when the window is created.
  const quenlay::RegionTables FTables;
};
