// The demo's pictures, painted from shapes and gradients.
#pragma once

#include "demoassets/Canvas.h"

namespace demoassets {

// 640 x 480 backgrounds.
Canvas PaintTitleBackground();
Canvas PaintRoomBackground();
Canvas PaintStreetBackground();

// Two characters standing, 256 x 448 with a transparent surround, told apart by colour.
Canvas PaintCharacter(int which);

// 32 x 32 arrow whose tip is the top-left pixel.
Canvas PaintCursor();

// 640 x 160 translucent panel for the message window.
Canvas PaintMessageWindow();

}  // namespace demoassets
