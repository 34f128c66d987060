#include "app/fPrint.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "app/ui_fPrint.h"
#include "dialogs/DiPrint.h"
#include "dialogs/QorProgress.h"
#include "platform/db/BusyWait.h"
#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/shell/Shell.h"
#include "platform/system/CodePage.h"
#include "print/QorPrint.h"

using namespace qor;

TForm1* Form1 = nullptr;

namespace {

// The window's font: 8 points at 96 pixels per inch.
QFont WindowFont(int pixels = 11, bool bold = false) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// A line across the bottom of its area, lowered, like a bevel's bottom edge.
class BottomLine : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* frame = static_cast<QWidget*>(watched);
    QPainter painter(frame);
    const int y = frame->height() - 2;
    painter.setPen(frame->palette().color(QPalette::Mid));
    painter.drawLine(0, y, frame->width() - 1, y);
    painter.setPen(frame->palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, frame->width() - 1, y + 1);
    return true;
  }
};

template <class F>
F* Field(TForm1* form, const char* name, const char* fieldName) {
  auto* field = new F(form);
  field->setObjectName(name);
  field->FieldName = fieldName;
  return field;
}

}  // namespace

static void InitResources() {
  Q_INIT_RESOURCE(fPrint);
}

TForm1::TForm1(QWidget* parent) : TForm(parent), ui_(new Ui::TForm1) {
  InitResources();  // the logo lives in this library's resources
  setObjectName("Form1");
  ui_->setupUi(this);
  setFont(WindowFont());
  Position = TPosition::poScreenCenter;

  // The components in their declared order: the controls of the form description, the table,
  // its fields and the data source made here.
  Panel1 = ui_->Panel1;
  InsertComponent(Panel1);
  for (QLabel* label : {ui_->Label8, ui_->Label1, ui_->LabelMail, ui_->Label5, ui_->LabelHomePage,
                        ui_->Label7, ui_->Label6})
    InsertComponent(label);
  Label8 = ui_->Label8;
  Label1 = ui_->Label1;
  LabelMail = ui_->LabelMail;
  Label5 = ui_->Label5;
  LabelHomePage = ui_->LabelHomePage;
  Label7 = ui_->Label7;
  Label6 = ui_->Label6;
  Bevel1 = ui_->Bevel1;
  InsertComponent(Bevel1);
  Label2 = ui_->Label2;
  InsertComponent(Label2);
  Label3 = ui_->Label3;
  InsertComponent(Label3);
  Table1 = new TTable(this);
  Table1->setObjectName("Table1");
  Table1->DatabaseName = "QorExample";
  Table1->TableName = "People.DB";
  Table1->SetTag(99);
  Table1Id = Field<TIntegerField>(this, "Table1Id", "Id");
  Table1Name = Field<TStringField>(this, "Table1Name", "Name");
  Table1Name->Size = Table1Name->DisplayWidth = 40;
  DataSource = new TDataSource(this);
  DataSource->setObjectName("DataSource");
  DataSource->SetDataSet(Table1);
  DBGrid1 = ui_->DBGrid1;
  InsertComponent(DBGrid1);
  DBNavigator1 = ui_->DBNavigator1;
  InsertComponent(DBNavigator1);
  Image1 = ui_->Image1;
  InsertComponent(Image1);
  Table1Pasport = Field<TStringField>(this, "Table1Pasport", "Pasport");
  Table1Pasport->Size = Table1Pasport->DisplayWidth = 40;
  Table1Prof = Field<TSmallintField>(this, "Table1Prof", "Prof");
  Table1Continent = Field<TSmallintField>(this, "Table1Continent", "Continent");
  Table1Country = Field<TSmallintField>(this, "Table1Country", "Country");
  Button1 = ui_->Button1;
  InsertComponent(Button1);
  // The table's fields in the table's order, which is not that of the components.
  for (TField* field : std::initializer_list<TField*>{
           Table1Id, Table1Name, Table1Prof, Table1Continent, Table1Country, Table1Pasport})
    field->SetDataSet(Table1);

  // The about panel.
  Label3->setFont(WindowFont(13, true));
  Bevel1->installEventFilter(new BottomLine(Bevel1));
  for (QLabel* link : {LabelMail, LabelHomePage}) {
    QFont font = WindowFont();
    font.setUnderline(true);
    link->setFont(font);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }
  Label7->setFont(WindowFont(13, true));
  Label6->setFont(WindowFont(11, true));
  ApplyPanelColours();

  for (QLabel* label : {Label8, Label1, LabelMail, Label5, LabelHomePage, Label7, Label6})
    AutoSizeLabel(label);

  // The data.
  Button1->setFont(WindowFont(13));
  DBNavigator1->SetDataSource(DataSource);
  DBGrid1->SetTitleFont(WindowFont());
  DBGrid1->setTabKeyNavigation(false);  // Tab leaves the grid for the next control
  DBGrid1->SetDataSource(DataSource);
  DBGrid1->setAccessibleName(tr("People"));
  connect(Button1, &QPushButton::clicked, this, HandlerSlot([this] { Button1Click(Button1); }));
  // A job that fails after it was handed over is told as desktop print dialogs tell it.
  SetOnJobEnd([this](const TQorJobEnd& end) {
    if (end.Failed) TellFailedJob(end);
  });
}

