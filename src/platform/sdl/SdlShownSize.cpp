/*
 * Starts from SDL's window size and, on X11, replaces it with the size the X server reports,
 * provided that the query succeeds and both sides are positive.
 */
#include "platform/sdl/SdlShownSize.h"

#include <SDL_syswm.h>

namespace platform::sdl {

void ShownWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_GetWindowSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
            attributes.width > 0 && attributes.height > 0) {
            width = attributes.width;
            height = attributes.height;
        }
    }
#endif
}

}  // namespace platform::sdl
