// The main window: its components as the form describes them, its links, and the grid and
// navigator on the table of people.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <map>
#include <stdexcept>

#include "app/fPrint.h"
#include "data/QorDB.h"
#include "db/PeopleFixture.h"
#include "platform/db/Session.h"
#include "platform/forms/Application.h"
#include "platform/shell/Shell.h"
#include "support/AccessibleNames.h"

using namespace qor;

namespace {

// A window on a People.DB of its own, through an alias of this test's session.
class MainWindowTest : public ::testing::Test {
 protected:
  // Installs a fresh session for this test and keeps the one it replaces; the QorExample alias
  // points at the temporary directory, so the form's tables open the People.DB that Open writes
  // there.
  MainWindowTest() {
    previous = SetSession(std::make_unique<TSession>());
    Session().ConfigMode = cmSession;
    Session().AddStandardAlias("QorExample", dir.Path() + "/", "PARADOX");
  }
  // The form goes first, while the session its tables were opened through is still installed; only
  // then does the previous session come back.
  ~MainWindowTest() override {
    form.reset();
    SetSession(std::move(previous));
  }
  // The table must be written before the form is built, because PrepareFormDataSets opens the
  // form's data sets on whatever People.DB the directory holds at that moment.
  TForm1& Open(long rows) {
    fixture::MakePeople(dir.Path(), rows);
    form = std::make_unique<TForm1>();
    PrepareFormDataSets(form.get(), false);
    return *form;
  }

