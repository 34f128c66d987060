// A program whose own sources ask for an older C++ standard: linking the package's targets
// raises it to the one the headers need, so every documented header compiles.
#include <qorprint/data/QorDB.h>
#include <qorprint/dialogs/DiPrint.h>
#include <qorprint/dialogs/QorPreview.h>
#include <qorprint/dialogs/QorProgress.h>
#include <qorprint/print/QorPrint.h>
#include <qorprint/texts/QorTranslations.h>

#include <cstdio>

using namespace qor;

int main() {
  TBlob a, b;
  if (!(a == b)) {
    std::fprintf(stderr, "FAILED: two empty blobs differ\n");
    return 1;
  }
  std::printf("%s\n", FitText("C++17 sources", 20, taLeft).c_str());
  return 0;
}
