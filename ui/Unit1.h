// The Quenlay window: four pages and a status bar.
//
// Controls keep the names the program has always used (Edit1, Button1,
// Label6, TabSheet3, StatusBar1 ...), as members and as Qt object names, and
// the behaviour lives in handlers named after control and event.
#pragma once

#include <QWidget>

#include <exception>
#include <string>
#include <string_view>

#include "idnumber/id_query.h"
#include "region/region_table.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

class TForm1 : public QWidget, private quenlay::IdQueryWindow {
  Q_OBJECT

 public:
  // The application title: the window caption and the caption of the error report.
  static constexpr char kApplicationTitle[] = "Quenlay";

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The pages and their controls, in creation order.
  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // ID number page
  QGroupBox* GroupBox1;
  QLineEdit* Edit1;
  QPushButton* Button1;
  QGroupBox* GroupBox2;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QGroupBox* GroupBox3;
  QLineEdit* Edit2;
  QPushButton* Button2;
  QWidget* TabSheet4;  // prefix query page
  QGroupBox* GroupBox6;
  QLineEdit* Edit5;
  QPushButton* Button3;
  QGroupBox* GroupBox7;
  QLabel* Label17;
  QWidget* TabSheet3;  // reverse lookup page
  QGroupBox* GroupBox4;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QComboBox* ComboBox1;
  QComboBox* ComboBox2;
  QComboBox* ComboBox3;
  QGroupBox* GroupBox5;
  QLabel* Label15;
  QLabel* Label16;
  QWidget* TabSheet2;  // about page
  QFrame* Panel1;
  QLabel* Image2;
  QLabel* Image1;
  QLabel* ProductName;
  QLabel* Copyright;
  QLabel* Comments;
  QLabel* Image3;
  QLabel* Label11;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QStatusBar* StatusBar1;
  QLabel* StatusPanel0;  // panel 0 of StatusBar1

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
  void TabSheet3Show();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The services of the ID number query, and the same boxes for the pages.
  void Warn(std::string_view message) override;
  bool Ask(std::string_view message) override;
  void FocusIdField() override;
  void ShowWarning(const QString& message);
  // The application's standard error report for an error a handler let out.
  void ShowException(const std::exception& error);
  template <typename Handler>
  void Run(Handler handler);
  void SetStatus(const QString& text);
  // Empties the full name and the code of the reverse lookup page.
  void ClearReverseResult();

  void CreateIdPage();
  void CreatePrefixPage();
  void CreateReversePage();
  void CreateAboutPage();
  void CreateStatusBar();

  // The two region tables, loaded when the window is created.
  const quenlay::RegionTables FTables;
};
