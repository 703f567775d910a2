// Windows and their messages, the message box, the cursor and the screen metrics: the part of
// the window system the engine uses, with the default handling it relies on. The queue, the
// window table and the default window procedure live here, shared by every backend; a backend
// gives the host side (a real window, host events turned into posted messages, the box shown).
//
// Default handling: kWmSysCommand with kScClose sends kWmClose; kWmClose destroys the window,
// which sends kWmDestroy and then kWmNcDestroy on the calling thread before the window dies;
// Alt+F4 sends the close command. Messages still queued for a dead window are dropped. A quit
// request becomes kWmQuit only once every posted message has been taken.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/ModuleHandle.h"
#include "platform/WindowConstants.h"
#include "platform/WindowHandle.h"
#include "platform/WindowMessages.h"

namespace platform {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window() = default;

    // Window classes, keyed by module and name; false when the name is taken or empty.
    bool RegisterClass(ModuleHandle module, std::string_view className, WindowProcedure procedure);

    // A hidden top-level window of a registered class with the given outer rectangle in screen
    // pixels; kNoWindow when the class is unknown or the host cannot make the window. The title
    // is Shift-JIS.
    WindowHandle CreateWindow(ModuleHandle module, std::string_view className,
                              std::string_view title, std::uint32_t style, int x, int y, int width,
                              int height, WindowHandle parent);
    bool DestroyWindow(WindowHandle window);
    bool IsWindow(WindowHandle window) const;

    // kSwHide hides, every other command shows; true when the window was visible before.
    bool ShowWindow(WindowHandle window, int command);
    bool IsVisible(WindowHandle window) const;

    // The pointer a window carries for its procedure; the previous value is returned.
    void* SetUserData(WindowHandle window, void* data);
    void* GetUserData(WindowHandle window) const;

    // The style; setting it returns the previous one (0 for a dead window).
    std::uint32_t SetStyle(WindowHandle window, std::uint32_t style);
    std::uint32_t GetStyle(WindowHandle window) const;

    // Placement with the kSwp flags; insertAfter kHwndTopmost or kHwndNoTopmost changes the
    // topmost state, other values leave it. A new style changes the frame only with
    // kSwpFrameChanged.
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                      int height, std::uint32_t flags);
    bool IsTopmost(WindowHandle window) const;
    // Outer rectangle in screen pixels, and the client area (origin 0, 0).
    bool GetWindowRect(WindowHandle window, Rect& rect) const;
    bool GetClientRect(WindowHandle window, Rect& rect) const;

    // Messages are posted and taken on the main thread. False for a window that is not alive;
    // kNoWindow posts a message that the loop takes but that reaches no window.
    bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
    void PostQuitMessage(int exitCode);
    // Takes the next message (the host's events first become messages); false when none.
    bool PeekMessage(Message& message);
    // Returns once a message can be taken; a backend may also return after a while without one.
    void WaitMessage();
    LResult DispatchMessage(const Message& message);
    // Calls the window's procedure at once, on the calling thread; 0 for a dead window.
    LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
    LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

    // Also printed to standard error as UTF-8, the caption on one line and the text below it.
    // Text and caption are Shift-JIS. Returns kIdOk.
    int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                   std::uint32_t type);

    // The system's cursor display counter: the cursor shows while it is 0 or more.
    int ShowCursor(bool show);

    int GetSystemMetrics(int index);

    // The frame of a window of that style: what its outer rectangle adds to the client area.
    Rect FrameOf(std::uint32_t style);

protected:
    struct Geometry {
        Rect outer;
        Rect client;  // in screen pixels
        Rect frame;   // from the style, taken again only on kSwpFrameChanged
    };

    // The host side. Titles and texts are Shift-JIS; backends convert what the host shows.
    virtual bool HostCreate(WindowHandle window, std::string_view title, const Rect& client,
                            std::uint32_t style) = 0;
    virtual void HostDestroy(WindowHandle window) = 0;
    virtual void HostShow(WindowHandle window, bool visible) = 0;
    virtual void HostPlace(WindowHandle window, const Rect& client, bool topmost) = 0;
    virtual void HostSetStyle(WindowHandle window, std::uint32_t style) = 0;
    // Turns the host's pending events into posted messages; with wait, first waits for one
    // (a backend may give up after a while).
    virtual void HostPump(bool wait) = 0;
    virtual void HostMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                                std::uint32_t type) = 0;
    virtual void HostShowCursor(bool visible) = 0;
    virtual void HostScreenSize(int& width, int& height) = 0;
    // Every message handed to a window procedure, in order (backends may trace them).
    virtual void OnDeliver(const Message&) {}

    // For backends: the oldest live window, or kNoWindow; and the host's own moves of a window.
    WindowHandle FirstLiveWindow() const;
    void NoteClientMoved(WindowHandle window, int x, int y);
    bool HasQueuedMessages() const;

private:
    struct WindowRecord {
        WindowProcedure procedure = nullptr;
        void* userData = nullptr;
        std::uint32_t style = 0;
        Geometry geometry;
        bool visible = false;
        bool topmost = false;
        bool destroying = false;  // between kWmDestroy and the end of kWmNcDestroy
    };

    LResult Deliver(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
    WindowRecord* Find(WindowHandle window);
    const WindowRecord* Find(WindowHandle window) const;
    static Rect Inside(const Rect& outer, const Rect& frame);

    std::map<std::pair<ModuleHandle, std::string>, WindowProcedure> classes_;
    std::map<WindowHandle, WindowRecord> windows_;  // live windows only
    WindowHandle nextHandle_ = 0x10000;
    int cursorCounter_ = 0;

    std::deque<Message> queue_;
    bool quitRequested_ = false;
    int quitCode_ = 0;
};

}  // namespace platform
