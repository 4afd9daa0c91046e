#include "ui/Unit1.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>

#include "idnumber/birth_date.h"
#include "idnumber/check_digit.h"
#include "idnumber/id_kind.h"
#include "idnumber/id_query.h"
#include "messages/messages.h"
#include "region/code_lookup.h"
#include "region/gbk_text.h"
#include "region/name_lookup.h"
#include "ui/accessibility.h"
#include "ui/build_info.h"
#include "ui/gbk_qt.h"
#include "ui/texts.h"

using quenlay::FromGbk;
using quenlay::ToGbk;
namespace texts = quenlay::window_texts;
namespace messages = quenlay::messages;

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The fonts after the form's SimSun, for where it is missing (Linux): CJK
// fonts for the Chinese characters. Bold text first takes a face with a real
// bold for Latin letters and digits (DejaVu Sans, which fontconfig always
// brings): the bold a CJK font without a bold face gets made up is faint at
// a scale factor of 2.
QStringList Families(const QString& family, bool bold) {
  QStringList families{family, QStringLiteral(u"宋体"), QStringLiteral("NSimSun")};
  if (bold) families << QStringLiteral("DejaVu Sans");
  return families << QStringLiteral("WenQuanYi Zen Hei") << QStringLiteral("Noto Sans CJK SC")
                  << QStringLiteral("Noto Serif CJK SC");
}

// The application's style, with narrower tabs so that the four page tabs fit
// in one row at the window's fixed width, lists that open below their field
// as ordinary drop-downs (some styles open them over the field, as tall as
// the screen allows), push buttons that show the focus with a dotted frame
// inside (all three are default buttons, which some styles draw as they draw
// the focus), and the boxes' warning and error icons in the sizes of a
// 200 % screen too (the styles' own are 32-pixel pictures, scaled up).
class FormStyle : public QProxyStyle {
 public:
  explicit FormStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? std::min(value, 12) : value;
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option->rect).adjusted(3.5, 3.5, -4.5, -4.5));
    painter->restore();
  }
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    const char* name = icon == SP_MessageBoxWarning ? "warning" : icon == SP_MessageBoxCritical ? "critical" : nullptr;
    if (!name) return QProxyStyle::standardIcon(icon, option, widget);
    QIcon pictures;
    for (int size : {32, 48, 64, 96}) {
      pictures.addFile(QStringLiteral(":/pictures/box-%1-%2.png").arg(QLatin1String(name)).arg(size),
                       QSize(size, size));
    }
    return pictures;
  }
};

// A picture of the resources for the screen's pixel ratio: above 1 the
// picture of twice the size ("name@2x.ext"), where there is one.
QPixmap Picture(const QString& path, qreal pixelRatio) {
  if (pixelRatio > 1) {
    const qsizetype dot = path.lastIndexOf(u'.');
    QPixmap large(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
    if (!large.isNull()) {
      large.setDevicePixelRatio(2);
      return large;
    }
  }
  return QPixmap(path);
}

// Group boxes draw their caption on the frame line, as the control positions
// (measured from the top of the box) expect; Qt's default style puts it above.
QStyle* GroupBoxStyle() {
  static QStyle* const style = QStyleFactory::create(QStringLiteral("Windows"));
  return style;
}

bool IsAutoSize(const QLabel* label) { return label->property("autoSize").toBool(); }

// A result label's new text.
void SetLabel(ResultLabel* label, const QString& text) { label->SetResult(text); }

// What the form states in its dynamic properties: font heights in pixels,
// labels that size themselves, byte limits of the fields; and the group box style.
void ApplyFormProperties(QWidget* form) {
  QList<QWidget*> widgets = form->findChildren<QWidget*>();
  widgets.prepend(form);
  for (QWidget* widget : widgets) {
    const bool explicitFont =
        widget == form || widget->font().resolveMask() & (QFont::FamiliesResolved | QFont::WeightResolved);
    if (const QVariant pixels = widget->property("fontPixelSize"); pixels.isValid() || explicitFont) {
      QFont font = widget->font();
      if (pixels.isValid()) font.setPixelSize(pixels.toInt());
      font.setFamilies(Families(font.family(), font.bold()));
      widget->setFont(font);
    }
    if (const QVariant maxBytes = widget->property("maxBytes"); maxBytes.isValid()) {
      if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setValidator(new quenlay::GbkByteLimit(maxBytes.toInt(), edit));
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      if (GroupBoxStyle()) box->setStyle(GroupBoxStyle());
      // Its own caption: Qt names a box inside another after the outer one.
      box->setAccessibleName(box->title());
    }
  }
  // Sized once every font is in place.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    if (IsAutoSize(label)) label->adjustSize();
  }
}

