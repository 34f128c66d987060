/*
 * Checks that an installed Qt translator changes the engine's error message, and that removing the
 * translator brings the English text back on the next failure.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "platform/system/CodePage.h"
#include "print/QorPrint.h"
#include "support/TempDir.h"
#include "texts/QorConst.h"

using namespace qor;

namespace {

// A translation that replaces one message of the library's table.
class OneMessageTranslation : public QTranslator {
 public:
  // Only the message under test is replaced; the empty answer for any other lets Qt fall back to
  // the source text.
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (QByteArray(context) == "QorConst" &&
        QByteArray(sourceText) == "Error opening document file")
      return QStringLiteral("Fichier impossible \u00e0 cr\u00e9er");
    return {};
  }
  bool isEmpty() const override { return false; }
};

TEST(QorConst, EngineRaisesTheTranslatedText) {
  // Code page 1252 gives à and é the single bytes 0xE0 and 0xE9 that the check below expects.
  const TCodePages previous = SetSystemCodePages({1252, 850});
  OneMessageTranslation translation;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translation));
  TempDir dir;
  TQorPrintSet settings;
  settings.Mode = 2;
  // The folder "missing" does not exist, so the output file cannot be created.
  settings.FileName = dir.File("missing/out.txt");
  TQorPrinter engine;
  EXPECT_FALSE(engine.BeginDoc(&settings));
  // Messages are ANSI byte strings.
  EXPECT_EQ(engine.LastError().rfind("Fichier impossible \xe0 cr\xe9"
                                     "er",
                                     0),
            0u)
      << engine.LastError();
  QCoreApplication::removeTranslator(&translation);

  EXPECT_FALSE(engine.BeginDoc(&settings));
  EXPECT_EQ(engine.LastError().rfind("Error opening document file", 0), 0u) << engine.LastError();
  SetSystemCodePages(previous);
}

}  // namespace
