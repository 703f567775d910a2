/*
 * Feeds keys, mouse input and window focus from SDL events into the base class, and answers cursor
 * and controller queries from SDL's current state. The events come through an observer that is
 * registered from construction to destruction. Controllers are not event driven: ListControllers
 * opens them and keeps their handles in a map, and ReadController looks only in that map, so a
 * controller must be listed before it can be read. Cursor positions pass through the letterbox in
 * both directions, computed afresh from the window's shown size.
 */
#include "platform/input/sdl/SdlInputSource.h"

#include <algorithm>

#include "platform/input/Letterbox.h"
#include "platform/input/sdl/SdlScanCodes.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlShownSize.h"

namespace platform::sdl {
namespace {

// The game's button numbers: 0 left, 1 right, 2 middle, 3 the fourth; -1 for others.
int ButtonFromSdl(std::uint8_t button) {
    // SDL counts left, middle, right as 1, 2, 3, so subtracting one would swap the right and
    // middle buttons.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        default:
            return -1;
    }
}

// The direction pad as a hat: hundredths of degrees clockwise from up.
std::uint32_t PovFromPad(bool up, bool right, bool down, bool left) {
    // Opposite directions held together cancel: left, right and up give dx 0 and dy -1, which
    // reads as plain up.
    const int dx = (right ? 1 : 0) - (left ? 1 : 0);
    const int dy = (down ? 1 : 0) - (up ? 1 : 0);
    static constexpr std::uint32_t kAngles[3][3] = {
        {31500, 0, 4500},            // up-left, up, up-right
        {27000, kPovCentred, 9000},  // left, centre, right
        {22500, 18000, 13500},       // down-left, down, down-right
    };
    // Both differences lie in -1..1, so adding one makes them indices: right with down is row 2,
    // column 2, or 13500.
    return kAngles[dy + 1][dx + 1];
}

// Where a client position lies in the window, and back: as the presenter shows the frame,
// letterboxed in the size the window really has.
void WindowToClient(SDL_Window* window, int wx, int wy, int& x, int& y) {
    int w = 0;
    int h = 0;
    ShownWindowSize(window, w, h);
    // The added half takes the middle of the window pixel. In a 1280 x 960 window, pixel 1279
    // becomes 1279.5 and lands in client pixel 639.
    OutputToClient(LetterboxFor(w, h), wx + 0.5, wy + 0.5, x, y);
}

void ClientToWindow(SDL_Window* window, int x, int y, int& wx, int& wy) {
    int w = 0;
    int h = 0;
    double ox = 0;
    double oy = 0;
    ShownWindowSize(window, w, h);
    ClientToOutput(LetterboxFor(w, h), x, y, ox, oy);
    // Dropping the fraction gives the window pixel that holds the centre of the client pixel. At
    // 1280 x 960, client pixel 10 has its centre at 21.0, and window pixel 21 maps back to 10.
    wx = static_cast<int>(ox);
    wy = static_cast<int>(oy);
}

}  // namespace

SdlInputSource::SdlInputSource() {
    // The callback holds this object's address, so the registration must not outlive the object.
    observer_ = AddSdlEventObserver([this](const SDL_Event& event) { OnEvent(event); });
}