// Fills a list afresh; like a drop-down list before the user picks, it then
// shows no choice.
void FillList(QComboBox* list, const std::vector<std::string>& names) {
  list->clear();
  for (const std::string& name : names) list->addItem(FromGbk(name));
  list->setCurrentIndex(-1);
  list->view()->scrollToTop();  // with no choice it opens at its top, however it was scrolled before
}

std::string ListText(const QComboBox* list) { return ToGbk(list->currentText()); }

// Names that only the code history knows are shown in this colour, with a
// note of their years as tooltip and accessible description; names from the
// two code lists look as always and carry no note.
const QColor kHistoryColour(0x8B, 0x45, 0x13);

void SetNote(QLabel* label, const QString& note) {
  label->setToolTip(note);
  // Set again only when it changes: a screen reader hears of real changes.
  if (label->accessibleDescription() != note) label->setAccessibleDescription(note);
}

// A birth date that is no real day, or after today, is shown in this colour
// with a note saying why.
const QColor kInvalidDateColour(0xB0, 0x1E, 0x1E);

// A result label with a note: in the colour, dotted underlined, with the
// note; or, without a note, as always.
void MarkResult(ResultLabel* label, const QString& note, const QColor& colour) {
  QPalette palette;  // an empty palette: the label's colours come from its box again
  if (!note.isEmpty()) {
    palette = label->parentWidget()->palette();
    palette.setColor(QPalette::WindowText, colour);
  }
  label->setPalette(palette);
  label->SetMarked(!note.isEmpty());
  SetNote(label, note);
}

// A label holding one name: in the history's colour with its note, or as always.
void MarkHistory(ResultLabel* label, const QString& note) { MarkResult(label, note, kHistoryColour); }

// The note of a name from the history, for a holder born in `birthYear` or
// (without one) for the latest name.
QString HistoryNote(const quenlay::NameSource& source, std::optional<int> birthYear = std::nullopt) {
  if (source.List != quenlay::NameList::History) return {};
  return FromUtf8(birthYear ? texts::HistoryNote(source.FirstYear, source.LastYear, *birthYear)
                            : texts::HistoryNote(source.FirstYear, source.LastYear));
}

// The note on a number of another kind than a resident identity number;
// empty for a resident's.
QString KindNote(quenlay::IdKind kind) {
  switch (kind) {
    case quenlay::IdKind::Resident: return {};
    case quenlay::IdKind::HongKongMacaoPermit:
    case quenlay::IdKind::TaiwanPermit: return FromUtf8(texts::kPermitNote);
    case quenlay::IdKind::ForeignPermanent: return FromUtf8(texts::kForeignCardNote);
  }
  return {};
}

// The note on a birth date YYYYMMDD that is no real day or lies after today.
QString BirthDateNote(std::string_view digits) {
  const QDate today = QDate::currentDate();
  const std::chrono::year_month_day day{std::chrono::year{today.year()}, std::chrono::month{unsigned(today.month())},
                                        std::chrono::day{unsigned(today.day())}};
  switch (quenlay::CheckBirthDate(digits, day)) {
    case quenlay::BirthDateProblem::None: return {};
    case quenlay::BirthDateProblem::NoSuchDay: return FromUtf8(texts::kNoSuchDay);
    case quenlay::BirthDateProblem::AfterToday: return FromUtf8(texts::kAfterToday);
  }
  return {};
}