TForm1::~TForm1() {
  SetOnJobEnd({});
  FreeOwnedComponents();
  delete ui_;
}

// Not modal: the user may be busy with the next thing by the time a job fails.
void TForm1::TellFailedJob(const TQorJobEnd& end) {
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                              tr("The job \"%1\" on printer \"%2\" did not print.")
                                  .arg(UnicodeFromAnsi(end.Title), UnicodeFromAnsi(end.Printer)),
                              QMessageBox::Ok, this);
  box->setInformativeText(UnicodeFromAnsi(end.Message));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->setObjectName(QStringLiteral("FailedJob"));
  box->show();
}

// The panel takes the background of text fields in the user's colour scheme (white in a light one,
// as designed) and every text on it a colour that stays readable there: the designed navy and blue
// where they contrast, the scheme's own colours where they would vanish (a dark or high-contrast
// scheme).
void TForm1::ApplyPanelColours() {
  const QPalette scheme = palette();
  const QColor background = scheme.color(QPalette::Active, QPalette::Base);
  const QColor text = scheme.color(QPalette::Active, QPalette::Text);
  auto readable = [&](const QColor& wanted, const QColor& otherwise) {
    if (ContrastRatio(wanted, background) >= 4.5) return wanted;
    return ContrastRatio(otherwise, background) >= 4.5 ? otherwise : text;
  };
  const QColor navy = readable(QColor(0, 0, 128), scheme.color(QPalette::Active, QPalette::Link));
  const QColor link = readable(QColor(Qt::blue), scheme.color(QPalette::Active, QPalette::Link));
  Colour(Panel1, QPalette::Window, background);
  Panel1->setAutoFillBackground(true);
  for (QLabel* label : {Label1, Label5, Label2}) Colour(label, QPalette::WindowText, text);
  for (QLabel* label : {Label3, Label7, Label6}) Colour(label, QPalette::WindowText, navy);
  for (QLabel* label : {LabelMail, LabelHomePage}) Colour(label, QPalette::WindowText, link);
  Colour(Label8, QPalette::WindowText,
         readable(scheme.color(QPalette::Inactive, QPalette::Highlight), text));
}

void TForm1::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && Panel1) ApplyPanelColours();
}

double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  Panel1->resize(width(), Panel1->height());  // aligned to the top: spans the client width
}

// A link opens when the left button is released over it, as a click is.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == LabelMail || watched == LabelHomePage)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool over = static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && over)
      CallHandler([&] {
        if (watched == LabelMail)
          LabelMailClick(LabelMail);
        else
          LabelHomePageClick(LabelHomePage);
      });
  }
  return TForm::eventFilter(watched, event);
}

void TForm1::LabelMailClick(QObject*) {
  OpenAddress("mailto:" + LabelMail->text());
}

void TForm1::LabelHomePageClick(QObject*) {
  OpenAddress(LabelHomePage->text());
}

int ColumnChars(int widthPixels, int unit) {
  return widthPixels / std::max(1, unit) + 1;
}

namespace {

int AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taRightJustify:
      return taRight;
    case TAlignment::taCenter:
      return taCenter;
    default:
      return taLeft;
  }
}

// A grid column as the report prints it.
struct TReportColumn {
  int chars;
  int alignment;
  std::string title;
  TField* field;
};

// The dataset's position and its controls, given back however the report ends.
class TSavedPosition {
 public:
  explicit TSavedPosition(TDataSet* dataSet) : dataSet_(dataSet) {
    bookmark_ = dataSet_->GetBookmark();
    dataSet_->DisableControls();
  }
  ~TSavedPosition() {
    try {
      if (bookmark_) dataSet_->GotoBookmark(bookmark_);
    } catch (...) {
      // The record is gone: the dataset stays where the report left it.
    }
    dataSet_->FreeBookmark(bookmark_);
    dataSet_->EnableControls();
  }
  TSavedPosition(const TSavedPosition&) = delete;
  TSavedPosition& operator=(const TSavedPosition&) = delete;

 private:
  TDataSet* dataSet_;
  TBookmark bookmark_ = nullptr;
};

std::string ReportLine(const std::vector<TReportColumn>& columns, bool header) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) line += '|';
    const TReportColumn& c = columns[i];
    line += header ? FitText(c.title, c.chars, taCenter)
                   : FitText(c.field ? c.field->DisplayText() : "", c.chars, c.alignment);
  }
  return line;
}

// Abandons the document if it is still open; a failure of Abort itself has nothing to add.
void AbortOpenDocument(TQorPrinter& printer) {
  if (!printer.Printing()) return;
  try {
    printer.Abort();
  } catch (...) {
  }
}