// The observer goes first, so no event reaches an object half taken down. The controllers are
// closed while their subsystem still runs, and the subsystem is quit only if it was started here,
// since SDL counts starts and quits.
SdlInputSource::~SdlInputSource() {
    RemoveSdlEventObserver(observer_);
    CloseControllers();
    if (controllersStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlInputSource::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A key without a scan code gives 0 and is dropped. The repeated key-downs SDL sends
            // for a held key are fed like the first.
            if (const std::uint8_t code = ScanCodeFromSdl(event.key.keysym.scancode)) {
                FeedKey(code, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            FeedButton(ButtonFromSdl(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            FeedMotion(event.motion.xrel, event.motion.yrel);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reverses the sign when it marks the wheel as flipped. Turning it back makes a
            // flipped -1 one notch forward, fed as +kWheelDelta.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            FeedWheel(notches * kWheelDelta);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                FeedFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                FeedFocus(false);
            }
            break;
        default:
            break;
    }
}

bool SdlInputSource::GetCursorPos(WindowHandle window, int& x, int& y) {
    SDL_Window* sdlWindow = SdlWindowOf(window);
    if (!sdlWindow) {
        return false;
    }
    int wx = 0;
    int wy = 0;
    // SDL_GetMouseState is relative to the window that has the mouse, so its answer fits only when
    // that is this window.
    if (SDL_GetMouseFocus() == sdlWindow) {
        SDL_GetMouseState(&wx, &wy);
    } else {
        // Outside the window: the desktop position relative to the client area.
        int left = 0;
        int top = 0;
        SDL_GetGlobalMouseState(&wx, &wy);
        SDL_GetWindowPosition(sdlWindow, &left, &top);
        // The result may be negative: a client area starting at 100 with the cursor at 90 gives
        // -10, which maps outside the client range.
        wx -= left;
        wy -= top;
    }
    WindowToClient(sdlWindow, wx, wy, x, y);
    return true;
}

bool SdlInputSource::SetCursorPos(WindowHandle window, int x, int y) {
    SDL_Window* sdlWindow = SdlWindowOf(window);
    if (!sdlWindow) {
        return false;
    }
    int wx = 0;
    int wy = 0;
    ClientToWindow(sdlWindow, x, y, wx, wy);
    SDL_WarpMouseInWindow(sdlWindow, wx, wy);
    return true;
}

std::vector<int> SdlInputSource::ListControllers() {
    // The subsystem starts at the first listing. A failed start leaves the flag false, so that
    // call lists nothing and the next one tries again.
    if (!controllersStarted_) {
        controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllersStarted_) {
            return {};
        }
    }
    std::vector<int> instances;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) {
            continue;
        }
        // Device indices shift as controllers come and go, while the instance id stays the same
        // for as long as one is connected, so the id is the key.
        const int instance = SDL_JoystickGetDeviceInstanceID(index);
        // One already open is not opened again: SDL counts opens, and the single close per map
        // entry would no longer free it.
        if (!controllers_.count(instance)) {
            SDL_GameController* controller = SDL_GameControllerOpen(index);
            if (!controller) {
                continue;
            }
            controllers_[instance] = controller;
        }
        instances.push_back(instance);
    }
    // Controllers unplugged since the last listing are closed.
    for (auto it = controllers_.begin(); it != controllers_.end();) {
        if (std::find(instances.begin(), instances.end(), it->first) == instances.end()) {
            SDL_GameControllerClose(it->second);
            it = controllers_.erase(it);
        } else {
            ++it;
        }
    }
    return instances;
}

// False means that the instance is not in the map. One that is there but unplugged gives true,
// with attached false and the other fields at their defaults.
bool SdlInputSource::ReadController(int instance, ControllerReading& reading) {
    const auto it = controllers_.find(instance);
    if (it == controllers_.end()) {
        return false;
    }
    SDL_GameController* pad = it->second;
    reading = ControllerReading{};
    reading.attached = SDL_GameControllerGetAttached(pad) == SDL_TRUE;
    if (!reading.attached) {
        return true;
    }
    const auto axis = [pad](SDL_GameControllerAxis a) {
        return static_cast<std::int32_t>(SDL_GameControllerGetAxis(pad, a));
    };
    const auto button = [pad](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    // x, y, z, rx, ry: the left stick, both triggers on one axis, the right stick.
    reading.axes[0] = axis(SDL_CONTROLLER_AXIS_LEFTX);
    reading.axes[1] = axis(SDL_CONTROLLER_AXIS_LEFTY);
    // Each trigger runs from 0 to 32767, so the left one alone pushes the axis up, the right one
    // alone pushes it down, and both fully pressed cancel to 0.
    reading.axes[2] =
        std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) - axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                   -32768, 32767);
    reading.axes[3] = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    reading.axes[4] = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    reading.povs[0] = PovFromPad(
        button(SDL_CONTROLLER_BUTTON_DPAD_UP), button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // The place in this table is the button number reported: A is 0, Guide is 10. Reordering it
    // would renumber the buttons. The direction pad is absent because it is reported as a hat.
    static constexpr SDL_GameControllerButton kButtons[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_GUIDE,
    };
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        reading.buttons[i] = button(kButtons[i]);
    }
    return true;
}

void SdlInputSource::CloseControllers() {
    for (const auto& [instance, controller] : controllers_) {
        SDL_GameControllerClose(controller);
    }
    controllers_.clear();
}

}  // namespace platform::sdl