// The prefix page's result line, "Province City County" (joined by single
// spaces by the label), with each name only the history knows in the
// history's colour; and the notes of those names, one a line.
struct ResultLine {
  QList<ResultLabel::Name> names;
  QString notes;
};

ResultLine MakeResultLine(const quenlay::RegionNames& names) {
  const std::pair<const std::string*, const quenlay::NameSource*> parts[] = {
      {&names.Province, &names.ProvinceSource}, {&names.City, &names.CitySource}, {&names.County, &names.CountySource}};
  ResultLine line;
  QStringList notes;
  for (const auto& [name, source] : parts) {
    const QString text = FromGbk(*name);
    if (source->List != quenlay::NameList::History) {
      line.names.push_back({text});
      continue;
    }
    line.names.push_back({text, kHistoryColour});
    notes << FromUtf8(texts::NamedHistoryNote(text.toStdString(), source->FirstYear, source->LastYear));
  }
  line.notes = notes.join(u'\n');
  return line;
}

// What a screen reader is told of the results shown: their accessible
// names ("省份：北京市"), the empty ones left out.
QString Outcome(std::initializer_list<const ResultLabel*> results) {
  QStringList names;
  for (const ResultLabel* result : results) {
    if (!result->ShownText().isEmpty()) names << result->accessibleName();
  }
  return names.join(FromUtf8(texts::kOutcomeSeparator));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FTables(quenlay::LoadRegionTables()) {
  quenlay::InstallAccessibleInterfaces();  // before any control is asked for its interface
  setupUi(this);
  setWindowTitle(QLatin1String(quenlay::build::kProductName));
  setFixedSize(size());

  // The build's facts in the about page's texts.
  namespace build = quenlay::build;
  ProductName->setText(ProductName->text().arg(build::kVersionMajor));
  Copyright->setText(Copyright->text().arg(QString::fromUtf16(build::kAuthorName)));
  Edit3->setText(Edit3->text().arg(QString::fromUtf16(build::kContactNumber), QString::fromUtf16(build::kEmail)));
  Edit4->setText(Edit4->text().arg(QString::fromUtf16(build::kWebsite)));
  Label11->setToolTip(Label11->toolTip().arg(build::kHistoryFirstYear).arg(build::kHistoryLastYear));
  Image1->setAccessibleName(
      Image1->accessibleName().arg(QLatin1String(build::kProductName), QString::fromUtf16(build::kAuthorName)));
  for (QLineEdit* line : {Edit3, Edit4}) line->setCursorPosition(0);

  ApplyFormProperties(this);
  auto* style = new FormStyle(this);
  PageControl1->tabBar()->setStyle(style);
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) {
    list->setStyle(style);
    list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->view()->window()->installEventFilter(this);  // its popup, see eventFilter
  }
  // Ctrl+Tab and Ctrl+Shift+Tab switch pages from every control of the
  // window (a list would otherwise take Ctrl+Tab as a letter to look for).
  const auto switchPages = [this](int step) {
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + PageControl1->count()) %
                                  PageControl1->count());
    // The page puts the focus back where it was, or on its first control,
    // as a program moves it; given again as the keyboard gives it, the
    // control shows it as after Tab: the style's focus frame, a field's or a
    // result's text selected, a note shown.
    if (QWidget* focus = QApplication::focusWidget(); focus && PageControl1->currentWidget()->isAncestorOf(focus)) {
      focus->clearFocus();
      focus->setFocus(Qt::ShortcutFocusReason);
    }
  };
  auto* nextPage = new QShortcut(this);
  nextPage->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab)});
  connect(nextPage, &QShortcut::activated, this, [switchPages] { switchPages(1); });
  auto* previousPage = new QShortcut(this);
  previousPage->setKeys(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
  connect(previousPage, &QShortcut::activated, this, [switchPages] { switchPages(-1); });
  PageControl1->tabBar()->setAccessibleName(QStringLiteral(u"页面"));
  // The buttons show the focus; the boxes' icons come from the same style.
  for (QPushButton* button : {Button1, Button2, Button3}) button->setStyle(style);
  // The results start empty, named after what they will hold.
  for (ResultLabel* label : {Label6, Label7, Label8, Label9, Label10, Label17, Label15, Label16}) label->SetResult({});
  // The note on the data sources: plain for a screen reader, as rich text
  // for the tooltip, which wraps it.
  Label11->setAccessibleDescription(Label11->toolTip());
  Label11->setToolTip(QStringLiteral("<p>%1</p>").arg(Label11->toolTip().toHtmlEscaped()));
  ShowPictures();
  StatusBar1->setFont(QApplication::font());  // the system's status bar font, not the window's
  StatusBar1->addWidget(StatusPanel0);
  SetStatus(texts::kWaiting);
  FAnnouncement = new quenlay::Announcement(StatusBar1);

  On(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);
  On(Button1, &QPushButton::clicked, &TForm1::Button1Click);
  On(Button2, &QPushButton::clicked, &TForm1::Button2Click);
  On(Edit5, &QLineEdit::textChanged, &TForm1::Edit5Change);
  On(Button3, &QPushButton::clicked, &TForm1::Button3Click);
  On(PageControl1, &QTabWidget::currentChanged, &TForm1::PageControl1Change);
  // The lists answer the user's choice only, never their filling by the program.
  On(ComboBox1, &QComboBox::activated, &TForm1::ComboBox1Change);
  On(ComboBox2, &QComboBox::activated, &TForm1::ComboBox2Change);
  On(ComboBox3, &QComboBox::activated, &TForm1::ComboBox3Change);
}

