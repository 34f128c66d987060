#pragma once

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
  ProgressCaption,            ///< the progress window's title
  ProgressPage,               ///< the page a long document has reached; %1: its count
  ProgressLines,              ///< the lines printed so far; %1: their count
  ProgressLinesOf,            ///< the lines printed so far; %1: their count, %2: of how many
  ProgressCancel,             ///< the progress window's button that stops the document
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