// The grid's columns as the report prints them, measured in the window's font.
std::vector<TReportColumn> ReportColumns(TDBGrid* grid, const QFont& font) {
  const int unit = QFontMetrics(font).horizontalAdvance('0');
  std::vector<TReportColumn> columns;
  for (int i = 0; i < grid->ColumnCount(); ++i) {
    const TColumn column = grid->Columns(i);
    columns.push_back({ColumnChars(column.Width, unit), AlignmentOf(column.Alignment), column.Title,
                       column.Field});
  }
  return columns;
}

// The lines of one copy: the header, a line of dashes and a line per record while pages are
// wanted, from the dataset's first record.
void PrintReportLines(TQorPrinter& printer, TDataSet& dataSet,
                      const std::vector<TReportColumn>& columns) {
  const std::string header = ReportLine(columns, true);
  printer.Print(header);
  printer.Print(DashString(static_cast<int16_t>(std::min<std::size_t>(header.size(), INT16_MAX))));
  while (!dataSet.Eof() && printer.MorePages()) {
    printer.Print(ReportLine(columns, false));
    dataSet.Next();
  }
}

// One copy of the report as the preview shows it; the dataset's position and controls are given
// back afterwards, as after printing.
void PreviewReport(TDBGrid* grid, const QFont& font, TDataSet* dataSet, TQorPrintSet& settings) {
  const std::vector<TReportColumn> columns = ReportColumns(grid, font);
  TBusyWaitScope busyWait;
  TSavedPosition saved(dataSet);
  TQorPrinter& printer = QorPrinter();  // the preview's engine while the preview runs
  dataSet->First();
  if (!printer.BeginDoc(&settings)) {
    ShowMessage(printer.LastError());
    return;
  }
  try {
    PrintReportLines(printer, *dataSet, columns);
    printer.EndDoc();
  } catch (const EPrintCancelled&) {
    AbortOpenDocument(printer);  // the preview was closed early
  } catch (...) {
    AbortOpenDocument(printer);
    ShowMessage(AnsiFromUnicode(TForm1::tr("Error")));
  }
}

// The dialog offers the preview of this report while it runs for it.
class TPreviewRoutine {
 public:
  TPreviewRoutine(TDialPrint& dialog, std::function<void()> routine) : dialog_(dialog) {
    dialog_.OnPreview = std::move(routine);
  }
  ~TPreviewRoutine() { dialog_.OnPreview = nullptr; }
  TPreviewRoutine(const TPreviewRoutine&) = delete;
  TPreviewRoutine& operator=(const TPreviewRoutine&) = delete;

 private:
  TDialPrint& dialog_;
};

}  // namespace

// The grid report: every record of the grid's dataset as one line, the columns as the grid
// shows them, under a header and a line of dashes; once per copy in text mode.
void TForm1::Button1Click(QObject*) {
  TDataSet* dataSet = DataSource->DataSet();
  TQorPrintSet& settings = PrintSet();
  settings.SetTitleFor("Test", dataSet);
  {
    const TPreviewRoutine preview(DialPrint(), [this, dataSet, &settings] {
      PreviewReport(DBGrid1, font(), dataSet, settings);
    });
    if (!DialPrint().Execute(settings)) return;
  }

  const int copies = settings.Mode == 0 ? settings.Copies : 1;
  const std::vector<TReportColumn> columns = ReportColumns(DBGrid1, font());

  // Going to the first record, coming back to the user's and redrawing the grid wait for a
  // locked table once between them, not each in turn.
  TBusyWaitScope busyWait;
  TSavedPosition saved(dataSet);
  TQorPrinter& printer = QorPrinter();
  // A long report shows how far it has come, with Cancel; the header and dashes are two lines.
  TQorProgressWindow progress(dataSet->RecordCount() + 2, printer);
  bool errorShown = false;
  std::string refused;  // why the first copy that could not start did not
  for (int copy = 0; copy < copies; ++copy) {
    dataSet->First();  // an error here is not the report's: it goes on to the error display
    if (!printer.BeginDoc(&settings)) {
      if (refused.empty()) refused = printer.LastError();
      continue;
    }
    try {
      PrintReportLines(printer, *dataSet, columns);
      printer.EndDoc();
    } catch (const EPrintCancelled&) {
      // The user stopped the report: nothing of it is kept, and there is nothing to tell unless
      // that failed (a print job that could not be cancelled).
      try {
        if (printer.Printing()) printer.Abort();
      } catch (...) {
        progress.Close();
        ShowMessage(AnsiFromUnicode(tr("Error")));
      }
      errorShown = true;
      break;
    } catch (...) {
      // A document that EndDoc already closed needs no Abort, and its error is the one to tell.
      AbortOpenDocument(printer);
      progress.Close();
      ShowMessage(AnsiFromUnicode(tr("Error")));
      errorShown = true;
      break;
    }
  }
  progress.Close();
  if (!errorShown && !refused.empty()) ShowMessage(refused);
}