TForm1::~TForm1() = default;

template <typename Sender, typename Signal>
void TForm1::On(Sender* sender, Signal signal, void (TForm1::*handler)()) {
  connect(sender, signal, this, [this, handler] { Run(handler); });
}

// Qt's event loop does not catch exceptions, so each handler runs here: an
// error it lets out goes to the standard error report and the program goes on.
void TForm1::Run(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

// ---------------------------------------------------------------- handlers

void TForm1::FormShow() { Edit1->setFocus(); }

void TForm1::Button1Click() {
  const quenlay::IdReading reading = quenlay::ReadIdNumber(ToGbk(Edit1->text()));
  if (reading.Rejection) {
    ShowWarning(messages::RejectionMessage(*reading.Rejection));
    Edit1->setFocus();
    return;
  }
  if (reading.WrongCheck && !AskWrongCheck(reading.Id.Check)) {
    Edit1->setFocus();
    return;
  }
  const quenlay::IdQueryResult result = quenlay::QueryIdNumber(reading.Id, FTables);
  const quenlay::RegionNames& region = result.Region;
  // A permit names its region and a foreigner's card its accepting province
  // in the province label, and the card its holder's nationality in the city
  // label; the other labels stay empty.
  const bool foreignCard = result.Kind == quenlay::IdKind::ForeignPermanent;
  SetLabel(Label6, FromGbk(region.Province));
  SetLabel(Label7,
           foreignCard ? FromUtf8(texts::kNationality) + FromGbk(result.Nationality.Name) : FromGbk(region.City));
  SetLabel(Label8, FromGbk(region.County));
  const int birthYear = reading.Id.BirthYear();
  MarkHistory(Label6, HistoryNote(region.ProvinceSource, birthYear));
  MarkHistory(Label7, HistoryNote(region.CitySource, birthYear));
  MarkHistory(Label8, HistoryNote(region.CountySource, birthYear));
  // What kind of number it is, marked as a history name is, on the province
  // label; on the nationality when no province has the card's code.
  if (const QString note = KindNote(result.Kind); !note.isEmpty()) {
    MarkHistory(Label6->text().isEmpty() ? Label7 : Label6, note);
  }
  SetLabel(Label9, FromUtf8(messages::SexName(result.Sex)));
  SetLabel(Label10, FromUtf8(texts::BirthDateText(result.BirthDate)));
  MarkResult(Label10, BirthDateNote(result.BirthDate), kInvalidDateColour);
  SetStatus(texts::kQueryDone);
  FAnnouncement->Say(FromUtf8(texts::kQueryDone) + FromUtf8(texts::kOutcomeAfterStatus) +
                     Outcome({Label6, Label7, Label8, Label9, Label10}));
}

void TForm1::Edit1Change() {
  // A keystroke the byte limit refused announces the same text again.
  if (Edit1->text() == FIdText) return;
  FIdText = Edit1->text();
  for (ResultLabel* label : {Label6, Label7, Label8, Label9, Label10}) {
    SetLabel(label, {});
    MarkHistory(label, {});
  }
  SetStatus(texts::kWaiting);
}

void TForm1::Button2Click() {
  const std::optional<std::string> number = quenlay::ConvertFifteen(ToGbk(Edit2->text()));
  if (!number) {
    ShowWarning(messages::kConvertFifteen);
    Edit2->setFocus();
    return;
  }
  Edit2->setText(FromGbk(*number));
}

void TForm1::Edit5Change() {
  if (Edit5->text() == FPrefixText) return;  // a refused keystroke, as in Edit1Change
  FPrefixText = Edit5->text();
  ClearPrefixResult();
}

void TForm1::Button3Click() {
  const quenlay::PrefixAnswer answer = quenlay::QueryPrefix(FTables, ToGbk(Edit5->text()));
  // An entry too short leaves the last result standing; any other answer replaces it.
  if (answer.Rejection != quenlay::PrefixRejection::TooShort) ClearPrefixResult();
  if (answer.Rejection) {
    ShowWarning(messages::PrefixRejectionMessage(*answer.Rejection));
    if (answer.Rejection != quenlay::PrefixRejection::NoData) Edit5->setFocus();
    return;
  }
  const ResultLine result = MakeResultLine(answer.Names);
  Label17->SetNames(result.names);
  SetNote(Label17, result.notes);
  FAnnouncement->Say(Outcome({Label17}));
}

void TForm1::PageControl1Change() {
  if (PageControl1->currentWidget() == TabSheet3) TabSheet3Show();
}

void TForm1::TabSheet3Show() {
  SetStatus(texts::kUsing2006List);
  ClearReverseResult();
  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) list->clear();
  FillList(ComboBox1, quenlay::ProvinceNames(FTables.Table2006));
  ComboBox1->setFocus();  // where the user has to start
}

