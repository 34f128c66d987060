// The headers of the library's texts after X11's, with no other header of the library before
// them to have brought Qt in already.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <qorprint/texts/QorConst.h>
#include <qorprint/texts/QorTranslations.h>

using namespace qor;

static_assert(True == 1 && False == 0 && None == 0L);

bool InstallGermanAfterX11() {
  return InstallQorTranslations(QLocale(QLocale::German));
}
