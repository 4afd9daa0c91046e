#include "ui/Unit1.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include "idnumber/check_digit.h"
#include "region/code_lookup.h"
#include "region/gbk_text.h"
#include "region/name_lookup.h"
#include "ui/author.h"
#include "ui/gbk_qt.h"

using quenlay::FromGbk;
using quenlay::ToGbk;

namespace {

// The window font: SimSun 12 pixels, with CJK fonts found on Linux after it.
QFont WindowFont(int pixelSize = 12, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral(u"宋体"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Serif CJK SC")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// The application's style with narrower tabs, so that the four page tabs fit
// in one row at the window's fixed width.
class NarrowTabStyle : public QProxyStyle {
 public:
  explicit NarrowTabStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? std::min(value, 12) : value;
  }
};

template <typename Widget>
Widget* Create(QWidget* parent, const char* name, QRect geometry = {}) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  if (geometry.isValid()) widget->setGeometry(geometry);
  return widget;
}

// Group boxes draw their caption on the frame line, as the control positions
// (measured from the top of the box) expect; Qt's default style puts it above.
QStyle* GroupBoxStyle() {
  static QStyle* const style = QStyleFactory::create(QStringLiteral("Windows"));
  return style;
}

QGroupBox* CreateGroupBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* box = Create<QGroupBox>(parent, name, geometry);
  box->setTitle(caption);
  if (QStyle* style = GroupBoxStyle()) box->setStyle(style);
  return box;
}

// A label that sizes itself to its text, as a caption or result label does.
QLabel* CreateLabel(QWidget* parent, const char* name, QPoint position, const QString& text = {}) {
  auto* label = Create<QLabel>(parent, name);
  label->setTextFormat(Qt::PlainText);
  label->move(position);
  label->setText(text);
  label->adjustSize();
  return label;
}

// A fixed-size result line: "宋体" 14 pixels, wrapping words.
QLabel* CreateResultLine(QWidget* parent, const char* name, QRect geometry) {
  auto* label = Create<QLabel>(parent, name, geometry);
  label->setTextFormat(Qt::PlainText);
  label->setFont(WindowFont(14));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Fills a list afresh; like a drop-down list before the user picks, it then
// shows no choice.
void FillList(QComboBox* list, const std::vector<std::string>& names) {
  list->clear();
  for (const std::string& name : names) list->addItem(FromGbk(name));
  list->setCurrentIndex(-1);
}

std::string ListText(const QComboBox* list) { return ToGbk(list->currentText()); }

void SetAutoSizeText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

QLineEdit* CreateEdit(QWidget* parent, const char* name, QRect geometry, int maxBytes) {
  auto* edit = Create<QLineEdit>(parent, name, geometry);
  edit->setValidator(new quenlay::GbkByteLimit(maxBytes, edit));
  return edit;
}

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* button = Create<QPushButton>(parent, name, geometry);
  button->setText(caption);
  return button;
}

// A read-only, borderless line of the about page. Unlike a plain line edit it
// does not select its text when it gets the focus.
class ContactLine : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&withoutSelection);
  }
};

const QString kConfirmCaption = QStringLiteral(u"确认");

// The buttons of a message box in Chinese, as a Chinese system names them
// (Qt's own names are English unless a translation file is loaded).
void NameButtons(QMessageBox& box) {
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(QStringLiteral(u"确定"));
  if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral(u"是(&Y)"));
  if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral(u"否(&N)"));
}

}  // namespace