  // Declared first so it is destroyed last: the directory outlives the form and both sessions.
  TempDir dir;
  // Filled by the constructor and handed back to SetSession by the destructor.
  std::unique_ptr<TSession> previous;
  std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowTest, ComponentsAsTheFormDescribesThem) {
  TForm1& f = Open(3);
  // Every component of the form in the order Components(i) must return them; the count check below
  // ties this list to exactly 23 entries.
  const char* order[] = {"Panel1",          "Label8",        "Label1",        "LabelMail",
                         "Label5",          "LabelHomePage", "Label7",        "Label6",
                         "Bevel1",          "Label2",        "Label3",        "Table1",
                         "Table1Id",        "Table1Name",    "DataSource",    "DBGrid1",
                         "DBNavigator1",    "Image1",        "Table1Pasport", "Table1Prof",
                         "Table1Continent", "Table1Country", "Button1"};
  ASSERT_EQ(f.ComponentCount(), 23);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(f.Components(i)->objectName(), order[i]) << i;

  EXPECT_EQ(f.windowTitle(), "Form1");
  EXPECT_EQ(f.size(), QSize(451, 372));  // the client area of the 459 x 399 window
  EXPECT_EQ(f.Position, TPosition::poScreenCenter);
  EXPECT_EQ(f.font().family(), "MS Sans Serif");
  EXPECT_EQ(f.font().pixelSize(), 11);

  // One control's expected look: place is its rectangle in the parent, text is checked only when
  // not null, fontPixels is the font's pixel size.
  struct Control {
    QWidget* widget;
    QRect place;
    const char* text;
    int fontPixels;
    bool bold;
  } controls[] = {
      {f.Panel1, {0, 0, 451, 193}, nullptr, 11, false},
      {f.Image1, {0, 0, 226, 126}, nullptr, 11, false},
      {f.Label3, {252, 10, 185, 32}, "TQorPrinter\nand auxiliary components. ", 13, true},
      {f.Label2,
       {245, 56, 196, 52},
       "Printing in the text and graphics mode, \noutput to the file, page setup, numbering, \n"
       "fonts choice, including text mode, line \nspacing and etc. ",
       11,
       false},
      {f.Bevel1, {8, 146, 433, 9}, nullptr, 11, false},
      {f.Label1, {10, 157, 29, 13}, "E-Mail", 11, false},
      {f.LabelMail, {46, 156, 83, 13}, nullptr, 11, false},
      {f.Label5, {10, 172, 55, 13}, "Home page", 11, false},
      {f.LabelHomePage, {72, 171, 113, 13}, nullptr, 11, false},
      {f.Label7, {304, 157, 137, 16}, nullptr, 13, true},
      {f.Label6, {230, 173, 212, 13}, nullptr, 11, true},
      {f.Label8, {11, 138, 430, 13}, nullptr, 11, false},
      {f.Button1, {152, 200, 75, 25}, "Print Grid", 13, false},
      {f.DBNavigator1, {8, 233, 240, 25}, nullptr, 11, false},
      {f.DBGrid1, {7, 260, 442, 108}, nullptr, 11, false},
  };
  // Top and height always match exactly; a label may be wider than its place but not narrower;
  // every other control, Image1 included, must keep its exact rectangle.
  for (const Control& c : controls) {
    const QString name = c.widget->objectName();
    const QRect at = c.widget->geometry();
    // Labels size themselves to their text: they may only grow from their place.
    EXPECT_EQ(at.top(), c.place.top()) << name.toStdString();
    EXPECT_EQ(at.height(), c.place.height()) << name.toStdString();
    if (qobject_cast<QLabel*>(c.widget) && c.widget != f.Image1) {
      EXPECT_GE(at.width(), c.place.width()) << name.toStdString();
    } else {
      EXPECT_EQ(at, c.place) << name.toStdString();
    }
    EXPECT_EQ(c.widget->font().pixelSize(), c.fontPixels) << name.toStdString();
    EXPECT_EQ(c.widget->font().bold(), c.bold) << name.toStdString();
    if (c.text) {
      const auto* label = qobject_cast<QLabel*>(c.widget);
      const auto* button = qobject_cast<QPushButton*>(c.widget);
      // Every entry with a text is a label or Button1, so the button branch only ever sees the
      // push button.
      EXPECT_EQ(label ? label->text() : button->text(), c.text) << name.toStdString();
    }
  }
  EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(f.Image1->pixmap().size(), QSize(223, 134));
  EXPECT_EQ(f.LabelMail->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_TRUE(f.LabelMail->font().underline());
  EXPECT_TRUE(f.LabelMail->text().endsWith("@example.org"));
  EXPECT_TRUE(f.LabelHomePage->text().contains("example.org"));
  EXPECT_EQ(f.Table1->Tag(), 99);
  const char* fields[] = {"Id", "Name", "Prof", "Continent", "Country", "Pasport"};
  ASSERT_EQ(f.Table1->FieldCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.Table1->Fields(i)->FieldName, fields[i]);
  EXPECT_EQ(f.Table1->TableName, "People.DB");
  EXPECT_EQ(f.DBGrid1->DataSource(), f.DataSource);
  EXPECT_EQ(f.DBNavigator1->DataSource(), f.DataSource);

  // Tab order: the grid, the navigator, the button.
  std::vector<QString> chain;
  // Walks the focus chain from the grid for at most 200 steps and records each of the three stops
  // as it is reached, ignoring an immediate repeat. Wrong orders fail: a chain of grid, button,
  // navigator records DBGrid1, Button1, DBNavigator1.
  QWidget* widget = f.DBGrid1;
  for (int i = 0; i < 200 && chain.size() < 3; ++i, widget = widget->nextInFocusChain())
    for (QWidget* stop : {static_cast<QWidget*>(f.DBGrid1), static_cast<QWidget*>(f.DBNavigator1),
                          static_cast<QWidget*>(f.Button1)})
      if (widget == stop && (chain.empty() || chain.back() != stop->objectName()))
        chain.push_back(stop->objectName());
  EXPECT_EQ(chain, (std::vector<QString>{"DBGrid1", "DBNavigator1", "Button1"}));
}

// Grows the window by 100 by 50 pixels; of the direct children only the panel's width may change,
// and by exactly those 100 pixels, so the grid and navigator stay where the form places them.
TEST_F(MainWindowTest, WideningTheWindowWidensOnlyThePanel) {
  TForm1& f = Open(3);
  f.show();
  std::map<QWidget*, QRect> before;
  for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    before[w] = w->geometry();
  f.resize(f.width() + 100, f.height() + 50);
  for (const auto& [widget, place] : before) {
    QRect expected = place;
    if (widget == f.Panel1) expected.setWidth(place.width() + 100);
    EXPECT_EQ(widget->geometry(), expected) << widget->objectName().toStdString();
  }
}

// The recorder replaces the address opener and the previous one is restored before the check. The
// mail link opens "mailto:" plus its caption, read at the click, so changing the caption changes
// the third address; the home page opens its caption unchanged.
TEST_F(MainWindowTest, LinksOpenExactlyTheirCaptions) {
  TForm1& f = Open(1);
  f.show();
  std::vector<QString> opened;
  TAddressOpener previousOpener = SetAddressOpener([&](const QString& a) { opened.push_back(a); });
  QTest::mouseClick(f.LabelMail, Qt::LeftButton);
  QTest::mouseClick(f.LabelHomePage, Qt::LeftButton);
  f.LabelMail->setText("someone@example.org");
  QTest::mouseClick(f.LabelMail, Qt::LeftButton);
  SetAddressOpener(previousOpener);
  EXPECT_EQ(opened, (std::vector<QString>{"mailto:" + QString("info@example.org"),
                                          f.LabelHomePage->text(), "mailto:someone@example.org"}));
}

// A press on a link that is released elsewhere opens nothing; an opener's error goes to the
// error display from the link's own handler.
TEST_F(MainWindowTest, ALinkOpensOnlyOnAReleaseOverIt) {
  // The opener records each address and then throws, so the test sees both whether it was called
  // and where its error went.
  TForm1& f = Open(1);
  f.show();
  std::vector<QString> opened;
  TAddressOpener previousOpener = SetAddressOpener([&](const QString& a) {
    opened.push_back(a);
    throw std::runtime_error("No handler for " + a.toStdString());
  });
  std::vector<std::string> shown;
  // Errors reaching the application are collected here instead of being displayed; exactly one
  // message is expected, from the home page click.
  Application().OnException = [&](const std::exception& e) { shown.push_back(e.what()); };
  QTest::mousePress(f.LabelMail, Qt::LeftButton, {}, QPoint(2, 2));
  // Released five pixels past the label's right edge, outside the label, so the press at (2, 2)
  // never becomes a click and the opener must not run.
  QTest::mouseRelease(f.LabelMail, Qt::LeftButton, {}, QPoint(f.LabelMail->width() + 5, 2));
  EXPECT_TRUE(opened.empty());
  QTest::mouseClick(f.LabelHomePage, Qt::LeftButton);
  Application().OnException = nullptr;
  SetAddressOpener(previousOpener);
  EXPECT_EQ(opened, std::vector<QString>{f.LabelHomePage->text()});
  EXPECT_EQ(shown,
            std::vector<std::string>{"No handler for " + f.LabelHomePage->text().toStdString()});
}

// Whether the grid has the focus shows: its current row wears a mark then, and only then, that
// stands out from the row's highlight as a text would.
TEST_F(MainWindowTest, TheGridShowsWhenItHasTheFocus) {
  TForm1& f = Open(3);
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.DBNavigator1->setFocus();
  // The same viewport is grabbed with the focus on the navigator and then on the grid; only pixels
  // that differ between the two images are looked at.
  const QImage without = f.DBGrid1->viewport()->grab().toImage();
  f.DBGrid1->setFocus();
  ASSERT_TRUE(f.DBGrid1->hasFocus());
  const QImage with = f.DBGrid1->viewport()->grab().toImage();
  ASSERT_EQ(with.size(), without.size());
  // The current row's band in viewport coordinates, taking row 0's height as the height of the
  // row.
  const int top = f.DBGrid1->rowViewportPosition(f.DBGrid1->currentIndex().row());
  const int bottom = top + f.DBGrid1->rowHeight(0);
  int elsewhere = 0;
  // Starts at 1, so if no pixel of the current row changed, the check against 3.0 below fails.
  double strongest = 1;  // the mark's contrast with what it stands on
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      // A changed pixel outside the current row counts against the test: the focus may alter that
      // row alone.
      if (y < top || y >= bottom)
        ++elsewhere;
      else
        strongest = std::max(strongest, ContrastRatio(with.pixel(x, y), without.pixel(x, y)));
    }
  EXPECT_GE(strongest, 3.0);
  EXPECT_EQ(elsewhere, 0);
}

// The fixture names its people from 1, so row 2 holds "Person 3" and row 1 holds Id 2.
TEST_F(MainWindowTest, GridShowsTheRowsAndFollowsTheNavigator) {
  TForm1& f = Open(5);
  TDataSetModel* model = f.DBGrid1->Model();
  ASSERT_EQ(model->rowCount(), 5);
  ASSERT_EQ(model->columnCount(), 6);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(model->data(model->index(2, 1), Qt::DisplayRole).toString(), "Person 3");
  // Only the horizontal bit is compared, since the alignment may also carry vertical flags.
  EXPECT_EQ(model->data(model->index(2, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight,
            Qt::AlignRight);
  // Going to the last of 5 records moves the grid's current row to 4 and disables Next while First
  // stays enabled.
  f.DBNavigator1->BtnClick(TDBNavigator::nbLast);
  EXPECT_EQ(f.DBGrid1->currentIndex().row(), 4);
  EXPECT_FALSE(f.DBNavigator1->Button(TDBNavigator::nbNext)->isEnabled());
  EXPECT_TRUE(f.DBNavigator1->Button(TDBNavigator::nbFirst)->isEnabled());
  f.DBGrid1->setCurrentIndex(model->index(1, 0));  // the user picks a row
  EXPECT_EQ(f.Table1Id->AsInteger(), 2);
}

TEST_F(MainWindowTest, NavigatorEditsReachTheFileAndOutliveTheWindow) {
  TForm1& f = Open(3);
  TDBNavigator* nav = f.DBNavigator1;
  nav->BtnClick(TDBNavigator::nbInsert);
  // Passes once the table is in insert mode, which enables Post.
  EXPECT_FALSE(nav->Button(TDBNavigator::nbInsert)->isEnabled() &&
               !nav->Button(TDBNavigator::nbPost)->isEnabled());
  f.Table1Id->SetAsInteger(4);
  f.Table1Name->SetAsString("New person");
  nav->BtnClick(TDBNavigator::nbPost);
  nav->BtnClick(TDBNavigator::nbFirst);
  nav->BtnClick(TDBNavigator::nbEdit);
  f.Table1Name->SetAsString("Edited person");
  nav->BtnClick(TDBNavigator::nbPost);
  nav->BtnClick(TDBNavigator::nbNext);  // Person 2
  // The delete question is modal, so BtnClick does not return until it closes; the zero timer
  // fires inside the question's own event loop and presses OK there.
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      box->button(QMessageBox::Ok)->click();
  });
  nav->BtnClick(TDBNavigator::nbDelete);  // asks first; the test says yes

  // Replaces the window with a new one on the same file; the expected names come in Id order 1, 3,
  // 4: Person 2 deleted, Person 1 edited and the inserted Id 4 last.
  form = std::make_unique<TForm1>();  // the window again, as after a restart
  PrepareFormDataSets(form.get(), false);
  std::vector<std::string> names;
  for (TTable* t = form->Table1; !t->Eof(); t->Next())
    names.push_back(t->FieldByName("Name")->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Edited person", "Person 3", "New person"}));
}

// The navigator by keys alone: Tab reaches it, the arrows choose a button, which shows the focus,
// and Space presses it; deleting asks with Cancel as the default and names the record.
TEST_F(MainWindowTest, TheNavigatorWorksByKeys) {
  TForm1& f = Open(3);
  f.show();
  QApplication::setActiveWindow(&f);
  TDBNavigator* nav = f.DBNavigator1;
  auto press = [](int key) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
  };
  f.DBGrid1->setFocus();
  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), nav);
  // On the first record First and Prior are disabled: the keys start on Next.
  EXPECT_EQ(nav->FocusedButton(), TDBNavigator::nbNext);
  press(Qt::Key_Space);
  EXPECT_EQ(f.Table1Id->AsInteger(), 2);
  press(Qt::Key_End);   // Refresh
  press(Qt::Key_Left);  // over the disabled Cancel and Post to Edit
  EXPECT_EQ(nav->FocusedButton(), TDBNavigator::nbEdit);
  press(Qt::Key_Return);
  EXPECT_EQ(f.Table1->State(), TDataSetState::dsEdit);
  f.Table1Name->SetAsString("Typed person");
  EXPECT_EQ(nav->FocusedButton(), TDBNavigator::nbPost);  // Edit is disabled now
  press(Qt::Key_Space);
  EXPECT_EQ(f.Table1->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(f.Table1Name->AsString(), "Typed person");

  // Delete: Enter on the question answers its default, Cancel; Tab to OK and Space deletes.
  for (int key = Qt::Key_Home; nav->FocusedButton() != TDBNavigator::nbDelete; key = Qt::Key_Right)
    press(key);
  // Return answers the default, Cancel, and keeps 3 records; Tab then Space presses OK and leaves
  // 2.
  const std::vector<int> answers[] = {{Qt::Key_Return}, {Qt::Key_Tab, Qt::Key_Space}};
  for (const std::vector<int>& keys : answers) {
    QApplication::setActiveWindow(&f);  // back from the question, as the window manager does
    QString asked;
    // Runs inside the question's modal loop; each key goes to the focused control when it is
    // inside the box, otherwise to the box itself.
    QTimer::singleShot(0, [&asked, &keys] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked = box->text();
      QApplication::setActiveWindow(box);  // as the window manager does
      for (int key : keys) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box,
                        static_cast<Qt::Key>(key));
      }
      // Closes a question the keys left open so that the press below returns and the loop can go
      // on.
      if (box->isVisible()) {
        ADD_FAILURE() << "the question stayed open";
        box->reject();
      }
    });
    press(Qt::Key_Space);
    // The current record is Id 2, renamed above, so the question must name both.
    EXPECT_TRUE(asked.contains("Id 2") && asked.contains("Typed person")) << asked.toStdString();
    EXPECT_EQ(f.Table1->RecordCount(), keys.size() == 1 ? 3 : 2);
  }
  EXPECT_EQ(nav->Button(TDBNavigator::nbNext)->accessibleName(), "Next record");
}

