#pragma once

// Set aside X11's macros for the Qt headers below (put back at the end).
// clang-format off
#include "../platform/system/ForeignMacrosOff.h"
// clang-format on

#include <QString>
#include <vector>

/// @file
/// The library's localisable texts: the engine's error messages and the print setup dialog's
/// texts. Each goes through Qt's translation machinery under the context "QorConst", so a
/// translation the program installs (QCoreApplication::installTranslator) replaces it.

/// The engine's messages, as EPrinterError and TQorPrinter::LastError carry them, and the texts
/// of the progress window.
enum class TQorText {
  NothingToPrint,             ///< the page list selects no page
  ErrorConnectingToPrinter,   ///< the printer could not be reached
  ErrorOpeningDocumentPrint,  ///< a print job could not be started
  ErrorOpeningDocumentFile,   ///< the output file could not be created
  ErrorPrintingDocument,      ///< a print job failed while text was sent
  ErrorSavingDocument,        ///< the output file could not be written
  ErrorClosingDocument,       ///< the document could not be finished
  FileNameNotInCodePage,      ///< the file name has letters the code page lacks; %1: the code page
  NoRoomForText,              ///< the margins leave no body; %1-%4: the margins, %5 x %6: paper
  ProgressCaption,            ///< the progress window's title
  ProgressPage,               ///< the page a long document has reached; %1: its count
  ProgressLines,              ///< the lines printed so far; %1: their count
  ProgressLinesOf,            ///< the lines printed so far; %1: their count, %2: of how many
  ProgressCancel,             ///< the progress window's button that stops the document
  ProgressHandingOver,        ///< the progress window once the document can no longer be stopped
  PreviewCaption,             ///< the print preview window's caption
  PreviewPrint,               ///< the preview's button that prints the document
  PreviewClose,               ///< the preview's button that closes it
  PreviewFirstPage,           ///< the preview's hint: to the first page
  PreviewPreviousPage,        ///< the preview's hint: to the previous page
  PreviewNextPage,            ///< the preview's hint: to the next page
  PreviewLastPage,            ///< the preview's hint: to the last page
  PreviewPage,                ///< the label before the preview's page number field
  PreviewOfPages,             ///< after the page number field; %1: the number of pages
  PreviewProducing,           ///< after the page number field while pages are still produced
  PreviewZoomIn,              ///< the preview's hint: larger
  PreviewZoomOut,             ///< the preview's hint: smaller
  PreviewFitPage,             ///< the preview's button: the whole page in the window
  PreviewFitWidth,            ///< the preview's button: the page's width in the window
  PreviewNoPages,             ///< the preview's text when the document has no page
  PreviewCannotShow,          ///< a page the preview cannot draw; %1: the page number
  CopiesOutOfRange,           ///< copies the settings cannot hold; %1: the number typed
  FileIsFolder,               ///< the output file names a folder; %1: the name
  FileCannotBeWritten,        ///< the output file cannot be written; %1: the name, %2: why
  FileReplaceQuestion,        ///< asks before an existing output file is replaced; %1: the name
  SpinUp,                     ///< a screen reader's name of an up arrow; %1: its field's name
  SpinDown,                   ///< a screen reader's name of a down arrow; %1: its field's name
};

/// The text in the current language.
QString QorText(TQorText id);
/// The untranslated source text, as a translator sees it.
const char* QorSourceText(TQorText id);

/// What a text of the print setup dialog is to its component.
enum class TFormTextKind {
  Caption,  ///< the caption or label
  Hint,     ///< the tooltip
  Items,    ///< the entries of a list or radio group, separated by line breaks
  Text,     ///< the contents of an edit field
  Name,     ///< the name a screen reader announces, for a control without a caption of its own
};
/// One text of the print setup dialog, applied over its form description when it is made.
struct TFormText {
  const char* component;  ///< the component's object name
  TFormTextKind kind;     ///< what the text is to the component
  const char* source;     ///< the untranslated text
};
/// Every text of the print setup dialog, in a fixed order.
const std::vector<TFormText>& DialogTexts();
/// A form text in the current language.
QString QorFormText(const TFormText& text);

// clang-format off
#include "../platform/system/ForeignMacrosOn.h"
// clang-format on
