// The game's one window: creates it, runs its window procedure, and hands every message to its
// listeners in the order they were added (the same listener may stand more than once).
#pragma once

#include <cstdint>
#include <list>
#include <string_view>

#include "app/CriticalSection.h"
#include "app/MessageListener.h"
#include "platform/ModuleHandle.h"
#include "platform/WindowHandle.h"
#include "platform/WindowMessages.h"

class MainWindow : public MessageListener {
public:
    // The framed style: an overlapped window with a caption and a dialog frame, and no system
    // menu, minimise or maximise box or sizing border.
    static constexpr std::uint32_t kFramedStyle = 1;

    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // The window's own reaction: hides itself on kWmDestroy, follows kWmSize, forgets its
    // handle on kWmNcDestroy. Always 0.
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                      platform::LParam lParam) override;

    // Registers the class and creates, shows and centres the window with that client size.
    // Without a window facility, or when the class or the window cannot be made, the object
    // stays without a window (Handle() is kNoWindow).
    virtual void Create(platform::ModuleHandle instance, std::string_view className,
                        int clientWidth, int clientHeight, bool framed,
                        platform::WindowHandle parent);
    virtual void Close();
    // Offers the message to each listener in list order (a snapshot: listeners may change the
    // list meanwhile); the first nonzero result is returned, else the default window handling.
    virtual platform::LResult Dispatch(platform::WindowHandle window, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam);

    void AddListener(MessageListener* listener);
    void RemoveListener(MessageListener* listener);
    void ClearListeners();

    platform::WindowHandle Handle() const { return handle_; }
    bool IsRestored() const { return restored_; }

    // The procedure of the window class: dispatches through the MainWindow the window carries.
    static platform::LResult WindowProc(platform::WindowHandle window, std::uint32_t message,
                                        platform::WParam wParam, platform::LParam lParam);

private:
    platform::WindowHandle handle_ = platform::kNoWindow;
    bool restored_ = true;
    CriticalSection listenerLock_;  // re-entrant: dispatch runs nested on the main thread
    std::list<MessageListener*> listeners_;
};