// A screen reader announces the window as one and finds a name of its own on every input.
TEST_F(MainWindowTest, EveryInputHasANameOfItsOwn) {
  TForm1& f = Open(3);
  f.show();
  // The window itself must be exposed to assistive tools as one window before its inputs are
  // checked.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  // Each entry describes one input whose accessible name is missing or shared; all of them are
  // printed if any exist.
  const std::vector<std::string> faults = AccessibleNameFaults(&f);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// In a dark or high-contrast scheme every text of the about panel stays readable on it; in a
// light one the panel keeps its designed white, navy and blue.
TEST_F(MainWindowTest, TheAboutPanelIsReadableInEveryColourScheme) {
  // The palette in place when the test starts is the light scheme and is put back at the end.
  const QPalette before = QApplication::palette();
  QPalette dark(QColor(53, 53, 53));
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Link, QColor(42, 130, 218));
  QPalette contrast(Qt::black);
  contrast.setColor(QPalette::Base, Qt::black);
  contrast.setColor(QPalette::Text, Qt::white);
  contrast.setColor(QPalette::WindowText, Qt::white);
  contrast.setColor(QPalette::Link, Qt::yellow);
  // Only the inactive highlight differs from the scheme's black and white.
  contrast.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 128));
  const struct {
    const char* scheme;
    QPalette palette;
  } schemes[] = {{"light", before}, {"dark", dark}, {"high contrast", contrast}};
  TForm1& f = Open(1);
  for (const auto& c : schemes) {
    QApplication::setPalette(c.palette);  // the user changes the scheme while the window is open
    QApplication::processEvents();
    const QColor panel = f.Panel1->palette().color(QPalette::Window);
    // Every label on the panel except the image must reach a contrast ratio of at least 3.0
    // against the panel's own window colour in each scheme.
    for (QLabel* label : f.Panel1->findChildren<QLabel*>()) {
      if (label == f.Image1) continue;
      const QColor text = label->palette().color(QPalette::WindowText);
      EXPECT_GE(ContrastRatio(text, panel), 3.0)
          << c.scheme << ": " << label->objectName().toStdString() << " "
          << text.name().toStdString() << " on " << panel.name().toStdString();
    }
  }
  QApplication::setPalette(before);
  QApplication::processEvents();
  // Once the starting palette is back, the panel must return to its designed white, navy and blue,
  // not keep colours worked out for the dark schemes.
  EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(f.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  EXPECT_EQ(f.LabelMail->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

// A navigator's button that the record's position disables looks disabled, also in a colour
// scheme whose disabled colours are its enabled ones (a palette set up role by role): its symbol
// shows nowhere in the scheme's full text colour, while an enabled one's does.
TEST_F(MainWindowTest, DisabledNavigatorButtonsLookDisabledInADarkScheme) {
  const QPalette before = QApplication::palette();
  QPalette dark(QColor(60, 60, 60), QColor(53, 53, 53));
  // setColor without a colour group sets every group, Disabled included, so disabled text has the
  // same colour as enabled text.
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  TForm1& f = Open(3);  // on the first record: First and Prior are disabled
  f.show();
  QApplication::processEvents();
  // Counts pixels with a grey value of at least 200; the 230 grey text counts, while the 60 and 53
  // greys of the buttons and window do not.
  auto fullColourPixels = [&](TDBNavigator::TNavigateBtn which) {
    const QImage image = f.DBNavigator1->Button(which)->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) >= 200) ++count;
    return count;
  };
  EXPECT_FALSE(f.DBNavigator1->Button(TDBNavigator::nbFirst)->isEnabled());
  EXPECT_GT(fullColourPixels(TDBNavigator::nbNext), 0);
  // A disabled button may not draw any pixel of its symbol in that full text colour.
  EXPECT_EQ(fullColourPixels(TDBNavigator::nbFirst), 0);
  EXPECT_EQ(fullColourPixels(TDBNavigator::nbPrior), 0);
  QApplication::setPalette(before);
}

