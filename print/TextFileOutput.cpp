// File mode: the pages of text mode as plain text in a file, whole lines, in the ANSI code page.
#include <cerrno>
#include <cstring>

#include "platform/system/CodePage.h"
#include "platform/system/CodePageEncoder.h"
#include "print/LinePageOutput.h"
#include "print/Messages.h"
#include "print/QorPrint.h"

namespace qor {

namespace {

constexpr char kLineEnd[] = "\r\n";

}  // namespace

// The message names the file and the system's reason: "Error opening document file
// "/home/x/out.txt": Permission denied".
void TTextFileOutput::Open() {
  const std::string name =
      settings_ && !settings_->FileName.empty() ? settings_->FileName : DefaultFileName;
  // UTF-8 text is written as it is, or in the code page asked for.
  if (Utf8() && !text_.fileCodePage.empty()) {
    encoder_ = std::make_unique<qor::CodePageEncoder>(text_.fileCodePage);
    if (!encoder_->Valid())
      throw EPrinterError("Unknown code page \"" + text_.fileCodePage + "\" for the file");
  }
  if (Utf8())
    file_.AssignUtf8(name);
  else
    file_.Assign(name);
  if (const int error = file_.Rewrite(); error != 0)
    throw EPrinterError(std::string(LibraryError(TQorText::ErrorOpeningDocumentFile).what()) +
                        " \"" + (Utf8() ? AnsiFromUtf8(name) : name) +
                        "\": " + AnsiFromUnicode(QString::fromLocal8Bit(std::strerror(error))));
}

void TTextFileOutput::WriteRaw(const std::string& text) {
  int result = file_.Write(encoder_ ? Encoded(text) : text);
  if (result == 0) result = file_.Flush();
  if (result != 0) throw EPrinterError(LibraryError(TQorText::ErrorSavingDocument).what(), result);
}

void TTextFileOutput::Line(const TPageView&, std::string_view text) {
  Shown(text);
  line_.assign(text);
  line_ += kLineEnd;
  Write(line_);
}

void TTextFileOutput::End(const TPageView& page, const THandOver&) {
  EndFile(page, true);
}

// A document the user stopped leaves no file; after a failure the file keeps what was written.
void TTextFileOutput::Abandon(const TPageView& page, TAbandon why, const THandOver&) {
  if (why != TAbandon::Cancelled) return EndFile(page, false);
  if (const int result = file_.Discard(); result != 0)
    throw EInOutError(SysErrorMessage(result), result);
}

void TTextFileOutput::Release() {
  if (file_.IsOpen()) file_.Close();
}

void TTextFileOutput::EndFile(const TPageView& page, bool finishPage) {
  try {
    if (finishPage && page.PageSelected) FinishPage(page);
  } catch (...) {
    file_.Close();
    throw;
  }
  if (const int result = file_.Close(); result != 0) {
    // The file was removed or replaced while it was written: what was written is nowhere.
    if (result == ENOENT)
      throw EInOutError(file_.FileName() + ": " + SysErrorMessage(result), result);
    throw EInOutError(SysErrorMessage(result), result);
  }
}

}  // namespace qor
