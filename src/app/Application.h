// The application object: the single-instance guard, the message loop with the frame pacer,
// the quit request, the deferred display-mode change and the close sequence (devices released,
// the pending fatal error shown, the shutdown hook, the quit message).
#pragma once

#include <cstdint>
#include <vector>

#include "app/FrameTimer.h"
#include "app/MainWindow.h"
#include "app/MessageListener.h"
#include "platform/WindowHandle.h"
#include "platform/WindowMessages.h"
#include "shift_jis_texts.h"

class Application : public MessageListener {
public:
    // The display-mode request that asks for nothing.
    static constexpr std::uint8_t kNoDisplayModeRequest = 255;

    using ActivateCallback = void (*)();

    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    // The first window listener: kWmClose runs the close sequence, kWmActivateApp (becoming
    // active) runs the activate callbacks, kWmQuitRequest while running asks to quit. Always 0.
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                      platform::LParam lParam) override;

    // The start-up hook; the base sets the timer period, becomes a window listener and starts
    // running.
    virtual void Init();
    // 0 at once when another instance runs; otherwise the message loop until the quit message,
    // then nonzero.
    virtual int Run();
    // The shutdown hook; the base restores the timer period and releases the instance guard.
    virtual void Exit();
    // One frame of the game.
    virtual void Frame() = 0;
    // Stops running and posts the close command to the main window.
    virtual void RequestQuit();
    virtual void ReleaseDevices();
    // 1 when every device started; on a failure the fatal error is raised and 0 returned.
    virtual int InitDevices(std::uint8_t displayMode, int width, int height,
                            std::uint32_t backBufferFormat, std::uint32_t depthStencilFormat);

    // Run in registration order each time the application becomes active.
    void AddActivateCallback(ActivateCallback callback);

    // 0 when another instance holds the guard, else 1.
    int CreateInstanceMutex();
    void ReleaseInstanceMutex();

    // Shows (1) or hides (any other value) the system cursor, moving the system's display
    // counter only when the tracked visibility changes.
    void ShowCursorOnce(int show);

    bool IsRunning() const { return running_; }
    MainWindow& GetWindow() { return window_; }
    FrameTimer& GetFrameTimer() { return frameTimer_; }
    const platform::Message& LastMessage() const { return lastMessage_; }
    std::uint8_t DisplayModeRequest() const { return displayModeRequest_; }
    void SetDisplayModeRequest(std::uint8_t mode) { displayModeRequest_ = mode; }

private:
    // What the close does before the quit message: devices released, the pending fatal error
    // shown (owned by owner), the shutdown hook.
    void RunCloseSequence(platform::WindowHandle owner);
    void CarryOutDisplayModeRequest();

    bool running_ = false;
    platform::Message lastMessage_;
    int instanceGuard_ = 0;
    MainWindow window_;
    FrameTimer frameTimer_;
    bool cursorShown_ = true;
    std::uint8_t displayModeRequest_ = kNoDisplayModeRequest;
    std::vector<ActivateCallback> activateCallbacks_;
};

// The fatal text when the main window cannot be made; the box then shows unowned and Run ends.
inline constexpr const char* kWindowCreationFailedText = sjis::kWindowCreationFailed;

// The application, null when none exists.
Application* GetApplication();
// The application's window, null when there is no application.
MainWindow* GetMainWindow();
platform::WindowHandle GetMainWindowHandle();
// The message the loop took last (cleared when there is no application).
platform::Message GetLastMessage();
// 1 when the application exists and is running, else 0.
int IsApplicationActive();

void RequestQuit();
void SetDeviceResetMode(std::uint8_t mode);
void ShowCursorOnce(int show);
void AddWindowListener(MessageListener* listener);
