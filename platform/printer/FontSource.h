#pragma once

#include <QRawFont>

struct hb_face_t;

namespace qor {

// Qt hands over the tables of TrueType and OpenType fonts only. For a face it reads from another
// kind of file (Type 1 above all), this finds a file of the same face that holds them: the same
// family and style among the fonts the machine knows, one that maps the given characters to
// glyphs of the same advances. An invalid QRawFont when there is none.
QRawFont FaceWithTables(const QRawFont& font, const QString& sampleCharacters);

// The file Qt reads the given face from, mapped into memory rather than copied out of it table by
// table (the tables of a CJK font run to 10 MB and more): the face of the same family and style
// whose header and glyph count equal the font's. Null when no file is found; the caller destroys
// the face.
hb_face_t* MappedFace(const QRawFont& font);

}  // namespace qor
