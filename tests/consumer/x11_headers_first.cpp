// The library's headers after X11's and the C library's, whose macros (Status, None, Bool, True,
// False, major, minor, linux...) would otherwise rewrite names in them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <qorprint/data/QorDB.h>
#include <qorprint/dialogs/DiPrint.h>
#include <qorprint/dialogs/QorPreview.h>
#include <qorprint/dialogs/QorProgress.h>
#include <qorprint/print/QorPrint.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstdlib>

using namespace qor;

// X11's macros are still there for the program's own code.
static_assert(True == 1 && False == 0 && None == 0L);
static Status x11Status = Success;

// Only <qorprint/...> reaches the library: its folders are not on the include path themselves.
#if __has_include(<print/QorPrint.h>) || __has_include(<platform/system/TextFile.h>) || \
    __has_include("platform/system/TextFile.h")
#error "the package puts the library's own folders on the include path"
#endif

int main() {
  (void)x11Status;
  TQorPrintSet settings;
  settings.Mode = 2;
  settings.FileName = "x11.txt";
  settings.WithoutPages = true;
  TQorPrinter printer;
  if (!printer.BeginDoc(&settings)) return 1;
  printer.Print("with X11");
  printer.EndDoc();
  std::remove("x11.txt");
  return 0;
}