void TForm1::ComboBox1Change() {
  ClearReverseResult();
  const std::string province = ListText(ComboBox1);
  const std::string provincePrefix = quenlay::FindProvincePrefix(FTables.Table2006, province);
  ComboBox3->clear();
  FillList(ComboBox2, quenlay::CityNames(FTables.Table2006, provincePrefix));
  FProvincePrefix = provincePrefix;
  // A province without cities is a whole choice already.
  if (const auto code = quenlay::ProvinceCodeWithoutCities(FTables.Table2006, provincePrefix)) {
    SetLabel(Label15, FromGbk(quenlay::FullRegionName(province, ListText(ComboBox2), ListText(ComboBox3))));
    SetLabel(Label16, FromGbk(*code));
    FAnnouncement->Say(Outcome({Label15, Label16}));
  }
}

void TForm1::ComboBox2Change() {
  ClearReverseResult();
  FCityPrefix = quenlay::FindCityPrefix(FTables.Table2006, ListText(ComboBox2), FProvincePrefix);
  FillList(ComboBox3, quenlay::CountyNames(FTables.Table2006, FCityPrefix));
}

void TForm1::ComboBox3Change() {
  const std::string code = quenlay::FindCountyCode(FTables.Table2006, ListText(ComboBox3), FCityPrefix);
  SetLabel(Label15, FromGbk(quenlay::FullRegionName(ListText(ComboBox1), ListText(ComboBox2), ListText(ComboBox3))));
  SetLabel(Label16, FromGbk(code));
  MarkHistory(Label16, ChosenNameNote(code, ListText(ComboBox3)));
  FAnnouncement->Say(Outcome({Label15, Label16}));
  if (quenlay::TrimText(code).empty()) ShowWarning(messages::kNoCountyCode);
}

