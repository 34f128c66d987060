/*
 * Finds the file behind a QRawFont by asking fontconfig for the files of its family and style.
 * MappedFace opens each file with HarfBuzz and keeps the face whose head, maxp and hhea tables
 * equal the QRawFont's bytes; the caller then owns that face. FaceWithTables loads each first face
 * as a QRawFont and keeps the first with outline tables whose glyphs and advances match on the
 * sample characters. Both give an empty result when no file matches.
 */
#include "platform/printer/FontSource.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <QFile>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace qor {

namespace {

// Qt tells families apart by their foundry when two have the same name: "Name [Foundry]".
QString PlainFamily(const QString& family) {
  const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
  // Example: "Arial [Monotype]" gives "Arial". The bracket must come after the first character, so
  // a name that starts with " [" is kept whole.
  return bracket > 0 && family.endsWith(']') ? family.left(bracket) : family;
}

bool HasOutlineTables(const QRawFont& font) {
  // Both need a head and hmtx table, plus glyf outlines for TrueType or CFF for PostScript
  // outlines.
  return !font.fontTable("head").isEmpty() && !font.fontTable("hmtx").isEmpty() &&
         (!font.fontTable("glyf").isEmpty() || !font.fontTable("CFF ").isEmpty());
}

// The same glyphs for the same characters: each one present in both or in neither, at the same
// design advance.
bool SameAdvances(const QRawFont& a, const QRawFont& b, const QString& characters) {
  const QList<quint32> idsA = a.glyphIndexesForString(characters);
  const QList<quint32> idsB = b.glyphIndexesForString(characters);
  // A different glyph count for the same text means the fonts map it differently.
  if (idsA.size() != idsB.size()) return false;
  const QList<QPointF> advancesA = a.advancesForGlyphIndexes(idsA, QRawFont::UseDesignMetrics);
  const QList<QPointF> advancesB = b.advancesForGlyphIndexes(idsB, QRawFont::UseDesignMetrics);
  for (qsizetype i = 0; i < idsA.size(); ++i) {
    // Glyph 0 is the missing glyph, so a character must be missing in both or present in both.
    if ((idsA[i] == 0) != (idsB[i] == 0)) return false;
    // Dividing by the pixel size gives advances in ems, so fonts loaded at different sizes still
    // compare. The 0.002 em tolerance is 2 units at 1000 units per em.
    const double emA = advancesA[i].x() / a.pixelSize(), emB = advancesB[i].x() / b.pixelSize();
    if (std::abs(emA - emB) > 0.002) return false;
  }
  return true;
}

}  // namespace

namespace {

// The files and face indexes fontconfig knows for the face's family and style.
std::vector<std::pair<QByteArray, int>> FilesOfFace(const QRawFont& font) {
  std::vector<std::pair<QByteArray, int>> files;
  const QByteArray family = PlainFamily(font.familyName()).toUtf8();
  const QByteArray style = font.styleName().toUtf8();
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr), &FcObjectSetDestroy);
  // If fontconfig cannot allocate the pattern or object set, no files are returned.
  if (!pattern || !objects) return files;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.data()));
  FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.data()));
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> found(
      FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
  if (!found) return files;
  for (int i = 0; i < found->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    // A match without an index keeps face 0.
    FcPatternGetInteger(found->fonts[i], FC_INDEX, 0, &index);
    files.emplace_back(reinterpret_cast<const char*>(file), index);
  }
  return files;
}

bool SameTable(hb_face_t* face, const char* tag, const QRawFont& font) {
  const QByteArray expected = font.fontTable(tag);
  hb_blob_t* blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
  unsigned length = 0;
  // An absent table gives an empty blob of length 0. The expected.isEmpty() test therefore stops a
  // table absent from both fonts from counting as the same.
  const char* data = hb_blob_get_data(blob, &length);
  const bool same = !expected.isEmpty() && length == static_cast<unsigned>(expected.size()) &&
                    std::memcmp(data, expected.constData(), length) == 0;
  hb_blob_destroy(blob);
  return same;
}

}  // namespace

hb_face_t* MappedFace(const QRawFont& font) {
  if (!font.isValid()) return nullptr;
  for (const auto& [file, index] : FilesOfFace(font)) {
    // A file that cannot be read is skipped.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.constData());
    if (!blob) continue;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    // The face keeps its own reference to the blob, so releasing this one is allowed.
    hb_blob_destroy(blob);
    // The header holds the font's checksum, dates and outline limits: the same file.
    if (SameTable(face, "head", font) && SameTable(face, "maxp", font) &&
        SameTable(face, "hhea", font))
      return face;
    hb_face_destroy(face);
  }
  return nullptr;
}

QRawFont FaceWithTables(const QRawFont& font, const QString& sampleCharacters) {
  // A zero pixel size would make SameAdvances divide by zero, so it is refused here.
  if (!font.isValid() || font.pixelSize() <= 0) return {};
  for (const auto& [file, index] : FilesOfFace(font)) {
    if (index != 0) continue;  // QRawFont reads the first face of a collection only
    // decodeName turns fontconfig's byte path into a QString in the file name encoding.
    QRawFont candidate(QFile::decodeName(file), font.pixelSize());
    if (candidate.isValid() && HasOutlineTables(candidate) &&
        SameAdvances(font, candidate, sampleCharacters))
      return candidate;
  }
  return {};
}

}  // namespace qor
