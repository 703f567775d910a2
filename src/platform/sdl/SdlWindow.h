// The window facility on SDL2: each window is an SDL window of the same client size; SDL
// events become messages (close button -> the close command, minimise and restore -> kWmSize,
// focus -> kWmActivateApp, key down -> kWmKeyDown with a virtual-key code, or kWmSysKeyDown
// while Alt is held), and SIGINT and SIGTERM post kWmQuitRequest to the main window. The
// message box is a window drawn with the installed glyph source's fonts (SDL's own box when
// there is none), which a quit signal also closes. Without a display (or with SDL's dummy video
// driver) the message box goes to standard error only.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/Window.h"

namespace platform::sdl {

class SdlWindow : public Window {
public:
    // Starts SDL's events and video (a missing display leaves video off, and windows then
    // cannot be made; SDL's invisible drivers count only when named in SDL_VIDEODRIVER) and
    // takes over SIGINT and SIGTERM. One at a time per process.
    SdlWindow();
    ~SdlWindow() override;

    bool HasVideo() const { return hasVideo_; }
    SDL_Window* SdlWindowOf(WindowHandle window) const;

protected:
    bool HostCreate(WindowHandle window, std::string_view title, const Rect& client,
                    std::uint32_t style) override;
    void HostDestroy(WindowHandle window) override;
    void HostShow(WindowHandle window, bool visible) override;
    void HostPlace(WindowHandle window, const Rect& client, bool topmost) override;
    void HostSetStyle(WindowHandle window, std::uint32_t style) override;
    void HostPump(bool wait) override;
    void HostMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                        std::uint32_t type) override;
    void HostShowCursor(bool visible) override;
    void HostScreenSize(int& width, int& height) override;

private:
    void Translate(const SDL_Event& event);
    WindowHandle HandleOfId(Uint32 windowId) const;
    void PostSignalledQuit();

    bool hasVideo_ = false;
    std::map<WindowHandle, SDL_Window*> sdlWindows_;
};

}  // namespace platform::sdl
