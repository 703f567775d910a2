/*
 * Implements the window backend on SDL. The Host methods act on SDL windows kept in a map by
 * handle, and HostPump brings events the other way: it shows each to the observers first and then
 * lets Translate post the matching window message. SIGINT and SIGTERM take a side path, where the
 * handler just counts and the pump later turns the count into a quit request. The constructor
 * registers the backend for the hooks once SDL is set up, and the destructor withdraws it before
 * destroying any window.
 */
#include "platform/sdl/SdlWindow.h"

#include <signal.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "platform/Text.h"
#include "platform/sdl/SdlBackendRegistry.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlVirtualKeys.h"

namespace platform::sdl {
namespace {

// How long one wait for host events lasts before the signal flag is looked at again.
constexpr Uint32 kWaitSliceMilliseconds = 20;

// Shared between the signal handler and the normal code. PostSignalledQuit resets it; the message
// box merely looks at it.
std::atomic<int> g_quitSignals{0};
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

void OnQuitSignal(int) {
    // A signal can interrupt code at almost any point, so posting a message or calling SDL from
    // here could deadlock or corrupt state. Relaxed order is enough, as no other data is published
    // with the count.
    g_quitSignals.fetch_add(1, std::memory_order_relaxed);
}

void TakeOverQuitSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The previous handlers are saved so that GiveBackQuitSignals can put them back.
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
}

void GiveBackQuitSignals() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
}

// Drivers that show nothing to anybody.
bool IsInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and that counts as invisible too.
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "offscreen") == 0;
}

LParam SizeParam(int width, int height) {
    // Width goes in the low 16 bits and height in the high 16: 640 by 480 gives 0x01E00280. The
    // masks keep an oversized width from spilling into the height.
    return static_cast<LParam>((static_cast<std::uint32_t>(height) & 0xFFFF) << 16 |
                               (static_cast<std::uint32_t>(width) & 0xFFFF));
}

}  // namespace

SdlWindow::SdlWindow() {
    // The game answers SIGINT and SIGTERM itself, with the quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TakeOverQuitSignals();
    // Started separately from video, so that events can still be pumped when there is no display.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    hasVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (hasVideo_ && IsInvisibleDriver() && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        // SDL's fallback when there is no display: a game nobody can see or close. Only
        // when asked for by name (SDL_VIDEODRIVER=dummy) does it run so.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        hasVideo_ = false;
    }
    SetSdlWindowBackend(this);
}

SdlWindow::~SdlWindow() {
    // First, so that SdlWindowOf in the hooks answers null from here on and cannot return a window
    // being destroyed.
    SetSdlWindowBackend(nullptr);
    for (auto& entry : sdlWindows_) {
        SDL_DestroyWindow(entry.second);
    }
    sdlWindows_.clear();
    if (hasVideo_) {
        // Balances the constructor's successful start; SDL counts the users of a subsystem. When
        // the invisible fallback was refused, hasVideo_ is false and the count has already been
        // given back.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();  // the last user: also SDL's own connections (D-Bus) go
    }
    GiveBackQuitSignals();
}

SDL_Window* SdlWindow::SdlWindowOf(WindowHandle window) const {
    auto it = sdlWindows_.find(window);
    return it != sdlWindows_.end() ? it->second : nullptr;
}

bool SdlWindow::HostCreate(WindowHandle window, std::string_view title, const Rect& client,
                           std::uint32_t style) {
    // Without video or with an empty client area no window is made, and the map stays unchanged.
    if (!hasVideo_ || client.Width() <= 0 || client.Height() <= 0) {
        return false;
    }
    // The window starts hidden and appears through HostShow.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & kWsPopup) != 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((style & kWsThickFrame) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* sdlWindow = SDL_CreateWindow(SjisToUtf8(title).c_str(), client.left, client.top,
                                             client.Width(), client.Height(), flags);
    if (sdlWindow == nullptr) {
        return false;
    }
    sdlWindows_[window] = sdlWindow;
    return true;
}

void SdlWindow::HostDestroy(WindowHandle window) {
    auto it = sdlWindows_.find(window);
    if (it != sdlWindows_.end()) {
        SDL_DestroyWindow(it->second);
        sdlWindows_.erase(it);
    }
}

void SdlWindow::HostShow(WindowHandle window, bool visible) {
    if (SDL_Window* sdlWindow = SdlWindowOf(window)) {
        if (visible) {
            SDL_ShowWindow(sdlWindow);
        } else {
            SDL_HideWindow(sdlWindow);
        }
    }
}

void SdlWindow::HostPlace(WindowHandle window, const Rect& client, bool topmost) {
    if (SDL_Window* sdlWindow = SdlWindowOf(window)) {
        // An empty rectangle leaves the size as it is; position and topmost state are still
        // applied.
        if (client.Width() > 0 && client.Height() > 0) {
            SDL_SetWindowSize(sdlWindow, client.Width(), client.Height());
        }
        SDL_SetWindowPosition(sdlWindow, client.left, client.top);
        SDL_SetWindowAlwaysOnTop(sdlWindow, topmost ? SDL_TRUE : SDL_FALSE);
    }
}

