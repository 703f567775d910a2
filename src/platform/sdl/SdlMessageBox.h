// The message box as a window of its own, drawn with the system font's glyphs (SDL's own box
// draws with the X server's core fonts, which have no Japanese). It waits until OK is clicked,
// Enter, Space or Escape is pressed, the window is closed, or dismiss() says so; the windows of
// the game get no events meanwhile.
#pragma once

#include <SDL.h>

#include <functional>
#include <string_view>

#include "platform/GlyphSource.h"

namespace platform::sdl {

// False, having shown nothing, when there is no font or no window could be made.
bool ShowGlyphMessageBox(std::string_view text, std::string_view caption, GlyphSource* glyphs,
                         SDL_Window* owner, const std::function<bool()>& dismiss);

}  // namespace platform::sdl
