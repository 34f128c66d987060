/*
 * Holds the library's English message and dialog texts and gives them in the current language on
 * demand. QT_TRANSLATE_NOOP only marks each literal for Qt's extraction tools and leaves it
 * unchanged, so both tables store the English source text. Translation happens later, when QorText
 * or QorFormText passes that text to QCoreApplication::translate under the context QorConst.
 * Nothing is cached, so a translator installed or removed between two calls changes the second
 * call's answer.
 */
#include "texts/QorConst.h"

#include <QCoreApplication>
#include <iterator>

namespace {

// Pairs a message id with its source text. The table is searched by id, so its rows need not
// follow the enum's order: FileReplaceQuestion, for example, sits after SpinDown here but before
// it in the enum.
struct Entry {
  TQorText id;
  const char* source;
};

// Each id is meant to appear once, since the lookup returns the first match. Placeholders such as
// %1 stay in the text for the caller to fill.
constexpr Entry kTexts[] = {
    {TQorText::NothingToPrint, QT_TRANSLATE_NOOP("QorConst", "Nothing to print")},
    {TQorText::ErrorConnectingToPrinter,
     QT_TRANSLATE_NOOP("QorConst", "Error connecting to printer")},
    {TQorText::ErrorOpeningDocumentPrint,
     QT_TRANSLATE_NOOP("QorConst", "Error opening document print")},
    {TQorText::ErrorOpeningDocumentFile,
     QT_TRANSLATE_NOOP("QorConst", "Error opening document file")},
    {TQorText::ErrorPrintingDocument, QT_TRANSLATE_NOOP("QorConst", "Error printing document")},
    {TQorText::ErrorSavingDocument, QT_TRANSLATE_NOOP("QorConst", "Error saving document")},
    {TQorText::ErrorClosingDocument, QT_TRANSLATE_NOOP("QorConst", "Error closing document")},
    {TQorText::FileNameNotInCodePage,
     QT_TRANSLATE_NOOP("QorConst",
                       "The file name has letters that code page %1 cannot hold. Please choose "
                       "another name.")},
    {TQorText::NoRoomForText,
     QT_TRANSLATE_NOOP("QorConst",
                       "The margins (top %1 mm, bottom %2 mm, left %3 mm, right %4 mm) leave no "
                       "room for a line of text on paper of %5 x %6 mm.")},
    {TQorText::ProgressCaption, QT_TRANSLATE_NOOP("QorConst", "Printing")},
    {TQorText::ProgressPage, QT_TRANSLATE_NOOP("QorConst", "Page %1")},
    {TQorText::ProgressLines, QT_TRANSLATE_NOOP("QorConst", "%1 lines")},
    {TQorText::ProgressLinesOf, QT_TRANSLATE_NOOP("QorConst", "%1 of %2 lines")},
    {TQorText::ProgressCancel, QT_TRANSLATE_NOOP("QorConst", "Cancel")},
    {TQorText::ProgressHandingOver,
     QT_TRANSLATE_NOOP("QorConst",
                       "The document is being handed over to the printer. It can no longer be "
                       "cancelled.")},
    {TQorText::PreviewCaption, QT_TRANSLATE_NOOP("QorConst", "Print preview")},
    {TQorText::PreviewPrint, QT_TRANSLATE_NOOP("QorConst", "Print")},
    {TQorText::PreviewClose, QT_TRANSLATE_NOOP("QorConst", "Close")},
    {TQorText::PreviewFirstPage, QT_TRANSLATE_NOOP("QorConst", "First page")},
    {TQorText::PreviewPreviousPage, QT_TRANSLATE_NOOP("QorConst", "Previous page")},
    {TQorText::PreviewNextPage, QT_TRANSLATE_NOOP("QorConst", "Next page")},
    {TQorText::PreviewLastPage, QT_TRANSLATE_NOOP("QorConst", "Last page")},
    {TQorText::PreviewPage, QT_TRANSLATE_NOOP("QorConst", "Page")},
    {TQorText::PreviewOfPages, QT_TRANSLATE_NOOP("QorConst", "of %1")},
    {TQorText::PreviewProducing, QT_TRANSLATE_NOOP("QorConst", "more pages coming...")},
    {TQorText::PreviewZoomIn, QT_TRANSLATE_NOOP("QorConst", "Zoom in")},
    {TQorText::PreviewZoomOut, QT_TRANSLATE_NOOP("QorConst", "Zoom out")},
    {TQorText::PreviewFitPage, QT_TRANSLATE_NOOP("QorConst", "Fit page")},
    {TQorText::PreviewFitWidth, QT_TRANSLATE_NOOP("QorConst", "Fit width")},
    {TQorText::PreviewNoPages, QT_TRANSLATE_NOOP("QorConst", "The document has no pages.")},
    {TQorText::PreviewCannotShow, QT_TRANSLATE_NOOP("QorConst", "Page %1 cannot be shown.")},
    {TQorText::CopiesOutOfRange,
     QT_TRANSLATE_NOOP("QorConst",
                       "%1 copies cannot be printed: the number of copies must be from 0 to "
                       "65535.")},
    {TQorText::FileIsFolder,
     QT_TRANSLATE_NOOP("QorConst", "%1 is a folder. Please choose a file name.")},
    {TQorText::FileCannotBeWritten,
     QT_TRANSLATE_NOOP("QorConst", "The file %1 cannot be written: %2.")},
    {TQorText::SpinUp, QT_TRANSLATE_NOOP("QorConst", "Increase %1")},
    {TQorText::SpinDown, QT_TRANSLATE_NOOP("QorConst", "Decrease %1")},
    {TQorText::FileReplaceQuestion,
     QT_TRANSLATE_NOOP("QorConst", "%1 already exists.\nDo you want to replace it?")},
};

}  // namespace

