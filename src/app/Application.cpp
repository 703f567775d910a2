/*
 * Drives the program from the instance guard to the close. Run takes the guard, calls Init and
 * then loops: a waiting message is dispatched first, and an empty queue allows a display-mode
 * change, a paced frame or a blocking wait. Quitting takes two steps, since RequestQuit clears the
 * running flag and posts a close command, and the close message then releases the devices, shows a
 * pending fatal error and posts the quit message that ends the loop. The free functions at the end
 * reach the current application through one global pointer and do nothing, or return an empty
 * value, when it is null.
 */
#include "app/Application.h"

#include "app/ApplicationInfo.h"
#include "app/ComInitializer.h"
#include "app/FatalError.h"
#include "app/TextResources.h"
#include "gfx/Device.h"
#include "input/DirectInputModule.h"
#include "input/InputState.h"
#include "platform/Clock.h"
#include "platform/InstanceGuard.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "sound/DirectSoundModule.h"

namespace {

// Set by the constructor and cleared by the destructor; not owned.
Application* g_application = nullptr;

platform::Window* Windows() {
    return platform::Current().window;
}

}  // namespace

Application::Application() {
    ClearFatalError();
    g_application = this;
}

Application::~Application() {
    ReleaseInstanceMutex();
    // With a second application constructed meanwhile, the pointer already names that one and must
    // stay.
    if (g_application == this) {
        g_application = nullptr;
    }
}

int Application::HandleMessage(platform::WindowHandle, std::uint32_t message,
                               platform::WParam wParam, platform::LParam) {
    switch (message) {
        case platform::kWmClose:
            // The quit message comes last: Run returns on it, so the devices and the error box
            // must be finished by then.
            RunCloseSequence(window_.Handle());
            Windows()->PostQuitMessage(0);
            break;
        case platform::kWmActivateApp:
            if (wParam != 0) {
                // A callback may register another; that one runs from the next activation.
                const std::vector<ActivateCallback> callbacks = activateCallbacks_;
                // Walks the copy, because a push_back from inside a callback could reallocate the
                // member vector and invalidate the iterators.
                for (ActivateCallback callback : callbacks) {
                    callback();
                }
            }
            break;
        case platform::kWmQuitRequest:
            // Once quitting has begun, further quit requests post no second close command.
            if (running_) {
                RequestQuit();
            }
            break;
        default:
            break;
    }
    return 0;
}

void Application::Init() {
    if (platform::Clock* clock = platform::Current().clock) {
        clock->BeginPeriod(1);
    }
    // Goes through the global pointer, so the constructor must have run. A second Init would list
    // this object twice and run the close sequence twice.
    AddWindowListener(this);
    running_ = true;
}

int Application::Run() {
    if (CreateInstanceMutex() == 0) {
        // Nothing needs undoing here, because Init has not yet raised the timer period or added
        // the listener.
        return 0;
    }
    Init();
    // A display-mode change asked for during start-up is not carried out.
    displayModeRequest_ = kNoDisplayModeRequest;
    platform::Window* windows = Windows();
    if (windows == nullptr || window_.Handle() == platform::kNoWindow) {
        // No window will ever bring the close: report and end here.
        if (!IsFatalErrorPending()) {
            // Raised only when nothing is pending, since a later call would overwrite the earlier,
            // more specific text.
            RaiseFatalError(kWindowCreationFailedText, 0);
        }
        RunCloseSequence(platform::kNoWindow);
        return 1;
    }
    for (;;) {
        if (windows->PeekMessage(lastMessage_)) {
            if (lastMessage_.message == platform::kWmQuit) {
                return 1;
            }
            windows->DispatchMessage(lastMessage_);
        } else if (IsApplicationActive() != 1) {
            // Quitting: poll again until the close arrives.
        } else if (displayModeRequest_ != kNoDisplayModeRequest) {
            // Runs between frames, never inside one, and takes a pass of its own before the next
            // frame.
            CarryOutDisplayModeRequest();
        } else if (window_.IsRestored()) {
            Frame();
            frameTimer_.Wait();
        } else {
            // While the window is not restored no frame is drawn, so the loop blocks for a message
            // instead of spinning.
            windows->WaitMessage();
        }
    }
}

void Application::Exit() {
    if (platform::Clock* clock = platform::Current().clock) {
        clock->EndPeriod(1);
    }
    ReleaseInstanceMutex();
}

void Application::RequestQuit() {
    running_ = false;
    platform::Window* windows = Windows();
    if (windows != nullptr && window_.Handle() != platform::kNoWindow) {
        // Posted, not sent: the current frame or callback finishes before the loop meets the
        // command.
        windows->PostMessage(window_.Handle(), platform::kWmSysCommand, platform::kScClose, 0);
    }
}

// Undoes InitDevices in exact reverse order. It also runs when start-up failed part-way or never
// began, so each release must accept a device that was not started.
void Application::ReleaseDevices() {
    // 1. COM first.
    GlobalComInitializer().Uninit();
    // 2. to 4. DirectInput, DirectSound with every sound buffer, Direct3D with every texture,
    // buffer and shader.
    ReleaseDirectInput();
    ReleaseDirectSound();
    ReleaseDevice();
}