TEST_F(MainWindowTest, ColumnsReportTheirOrderAndWidthsAsShown) {
  TForm1& f = Open(2);
  QHeaderView* header = f.DBGrid1->horizontalHeader();
  ASSERT_EQ(f.DBGrid1->ColumnCount(), 6);
  EXPECT_EQ(f.DBGrid1->Columns(0).Title, "Id");
  EXPECT_EQ(f.DBGrid1->Columns(0).Alignment, TAlignment::taRightJustify);
  // The Name field's display width is 40 characters; with a 7 pixel digit its column is 40 times 7
  // plus 4, that is 284 pixels.
  const int digit = QFontMetrics(f.DBGrid1->font()).horizontalAdvance('0');
  EXPECT_EQ(f.DBGrid1->Columns(1).Width, 40 * digit + 4);  // display width 40
  // moveSection moves logical column 1 to visual position 0, and resizeSection then sizes logical
  // column 0, Id, now second on screen. Columns(i) follows the visual order, so Columns(1) is Id,
  // 64 wide.
  header->moveSection(1, 0);                               // Name first
  header->resizeSection(0, 64);
  EXPECT_EQ(f.DBGrid1->Columns(0).Title, "Name");
  EXPECT_EQ(f.DBGrid1->Columns(0).Field, f.Table1Name);
  EXPECT_EQ(f.DBGrid1->Columns(1).Title, "Id");
  EXPECT_EQ(f.DBGrid1->Columns(1).Width, 64);
}