void SdlWindow::HostSetStyle(WindowHandle window, std::uint32_t style) {
    if (SDL_Window* sdlWindow = SdlWindowOf(window)) {
        // Just the popup bit is applied here; HostCreate reads the thick frame bit when it makes
        // the window.
        SDL_SetWindowBordered(sdlWindow, (style & kWsPopup) != 0 ? SDL_FALSE : SDL_TRUE);
    }
}

void SdlWindow::HostPump(bool wait) {
    // Before the wait, so that a signal that has already arrived is posted without first waiting
    // for an event.
    PostSignalledQuit();
    SDL_Event event;
    if (wait && !HasQueuedMessages()) {
        // Waits for one slice at most, because a signal does not put an event in SDL's queue. The
        // call at the end then picks up a signal that came during the wait.
        if (SDL_WaitEventTimeout(&event, static_cast<int>(kWaitSliceMilliseconds)) == 1) {
            NotifySdlEventObservers(event);
            Translate(event);
        }
    }
    while (SDL_PollEvent(&event) == 1) {
        NotifySdlEventObservers(event);
        Translate(event);
    }
    PostSignalledQuit();
}

void SdlWindow::HostMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                               std::uint32_t type) {
    if (!hasVideo_ || IsInvisibleDriver()) {
        // Nobody could press OK on a box that is not visible, so waiting for it would hang the
        // game.
        return;
    }
    // A quit signal ends the box as it ends the game; it stays counted for the loop.
    const auto signalled = [] { return g_quitSignals.load(std::memory_order_relaxed) > 0; };
    // False means nothing was shown, so SDL's own box below cannot become a second one. That box
    // knows nothing of the signal count and stays until the user closes it.
    if (ShowGlyphMessageBox(text, caption, Current().glyphs, SdlWindowOf(owner), signalled)) {
        return;
    }
    const Uint32 flags =
        (type & kMbIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, SjisToUtf8(caption).c_str(), SjisToUtf8(text).c_str(),
                             SdlWindowOf(owner));
}

void SdlWindow::HostShowCursor(bool visible) {
    if (hasVideo_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void SdlWindow::HostScreenSize(int& width, int& height) {
    SDL_DisplayMode mode;
    if (hasVideo_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        // A size of 0 by 0 tells the caller that there is no desktop to measure.
        width = 0;
        height = 0;
    }
}

void SdlWindow::Translate(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        const WindowHandle window = HandleOfId(event.window.windowID);
        // Covers windows that are not in the map, for example events left over from a message box
        // that has since closed.
        if (window == kNoWindow) {
            return;
        }
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                // Closing is posted as a request; the SDL window is not destroyed here.
                PostMessage(window, kWmSysCommand, kScClose, 0);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                PostMessage(window, kWmSize, kSizeMinimized, 0);
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: {
                Rect client;
                GetClientRect(window, client);
                const WParam kind = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? kSizeMaximized
                                                                                    : kSizeRestored;
                PostMessage(window, kWmSize, kind, SizeParam(client.Width(), client.Height()));
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                PostMessage(window, kWmActivateApp, 1, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                PostMessage(window, kWmActivateApp, 0, 0);
                break;
            case SDL_WINDOWEVENT_MOVED:
                NoteClientMoved(window, event.window.data1, event.window.data2);
                break;
            default:
                break;
        }
    } else if (event.type == SDL_KEYDOWN) {
        const std::uint32_t virtualKey = VirtualKeyOf(event.key.keysym.sym);
        if (virtualKey == 0) {
            return;
        }
        WindowHandle window = HandleOfId(event.key.windowID);
        if (window == kNoWindow) {
            // A key press that names no known window goes to the first live one instead of being
            // lost.
            window = FirstLiveWindow();
        }
        if (window == kNoWindow) {
            return;
        }
        LParam flags = 1;  // repeat count
        if (event.key.repeat != 0) {
            // Bit 30 marks a key that was already down, so an auto-repeated press carries
            // 0x40000001 and a fresh one 1.
            flags |= LParam{1} << 30;
        }
        if ((event.key.keysym.mod & KMOD_ALT) != 0) {
            PostMessage(window, kWmSysKeyDown, virtualKey, flags | kKeyAltDown);
        } else {
            PostMessage(window, kWmKeyDown, virtualKey, flags);
        }
    }
}

WindowHandle SdlWindow::HandleOfId(Uint32 windowId) const {
    // Goes through all windows, as the map is keyed by handle and not by SDL's id.
    for (const auto& entry : sdlWindows_) {
        if (SDL_GetWindowID(entry.second) == windowId) {
            return entry.first;
        }
    }
    return kNoWindow;
}

void SdlWindow::PostSignalledQuit() {
    const WindowHandle window = FirstLiveWindow();
    if (window == kNoWindow) {
        return;  // kept until there is a window to ask
    }
    // Reads and clears in one step, so a signal arriving in between is not lost. Several signals
    // since the last call give a single request.
    if (g_quitSignals.exchange(0) > 0) {
        PostMessage(window, kWmQuitRequest, 0, 0);
    }
}

}  // namespace platform::sdl