// The main window must exist first, as all three modules take its handle. A failure leaves the
// earlier devices running for the close sequence to release. StartDevice fails with a negative
// value, the other two with 0.
int Application::InitDevices(std::uint8_t mode, int width, int height,
                             std::uint32_t backBufferFormat, std::uint32_t depthFormat) {
    // Each failure raises the fatal error with its module's text and code 0.
    if (StartDevice(GetMainWindowHandle(), mode, width, height,
                    static_cast<platform::D3DFORMAT>(backBufferFormat),
                    static_cast<platform::D3DFORMAT>(depthFormat)) < 0) {
        RaiseFatalError(GetDeviceErrorText(), 0);
        return 0;
    }
    if (InitDirectSound(GetMainWindowHandle()) == 0) {
        RaiseFatalError(GetSoundErrorText(), 0);
        return 0;
    }
    if (InitDirectInput(GetInstanceHandle(), GetMainWindowHandle()) == 0) {
        RaiseFatalError(GetInputErrorText(), 0);
        return 0;
    }
    // Its result is not looked at.
    GlobalComInitializer().Init();
    return 1;
}

void Application::AddActivateCallback(ActivateCallback callback) {
    activateCallbacks_.push_back(callback);
}

int Application::CreateInstanceMutex() {
    platform::InstanceGuard* guard = platform::Current().instance;
    if (guard == nullptr) {
        return 1;
    }
    bool alreadyHeld = false;
    // The handle is kept even when another instance holds the name, so the destructor still
    // releases it.
    instanceGuard_ = guard->Acquire(GetMutexName(), alreadyHeld);
    return alreadyHeld ? 0 : 1;
}

void Application::ReleaseInstanceMutex() {
    platform::InstanceGuard* guard = platform::Current().instance;
    if (instanceGuard_ != 0 && guard != nullptr) {
        guard->Release(instanceGuard_);
    }
    // Zero means nothing is held, which lets both Exit and the destructor call this.
    instanceGuard_ = 0;
}

void Application::ShowCursorOnce(int show) {
    platform::Window* windows = Windows();
    const bool wanted = show == 1;
    // The system cursor is a counter, so two hides would need two shows. From the shown state,
    // show = 0 twice calls the system once; the second call returns here.
    if (windows == nullptr || wanted == cursorShown_) {
        return;
    }
    windows->ShowCursor(wanted);
    cursorShown_ = wanted;
}

void Application::RunCloseSequence(platform::WindowHandle owner) {
    ReleaseDevices();
    if (IsFatalErrorPending()) {
        if (platform::Window* windows = Windows()) {
            windows->MessageBox(owner, FatalErrorBoxText(), kFatalErrorCaption,
                                platform::kMbIconError);
        }
    }
    Exit();
}

void Application::CarryOutDisplayModeRequest() {
    const platform::HRESULT result = ChangeDisplayMode(displayModeRequest_);
    // Cleared on failure too, otherwise the loop would retry the same change on every pass.
    displayModeRequest_ = kNoDisplayModeRequest;
    if (result != 0) {
        // The device stayed in its old mode; the screen-mode toggle must ask for the other one.
        SetInputWindowed(IsFullScreen() ? 0 : 1);
    }
    // Elsewhere BeginFrame resets the device until it can draw again; a 24-bit desktop never can.
    if (result < 0 && GetAdapterFormat() == platform::D3DFMT_R8G8B8) {
        RaiseFatalError(LoadText(8), 0);
    }
}

Application* GetApplication() {
    return g_application;
}

MainWindow* GetMainWindow() {
    return g_application != nullptr ? &g_application->GetWindow() : nullptr;
}

platform::WindowHandle GetMainWindowHandle() {
    return g_application != nullptr ? g_application->GetWindow().Handle() : platform::kNoWindow;
}

platform::Message GetLastMessage() {
    return g_application != nullptr ? g_application->LastMessage() : platform::Message{};
}

int IsApplicationActive() {
    // The bool converts to exactly 0 or 1, which the loop's comparison with 1 relies on.
    return g_application != nullptr && g_application->IsRunning();
}

void RequestQuit() {
    if (g_application != nullptr) {
        g_application->RequestQuit();
    }
}

void SetDeviceResetMode(std::uint8_t mode) {
    if (g_application != nullptr) {
        // Only stores the mode; the loop carries it out later, and a newer request replaces one
        // still waiting.
        g_application->SetDisplayModeRequest(mode);
    }
}

void ShowCursorOnce(int show) {
    if (g_application != nullptr) {
        g_application->ShowCursorOnce(show);
    }
}

void AddWindowListener(MessageListener* listener) {
    if (g_application != nullptr) {
        // The window's list holds the bare pointer, so the listener must outlive its registration.
        g_application->GetWindow().AddListener(listener);
    }
}
