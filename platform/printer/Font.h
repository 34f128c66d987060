#pragma once

/// @file
/// Font descriptions, as the print settings keep them.

#include <cstdint>
#include <string>

namespace qor {

/// Font styles, combined as bits of TFontStyles.
enum TFontStyle : uint8_t {
  fsBold = 1,       ///< bold
  fsItalic = 2,     ///< italic
  fsUnderline = 4,  ///< underlined
  fsStrikeOut = 8,  ///< struck out
};
/// A set of TFontStyle bits; 0: regular.
using TFontStyles = uint8_t;

/// The platform's font description: a value type. The size is kept in points, so a font keeps
/// its point size when it is assigned to a device of another resolution; Height is the character
/// height in pixels of that device, negative as the platform reports a size given in points.
class TFont {
 public:
  /// The family name, a byte string in the ANSI code page.
  std::string Name = "Sans Serif";
  /// The styles (TFontStyle bits).
  TFontStyles Style = 0;
  /// The colour as 0x00BBGGRR.
  uint32_t Color = 0;
  /// The character set; 1: the platform's default.
  uint8_t Charset = 1;
  /// The pitch; 0: the font's default.
  uint8_t Pitch = 0;
  /// The resolution of the device the font is used on, for Height.
  int PixelsPerInch = 96;

  /// The size in points.
  int Size() const { return size_; }
  /// Sets the size in points.
  void SetSize(int points) { size_ = points; }
  /// The character height in pixels at PixelsPerInch, negative (see the class).
  int Height() const;
  /// Sets the size from a character height in pixels at PixelsPerInch, given negative as Height
  /// answers it.
  void SetHeight(int pixels);

  /// Copies every attribute except the device resolution, which belongs to the font's owner.
  void Assign(const TFont& source);

  /// True when both fonts have the same name, size, styles, colour, character set and pitch.
  bool SameAs(const TFont& other) const;

  /// @cond INTERNAL
 private:
  int size_ = 10;
  /// @endcond
};

}  // namespace qor
