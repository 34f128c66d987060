/*
 * Keeps a font's size in points and converts to and from a negative pixel height at PixelsPerInch
 * through a rounding MulDiv. Assign and SameAs cover every attribute except the resolution.
 */
#include "platform/printer/Font.h"

#include <cmath>
#include <cstdint>

namespace qor {

namespace {
// a * b / c rounded half away from zero, as the platform's MulDiv; 0 when c is 0.
int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  // The product is taken in double, so a times b cannot overflow an int, and the result is clamped
  // to the int range.
  const double exact = static_cast<double>(a) * b / c;
  if (exact >= INT32_MAX) return INT32_MAX;
  if (exact <= INT32_MIN) return INT32_MIN;
  return static_cast<int>(std::lround(exact));
}
}  // namespace

int TFont::Height() const {
  // Example: 10 pt at 96 ppi gives 10*96/72 = 13.33, rounded to 13, so Height is -13.
  return -MulDiv(size_, PixelsPerInch, 72);
}

void TFont::SetHeight(int pixels) {
  // Example: -13 px at 96 ppi gives -13*72/96 = -9.75, rounded to -10, so the size is 10 pt again.
  size_ = -MulDiv(pixels, 72, PixelsPerInch);
}

void TFont::Assign(const TFont& source) {
  Name = source.Name;
  Style = source.Style;
  Color = source.Color;
  Charset = source.Charset;
  Pitch = source.Pitch;
  size_ = source.size_;
}

bool TFont::SameAs(const TFont& other) const {
  return Name == other.Name && Style == other.Style && Color == other.Color &&
         Charset == other.Charset && Pitch == other.Pitch && size_ == other.size_;
}

}  // namespace qor