// ---------------------------------------------------------------- services

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowPictures();  // the screen may have another pixel ratio by now
  if (!event->spontaneous()) {
    // Centred on the screen the window opens on.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    Run(&TForm1::FormShow);
  }
}

// A list's popup opens at the list's entry, or at its top when nothing is
// chosen, however it was scrolled when it closed (Qt shows the entry itself
// once the popup is open).
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3}) {
      if (watched == list->view()->window() && list->currentIndex() < 0) list->view()->scrollToTop();
    }
  }
  return QWidget::eventFilter(watched, event);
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

bool TForm1::AskWrongCheck(char expected) {
  return ShowBox(QMessageBox::Warning, FromUtf8(texts::kConfirm), FromUtf8(messages::WrongCheckQuestion(expected)),
                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::ShowWarning(std::string_view message) {
  ShowBox(QMessageBox::Warning, FromUtf8(texts::kConfirm), FromUtf8(message), QMessageBox::Ok);
}

void TForm1::ShowException(const std::exception& error) {
  // The report ends a sentence with a full stop unless the message already
  // ends in a character at or before "." in code order (ASCII punctuation
  // such as "!", "," or "." itself). The message is GBK and its last character
  // is compared by its first byte, so a Chinese character gets a full stop.
  std::string message = error.what();
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < message.size(); pos += quenlay::GbkCharLength(message, pos)) last = pos;
  if (!message.empty() && static_cast<unsigned char>(message[last]) > '.') message += '.';
  ShowBox(QMessageBox::Critical, QLatin1String(quenlay::build::kProductName), FromGbk(message), QMessageBox::Ok);
}

QMessageBox::StandardButton TForm1::ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
  // The buttons are Qt's own: 确定, 是(Y), 否(N) in its Chinese translation.
  QMessageBox box(QMessageBox::NoIcon, caption, text, buttons, this);
  // The icon from the window's style, which has it for a 200 % screen too.
  box.setStyle(Button1->style());
  box.setIcon(icon);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TForm1::ClearPrefixResult() {
  Label17->SetResult({});
  SetNote(Label17, {});
}

void TForm1::ClearReverseResult() {
  SetLabel(Label15, {});
  SetLabel(Label16, {});
  MarkHistory(Label16, {});
}

QString TForm1::ChosenNameNote(const std::string& code, const std::string& name) const {
  const std::optional<std::vector<quenlay::HistorySpan>> spans =
      quenlay::HistoryOfChosenName(FTables.History, code, name);
  if (!spans) return {};
  return FromUtf8(texts::ChosenNameNote(FromGbk(code).toStdString(), FromGbk(name).toStdString(), *spans));
}

void TForm1::ShowPictures() {
  // Pictures for the pixel ratio of the window's screen.
  const qreal ratio = devicePixelRatioF();
  Image1->setPixmap(Picture(QStringLiteral(":/pictures/banner.jpg"), ratio));
  Image3->setPixmap(Picture(QStringLiteral(":/pictures/icon-32.png"), ratio));
}

void TForm1::SetStatus(std::string_view text) { StatusPanel0->setText(FromUtf8(text)); }
