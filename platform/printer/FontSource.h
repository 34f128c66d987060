#pragma once

#include <QRawFont>

// Qt hands over the tables of TrueType and OpenType fonts only. For a face it reads from another
// kind of file (Type 1 above all), this finds a file of the same face that holds them: the same
// family and style among the fonts the machine knows, one that maps the given characters to
// glyphs of the same advances. An invalid QRawFont when there is none.
QRawFont FaceWithTables(const QRawFont& font, const QString& sampleCharacters);