// A linear search through the table. An id without an entry gives an empty source text rather than
// a null pointer.
const char* QorSourceText(TQorText id) {
  for (const Entry& entry : kTexts)
    if (entry.id == id) return entry.source;
  // The empty literal has static storage, like every source text, so the pointer outlives the
  // call.
  return "";
}

// The context must match the one given to QT_TRANSLATE_NOOP, or a catalog's entries would not be
// found and the English text would come back.
QString QorText(TQorText id) {
  return QCoreApplication::translate("QorConst", QorSourceText(id));
}

namespace {

// Short local names for the kinds keep each row of the dialog table on one line.
constexpr TFormTextKind Caption = TFormTextKind::Caption;
constexpr TFormTextKind Hint = TFormTextKind::Hint;
constexpr TFormTextKind Items = TFormTextKind::Items;
constexpr TFormTextKind Text = TFormTextKind::Text;
constexpr TFormTextKind Name = TFormTextKind::Name;

}  // namespace

// Built once, on the first call, and kept for the program's life, so the returned reference stays
// valid. A component may occur more than once with different kinds, as RadioGroupMode (caption and
// items) and SpeedButton1 (name and hint) do, so a text is identified by its component and kind
// together. In Items texts the entries are separated by line breaks. An ampersand marks the letter
// that Qt underlines as the control's shortcut.
const std::vector<TFormText>& DialogTexts() {
  // The language guarantees that a function-local static is initialised once, even when several
  // threads make the first call at the same time.
  static const std::vector<TFormText> texts = {
      {"DialPrint", Caption, QT_TRANSLATE_NOOP("QorConst", "Print setup")},
      {"CancelBtn", Caption, QT_TRANSLATE_NOOP("QorConst", "Ca&ncel")},
      {"PreviewBtn", Caption, QT_TRANSLATE_NOOP("QorConst", "Pre&view")},
      {"TabSheetCommon", Caption, QT_TRANSLATE_NOOP("QorConst", "Co&mmon")},
      {"TabSheetPage", Caption, QT_TRANSLATE_NOOP("QorConst", "Pa&ge Setup")},
      {"TabSheetNumbering", Caption, QT_TRANSLATE_NOOP("QorConst", "N&umbering")},
      {"TabSheetText", Caption, QT_TRANSLATE_NOOP("QorConst", "Te&xt")},
      {"RadioGroupMode", Caption, QT_TRANSLATE_NOOP("QorConst", "Print mode")},
      {"RadioGroupMode", Items, QT_TRANSLATE_NOOP("QorConst", "&Text mode\nG&raphics mode\n&File")},
      {"GroupBoxRange", Caption, QT_TRANSLATE_NOOP("QorConst", "Print Range")},
      {"RadioButtonAll", Caption, QT_TRANSLATE_NOOP("QorConst", "&All")},
      {"RadioButtonPages", Caption, QT_TRANSLATE_NOOP("QorConst", "Num&bers")},
      {"LabelExamplePages", Caption, QT_TRANSLATE_NOOP("QorConst", "For example 1,3,5-12")},
      {"EditFilename", Hint, QT_TRANSLATE_NOOP("QorConst", "File name")},
      {"LabelCopies", Caption, QT_TRANSLATE_NOOP("QorConst", "Co&pies")},
      {"BitBtnPrinter", Caption, QT_TRANSLATE_NOOP("QorConst", "Pr&inter")},
      {"BitBtnPrinter", Hint, QT_TRANSLATE_NOOP("QorConst", "Printer setup")},
      {"LabelTitle", Caption, QT_TRANSLATE_NOOP("QorConst", "Tit&le")},
      {"GroupBoxSize", Caption, QT_TRANSLATE_NOOP("QorConst", "Paper &size")},
      {"RadioGroupOrient", Caption, QT_TRANSLATE_NOOP("QorConst", "Orientation")},
      {"RadioGroupOrient", Items, QT_TRANSLATE_NOOP("QorConst", "Por&trait\n&Landscape")},
      {"LabelWidth", Caption, QT_TRANSLATE_NOOP("QorConst", "&Width")},
      {"LabelHeight", Caption, QT_TRANSLATE_NOOP("QorConst", "&Height")},
      {"GroupBoxMargins", Caption, QT_TRANSLATE_NOOP("QorConst", "Margins")},
      {"LabelTop", Caption, QT_TRANSLATE_NOOP("QorConst", "To&p")},
      {"LabelLeft", Caption, QT_TRANSLATE_NOOP("QorConst", "Le&ft")},
      {"LabelRight", Caption, QT_TRANSLATE_NOOP("QorConst", "&Right")},
      {"LabelBottom", Caption, QT_TRANSLATE_NOOP("QorConst", "&Bottom")},
      {"CheckBoxWOPages", Caption,
       QT_TRANSLATE_NOOP("QorConst", "Without p&ages (text and file mode only)")},
      {"CheckBoxNumbering", Caption, QT_TRANSLATE_NOOP("QorConst", "Num&bering")},
      {"GroupBoxPosition", Caption, QT_TRANSLATE_NOOP("QorConst", "Position")},
      {"CheckBoxNumFirstPage", Caption, QT_TRANSLATE_NOOP("QorConst", "Number on &first page")},
      {"LabelFirstPage", Caption, QT_TRANSLATE_NOOP("QorConst", "Number of f&irst page")},
      {"LabelFormat", Caption, QT_TRANSLATE_NOOP("QorConst", "Fo&rmat")},
      {"EditNumFormat", Text, QT_TRANSLATE_NOOP("QorConst", "- # -")},
      {"BitBtnNumFont", Caption, QT_TRANSLATE_NOOP("QorConst", "Font (gra&phics mode)")},
      {"RadioGroupText", Caption, QT_TRANSLATE_NOOP("QorConst", "Text mode")},
      {"RadioGroupText", Items,
       QT_TRANSLATE_NOOP("QorConst", "&Default\nNo&rmal\n&Elite\n&Condensed\nCondensed eli&te")},
      {"GroupBoxGraphics", Caption, QT_TRANSLATE_NOOP("QorConst", "Graphics mode")},
      {"BitBtnHeaderFont", Caption, QT_TRANSLATE_NOOP("QorConst", "Tit&le font")},
      {"BitBtnTextFont", Caption, QT_TRANSLATE_NOOP("QorConst", "Text &font")},
      {"LabelInterval", Caption, QT_TRANSLATE_NOOP("QorConst", "&Interval")},
      {"SpeedButton1", Name, QT_TRANSLATE_NOOP("QorConst", "Choose the file")},
      {"SpeedButton1", Hint, QT_TRANSLATE_NOOP("QorConst", "Choose the file")},
      {"ComboBoxV", Name, QT_TRANSLATE_NOOP("QorConst", "Vertical position")},
      {"ComboBoxH", Name, QT_TRANSLATE_NOOP("QorConst", "Horizontal position")},
  };
  return texts;
}

// Translation goes by context and source text alone. Entries with the same source text, such as
// SpeedButton1's name and hint, therefore get the same translation.
QString QorFormText(const TFormText& text) {
  return QCoreApplication::translate("QorConst", text.source);
}