TEST_F(MainWindowTest, NoUpdatesWhileControlsAreDisabled) {
  TForm1& f = Open(10000);
  f.show();
  TDataSetModel* model = f.DBGrid1->Model();
  int updates = 0;
  // Every signal that could redraw the grid or move its current row is counted.
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++updates; });
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++updates; });
  QObject::connect(model, &QAbstractItemModel::headerDataChanged, [&] { ++updates; });
  QObject::connect(model, &QAbstractItemModel::layoutChanged, [&] { ++updates; });
  QObject::connect(model, &TDataSetModel::CurrentRowChanged, [&] { ++updates; });
  QObject::connect(f.DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged,
                   [&] { ++updates; });
  // Disabled twice, so the first EnableControls still leaves the controls disabled and nothing may
  // update, not even after pending events run.
  f.Table1->DisableControls();
  f.Table1->DisableControls();
  // Walks all 10000 records; the walk ends on the last one.
  for (f.Table1->First(); !f.Table1->Eof(); f.Table1->Next()) {
  }
  f.Table1->EnableControls();
  QApplication::processEvents();
  EXPECT_EQ(updates, 0);
  f.Table1->EnableControls();
  // The second EnableControls lets the grid catch up, and it lands on the last record, row 9999.
  EXPECT_GT(updates, 0);
  EXPECT_EQ(f.DBGrid1->currentIndex().row(), 9999);
}

TEST_F(MainWindowTest, MissingOrDamagedTableOpensAnEmptyWindowWithoutAMessage) {
  // First pass: no People.DB in the directory, since Open is never called; second pass: a file
  // with text in it that is not a table.
  for (bool damaged : {false, true}) {
    if (damaged) std::ofstream(dir.File("People.DB")) << "not a table";
    int shown = 0;
    // Counts any error that reaches the application; both passes must leave it at 0 with an
    // inactive table and an empty grid.
    Application().OnException = [&](const std::exception&) { ++shown; };
    form = std::make_unique<TForm1>();
    PrepareFormDataSets(form.get(), false);
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(form->Table1->Active());
    EXPECT_EQ(form->DBGrid1->Model()->rowCount(), 0);
    EXPECT_EQ(shown, 0);
    Application().OnException = nullptr;
  }
}

}  // namespace