// Handlers run through here, as the event loop would run them: an error a
// handler lets out goes to the standard error report and the program goes on.
template <typename Handler>
void TForm1::Run(Handler handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FTables(quenlay::LoadRegionTables()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QLatin1String(kApplicationTitle));
  setFont(WindowFont());
  setFixedSize(353, 333);

  PageControl1 = Create<QTabWidget>(this, "PageControl1", {8, 8, 337, 305});
  PageControl1->tabBar()->setStyle(new NarrowTabStyle(PageControl1->tabBar()));
  CreateIdPage();
  CreatePrefixPage();
  CreateReversePage();
  CreateAboutPage();
  PageControl1->setCurrentWidget(TabSheet1);
  CreateStatusBar();

  connect(Edit1, &QLineEdit::textChanged, this, [this] { Run([this] { Edit1Change(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { Run([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Run([this] { Button2Click(); }); });
  connect(Edit5, &QLineEdit::textChanged, this, [this] { Run([this] { Edit5Change(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { Run([this] { Button3Click(); }); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == TabSheet3) Run([this] { TabSheet3Show(); });
  });
  // The lists answer the user's choice only, never their filling by the program.
  connect(ComboBox1, &QComboBox::activated, this, [this] { Run([this] { ComboBox1Change(); }); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { Run([this] { ComboBox2Change(); }); });
  connect(ComboBox3, &QComboBox::activated, this, [this] { Run([this] { ComboBox3Change(); }); });
}

TForm1::~TForm1() = default;

void TForm1::CreateIdPage() {
  TabSheet1 = Create<QWidget>(PageControl1, "TabSheet1");
  PageControl1->addTab(TabSheet1, QStringLiteral(u"身份证号查询"));

  GroupBox1 = CreateGroupBox(TabSheet1, "GroupBox1", QStringLiteral(u"请输入身份证号（15或18位均可）"), {8, 5, 313, 49});
  Edit1 = CreateEdit(GroupBox1, "Edit1", {16, 16, 209, 20}, 18);
  Button1 = CreateButton(GroupBox1, "Button1", QStringLiteral(u"查询"), {240, 16, 57, 25});

  GroupBox2 = CreateGroupBox(TabSheet1, "GroupBox2", QStringLiteral(u"查询信息"), {8, 61, 313, 148});
  Label1 = CreateLabel(GroupBox2, "Label1", {16, 24}, QStringLiteral(u"省    份："));
  Label2 = CreateLabel(GroupBox2, "Label2", {16, 48}, QStringLiteral(u"城    市："));
  Label3 = CreateLabel(GroupBox2, "Label3", {16, 72}, QStringLiteral(u"区    县："));
  Label4 = CreateLabel(GroupBox2, "Label4", {16, 96}, QStringLiteral(u"性    别："));
  Label5 = CreateLabel(GroupBox2, "Label5", {16, 120}, QStringLiteral(u"出生日期："));
  Label6 = CreateLabel(GroupBox2, "Label6", {88, 24});
  Label7 = CreateLabel(GroupBox2, "Label7", {88, 48});
  Label8 = CreateLabel(GroupBox2, "Label8", {88, 72});
  Label9 = CreateLabel(GroupBox2, "Label9", {88, 96});
  Label10 = CreateLabel(GroupBox2, "Label10", {88, 120});

  GroupBox3 = CreateGroupBox(TabSheet1, "GroupBox3", QStringLiteral(u"15位身份证升18位"), {8, 216, 313, 57});
  Edit2 = CreateEdit(GroupBox3, "Edit2", {16, 24, 209, 20}, 18);
  Button2 = CreateButton(GroupBox3, "Button2", QStringLiteral(u"升级"), {240, 24, 59, 25});
}

void TForm1::CreatePrefixPage() {
  TabSheet4 = Create<QWidget>(PageControl1, "TabSheet4");
  PageControl1->addTab(TabSheet4, QStringLiteral(u"前6位省市查询"));

  GroupBox6 = CreateGroupBox(TabSheet4, "GroupBox6", QStringLiteral(u"请输入身份证前6位(至少应输入2位)"), {8, 8, 305, 57});
  Edit5 = CreateEdit(GroupBox6, "Edit5", {16, 24, 201, 20}, 6);
  Button3 = CreateButton(GroupBox6, "Button3", QStringLiteral(u"查询"), {232, 24, 59, 25});

  GroupBox7 = CreateGroupBox(TabSheet4, "GroupBox7", QStringLiteral(u"查询结果"), {8, 72, 305, 97});
  Label17 = CreateResultLine(GroupBox7, "Label17", {16, 24, 273, 33});
}

void TForm1::CreateReversePage() {
  TabSheet3 = Create<QWidget>(PageControl1, "TabSheet3");
  PageControl1->addTab(TabSheet3, QStringLiteral(u"省市代码反查"));

  GroupBox4 = CreateGroupBox(TabSheet3, "GroupBox4", QStringLiteral(u"身份证前6位省市代码反查"), {8, 8, 313, 265});
  Label12 = CreateLabel(GroupBox4, "Label12", {16, 24}, QStringLiteral(u"选择省份："));
  Label13 = CreateLabel(GroupBox4, "Label13", {16, 56}, QStringLiteral(u"选择城市："));
  Label14 = CreateLabel(GroupBox4, "Label14", {16, 88}, QStringLiteral(u"选择区县："));
  // Choose-only drop-down lists, entries in table order.
  const auto list = [this](const char* name, int top) {
    auto* combo = Create<QComboBox>(GroupBox4, name);
    combo->setGeometry(88, top, 209, combo->sizeHint().height());
    return combo;
  };
  ComboBox1 = list("ComboBox1", 24);
  ComboBox2 = list("ComboBox2", 56);
  ComboBox3 = list("ComboBox3", 88);

  GroupBox5 = CreateGroupBox(GroupBox4, "GroupBox5", QStringLiteral(u"查询结果"), {16, 152, 281, 97});
  Label15 = CreateResultLine(GroupBox5, "Label15", {16, 24, 249, 33});
  Label16 = CreateLabel(GroupBox5, "Label16", {112, 64});
  Label16->setFont(WindowFont(16, true));
}

void TForm1::CreateAboutPage() {
  TabSheet2 = Create<QWidget>(PageControl1, "TabSheet2");
  PageControl1->addTab(TabSheet2, QStringLiteral(u"关于"));

  Panel1 = Create<QFrame>(TabSheet2, "Panel1", {8, 8, 313, 257});
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);

  // Stacking order from back to front is creation order.
  Image2 = Create<QLabel>(Panel1, "Image2", {2, 2, 309, 253});
  Image2->setPixmap(QPixmap(QStringLiteral(":/pictures/background.jpg")));
  Image2->setScaledContents(true);

  Image1 = Create<QLabel>(Panel1, "Image1", {9, 183, 300, 66});
  Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.jpg")));

  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);

  ProductName = CreateLabel(Panel1, "ProductName", {64, 24});
  ProductName->setFont(WindowFont(12, true));
  ProductName->setAutoFillBackground(true);
  ProductName->setPalette(white);
  SetAutoSizeText(ProductName, QStringLiteral("Quenlay Ver 1"));

  Copyright = CreateLabel(Panel1, "Copyright", {64, 64},
                          QStringLiteral(u"作者：") + QString::fromUtf16(quenlay::author::kName));

  Comments = Create<QLabel>(Panel1, "Comments", {16, 144, 276, 36});
  Comments->setTextFormat(Qt::PlainText);
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Comments->setAutoFillBackground(true);
  Comments->setPalette(white);
  Comments->setText(QStringLiteral(
      u"    感谢您使用Quenlay。这是免费软件，您可以随意使用并可自由分发，但分发时请保持程序的完整性。"));

  Image3 = Create<QLabel>(Panel1, "Image3", {16, 24, 32, 32});
  Image3->setPixmap(QIcon(QStringLiteral(":/pictures/icon.ico")).pixmap(32, 32));

  Label11 = CreateLabel(Panel1, "Label11", {64, 38}, QStringLiteral(u"(含1999年和2006年最新数据库)"));

  const auto contactLine = [this](const char* name, QRect geometry, const QString& text) {
    auto* edit = new ContactLine(Panel1);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setText(text);
    edit->setCursorPosition(0);
    return edit;
  };
  Edit3 = contactLine("Edit3", {64, 88, 233, 18},
                      QStringLiteral(u"QQ：") + QString::fromUtf16(quenlay::author::kContactNumber) +
                          QStringLiteral(u"   E-mail：") + QString::fromUtf16(quenlay::author::kEmail));
  Edit4 = contactLine("Edit4", {16, 112, 281, 17},
                      QStringLiteral(u"网址：") + QString::fromUtf16(quenlay::author::kWebsite) +
                          QStringLiteral(u" （提供数据库下载）"));
}

void TForm1::CreateStatusBar() {
  StatusBar1 = Create<QStatusBar>(this, "StatusBar1", {0, 333 - 19, 353, 19});
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setFont(QApplication::font());  // the system's status bar font, not the window's
  StatusPanel0 = Create<QLabel>(StatusBar1, "StatusPanel0");
  StatusPanel0->setTextFormat(Qt::PlainText);
  StatusPanel0->setFixedWidth(150);
  StatusBar1->addWidget(StatusPanel0);
  SetStatus(QStringLiteral(u"等待查询"));
}

// ---------------------------------------------------------------- handlers

void TForm1::FormShow() { Edit1->setFocus(); }

void TForm1::Button1Click() {
  const std::optional<quenlay::IdQueryResult> result = quenlay::QueryIdNumber(ToGbk(Edit1->text()), FTables, *this);
  if (!result) return;
  SetAutoSizeText(Label6, FromGbk(result->Province));
  SetAutoSizeText(Label7, FromGbk(result->City));
  SetAutoSizeText(Label8, FromGbk(result->County));
  SetAutoSizeText(Label9, FromGbk(result->Sex));
  SetAutoSizeText(Label10, FromGbk(result->BirthDate));
  SetStatus(QStringLiteral(u"查询完毕"));
}

void TForm1::Edit1Change() {
  for (QLabel* label : {Label6, Label7, Label8, Label9, Label10}) SetAutoSizeText(label, {});
  SetStatus(QStringLiteral(u"等待查询"));
}

void TForm1::Button2Click() {
  const std::string text(quenlay::TrimText(ToGbk(Edit2->text())));
  if (text.size() != 15) {
    ShowWarning(QStringLiteral(u"请输入15位的身份证号码"));
    Edit2->setFocus();
    return;
  }
  Edit2->setText(FromGbk(quenlay::IDUpdate(text)));
}

void TForm1::Edit5Change() { Label17->clear(); }

void TForm1::Button3Click() {
  const std::string entry(quenlay::TrimText(ToGbk(Edit5->text())));
  if (entry.size() < 2) {
    ShowWarning(QStringLiteral(u"至少要输入前2位"));
    Edit5->setFocus();
    return;
  }
  Label17->clear();
  if (!std::all_of(entry.begin(), entry.end(), quenlay::IsDigit)) {
    ShowWarning(QStringLiteral(u"前6位身份证号码必须为数字"));
    Edit5->setFocus();
    return;
  }
  const quenlay::RegionNames names = quenlay::ResolvePrefixRegion(FTables, entry);
  const std::string line = names.Province + " " + names.City + " " + names.County;
  // No county where the entry names one (five or six digits not ending in
  // "00"), or nothing at all: there is no data for it.
  const bool countyExpected = entry.size() > 4 && entry.substr(4, 2) != "00";
  if ((countyExpected && quenlay::TrimText(names.County).empty()) || quenlay::TrimText(line).empty()) {
    ShowWarning(QStringLiteral(u"抱歉，没有该区县的数据"));
    return;
  }
  Label17->setText(FromGbk(line));
}

void TForm1::TabSheet3Show() {
  SetStatus(QStringLiteral(u"采用2006年数据库"));
  ClearReverseResult();
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) list->clear();
  FillList(ComboBox1, quenlay::ProvinceNames(FTables.Table2006));
}

void TForm1::ComboBox1Change() {
  ClearReverseResult();
  const std::string province = ListText(ComboBox1);
  const std::string provincePrefix = quenlay::FindProvincePrefix(FTables.Table2006, province);
  ComboBox3->clear();
  FillList(ComboBox2, quenlay::CityNames(FTables.Table2006, provincePrefix));
  FProvincePrefix = provincePrefix;
  // The three regions without cities show their result at once.
  static const std::pair<QString, QString> kWithoutCities[] = {{QStringLiteral(u"台湾省"), QStringLiteral("710000")},
                                                               {QStringLiteral(u"香港特别行政区"), QStringLiteral("810000")},
                                                               {QStringLiteral(u"澳门特别行政区"), QStringLiteral("820000")}};
  for (const auto& [name, code] : kWithoutCities) {
    if (ComboBox1->currentText() != name) continue;
    Label15->setText(ComboBox1->currentText() + ComboBox2->currentText() + ComboBox3->currentText());
    SetAutoSizeText(Label16, code);
    break;
  }
}

void TForm1::ComboBox2Change() {
  ClearReverseResult();
  FCityPrefix = quenlay::FindCityPrefix(FTables.Table2006, ListText(ComboBox2), FProvincePrefix);
  FillList(ComboBox3, quenlay::CountyNames(FTables.Table2006, FCityPrefix));
}

void TForm1::ComboBox3Change() {
  const std::string code = quenlay::FindCountyCode(FTables.Table2006, ListText(ComboBox3), FCityPrefix);
  // 市辖区 ("city districts") and 县 ("counties") are no names of their own.
  const QString city = ComboBox2->currentText();
  const bool namelessCity = city == QStringLiteral(u"市辖区") || city == QStringLiteral(u"县");
  Label15->setText(ComboBox1->currentText() + (namelessCity ? QString() : city) + ComboBox3->currentText());
  SetAutoSizeText(Label16, FromGbk(code));
  if (quenlay::TrimText(code).empty()) ShowWarning(QStringLiteral(u"抱歉，没有该区县的数据，请尝试查询上一级的区县"));
}

// ---------------------------------------------------------------- services

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) {
    // Centred on the screen the window opens on.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    Run([this] { FormShow(); });
  }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Enter presses a focused push button; anywhere else on a page it presses
  // that page's default button, if it has one.
  if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()); button && isAncestorOf(button)) {
    button->click();
  } else if (PageControl1->currentWidget() == TabSheet1) {
    Button1->click();
  } else if (PageControl1->currentWidget() == TabSheet4) {
    Button3->click();
  }
}

void TForm1::Warn(std::string_view message) { ShowWarning(FromGbk(message)); }

bool TForm1::Ask(std::string_view message) {
  QMessageBox box(QMessageBox::Warning, kConfirmCaption, FromGbk(message), QMessageBox::Yes | QMessageBox::No,
                  this);
  NameButtons(box);
  return box.exec() == QMessageBox::Yes;
}

void TForm1::FocusIdField() { Edit1->setFocus(); }

void TForm1::ShowWarning(const QString& message) {
  QMessageBox box(QMessageBox::Warning, kConfirmCaption, message, QMessageBox::Ok, this);
  NameButtons(box);
  box.exec();
}

void TForm1::ShowException(const std::exception& error) {
  // The message is GBK; a full stop is added when its last character sorts
  // after "." (by its first byte, as the report always has).
  std::string message = error.what();
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < message.size(); pos += quenlay::GbkCharLength(message, pos)) last = pos;
  if (!message.empty() && static_cast<unsigned char>(message[last]) > '.') message += '.';
  QMessageBox box(QMessageBox::Critical, QLatin1String(kApplicationTitle), FromGbk(message),
                  QMessageBox::Ok, this);
  NameButtons(box);
  box.exec();
}

void TForm1::ClearReverseResult() {
  Label15->clear();
  SetAutoSizeText(Label16, {});
}

void TForm1::SetStatus(const QString& text) { StatusPanel0->setText(text); }
