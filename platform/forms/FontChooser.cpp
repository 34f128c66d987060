#include "platform/forms/FontChooser.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/CodePage.h"

namespace qor {

namespace {

// The colours of the desktop's basic palette, as 0x00BBGGRR.
struct TNamedColour {
  const char* name;
  uint32_t value;
};
constexpr TNamedColour kColours[] = {
    {QT_TRANSLATE_NOOP("TFontChooser", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("TFontChooser", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("TFontChooser", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("TFontChooser", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("TFontChooser", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("TFontChooser", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("TFontChooser", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("TFontChooser", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("TFontChooser", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("TFontChooser", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("TFontChooser", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("TFontChooser", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("TFontChooser", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("TFontChooser", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("TFontChooser", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("TFontChooser", "White"), 0xFFFFFF},
};

QColor ToQColor(uint32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QIcon Swatch(uint32_t bgr) {
  QPixmap picture(16, 12);
  picture.fill(ToQColor(bgr));
  QPainter(&picture).drawRect(0, 0, 15, 11);
  return QIcon(picture);
}

}  // namespace

QString StyleOf(const QString& family, bool bold, bool italic) {
  const QStringList styles = QFontDatabase::styles(family);
  for (bool exactWeight : {true, false})
    for (const QString& style : styles) {
      const QFont font = QFontDatabase::font(family, style, 10);
      const bool weightFits = exactWeight ? font.weight() == (bold ? QFont::Bold : QFont::Normal)
                                          : (font.weight() >= QFont::DemiBold) == bold;
      if (weightFits && font.italic() == italic) return style;
    }
  return {};
}

namespace {

// Qt's dialog finds the style of the font it is given by the style's name in the user's language
// ("Fett Kursiv"), which the font system's names ("Bold Italic") do not match in most languages,
// and then shows another style. Its style list is chosen here by weight and slant instead.
void ShowStyle(QFontDialog* dialog, const QFont& font) {
  const QString style = StyleOf(font.family(), font.bold(), font.italic());
  if (style.isEmpty()) return;
  QList<QListView*> lists;  // family, style and size, in that order
  for (QListView* list : dialog->findChildren<QListView*>())
    if (QByteArray(list->metaObject()->className()) == "QFontListView") lists.push_back(list);
  if (lists.size() != 3) return;
  QListView* styles = lists[1];
  const QModelIndexList found = styles->model()->match(styles->model()->index(0, 0),
                                                       Qt::DisplayRole, style, 1, Qt::MatchExactly);
  if (!found.isEmpty()) styles->setCurrentIndex(found.first());
}

}  // namespace

QString InstalledFamily(const QString& name) {
  return QFontInfo(QFont(name)).family();
}

TFontChooser::TFontChooser(QWidget* parent, const TFont& font)
    : QDialog(parent),
      original_(font),
      installedFamily_(InstalledFamily(UnicodeFromAnsi(font.Name))),
      fontDialog_(new QFontDialog(this)),
      colours_(new QComboBox(this)) {
  // The catalogs name the class without its namespace (the context tr() would give is
  // "qor::TFontChooser"), as the translations of the library always have.
  setWindowTitle(QCoreApplication::translate("TFontChooser", "Font"));
  // Qt's dialog inside this one: its own buttons and its own closing give way to ours.
  fontDialog_->setWindowFlags(Qt::Widget);
  fontDialog_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fontDialog_->setSizeGripEnabled(false);
  fontDialog_->installEventFilter(this);
  QFont shown(installedFamily_);
  shown.setPointSize(std::max(1, font.Size()));
  shown.setBold(font.Style & fsBold);
  shown.setItalic(font.Style & fsItalic);
  shown.setUnderline(font.Style & fsUnderline);
  shown.setStrikeOut(font.Style & fsStrikeOut);
  fontDialog_->setCurrentFont(shown);
  ShowStyle(fontDialog_, shown);
  shown_ = fontDialog_->currentFont();
  // Enter in Qt's family or style list accepts Qt's dialog, which then hides inside this one:
  // its answer is this dialog's.
  connect(fontDialog_, &QDialog::finished, this,
          [this](int result) { result == QDialog::Accepted ? accept() : reject(); });

  bool listed = false;
  for (const TNamedColour& colour : kColours) {
    colours_->addItem(Swatch(colour.value),
                      QCoreApplication::translate("TFontChooser", colour.name), colour.value);
    listed = listed || colour.value == font.Color;
  }
  if (!listed) colours_->addItem(Swatch(font.Color), ToQColor(font.Color).name(), font.Color);
  colours_->setCurrentIndex(colours_->findData(font.Color));

  auto* colourRow = new QHBoxLayout;
  auto* colourLabel = new QLabel(QCoreApplication::translate("TFontChooser", "&Colour:"), this);
  colourLabel->setBuddy(colours_);
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(colours_);
  colourRow->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Enter anywhere else (the colour list, the size field) confirms too.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fontDialog_);
  layout->addLayout(colourRow);
  layout->addWidget(buttons);
}

// What the user left as the dialog showed it keeps the original's value: the dialog cannot show
// every size and style exactly, and confirming it untouched must not change the font.
TFont TFontChooser::Chosen() const {
  const QFont chosen = fontDialog_->currentFont();
  TFont font = original_;
  if (chosen.family() != installedFamily_) font.Name = AnsiFromUnicode(chosen.family());
  if (chosen.pointSize() > 0 && chosen.pointSize() != shown_.pointSize())
    font.SetSize(chosen.pointSize());
  const bool styleKept = chosen.family() == shown_.family() && chosen.bold() == shown_.bold() &&
                         chosen.italic() == shown_.italic();
  const uint8_t weightAndSlant =
      styleKept ? (original_.Style & (fsBold | fsItalic))
                : (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0);
  font.Style = weightAndSlant | (chosen.underline() ? fsUnderline : 0) |
               (chosen.strikeOut() ? fsStrikeOut : 0);
  font.Color = colours_->currentData().toUInt();
  return font;
}

// Enter and Esc in Qt's dialog would close only that dialog, leaving this one empty.
bool TFontChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fontDialog_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qor
