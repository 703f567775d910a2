// Japanese lettering on the demo's pictures, drawn with the glyphs the engine itself uses.
#pragma once

#include <string>

#include "demoassets/Canvas.h"

namespace demoassets {

// Writes UTF-8 text with its top-left corner at (x, y) in the gothic face at the height;
// returns the width written, or -1 when no font or no Shift-JIS form exists.
int Letter(Canvas& canvas, int x, int y, int height, const std::string& utf8, Rgba colour);
// The width Letter would write.
int LetteringWidth(int height, const std::string& utf8);

}  // namespace demoassets
