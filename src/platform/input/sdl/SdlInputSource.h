// The input source of the game: fed from the SDL events that the window backend pumps
// (keys, mouse buttons, movement and wheel, window focus), with up to every attached SDL game
// controller and the system cursor of the SDL window.
#pragma once

#include <SDL.h>

#include <map>

#include "platform/input/FeedInputSource.h"

namespace platform::sdl {

class SdlInputSource final : public FeedInputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;

    bool GetCursorPos(WindowHandle window, int& x, int& y) override;
    bool SetCursorPos(WindowHandle window, int x, int y) override;

protected:
    std::vector<int> ListControllers() override;
    bool ReadController(int instance, ControllerReading& reading) override;

private:
    void OnEvent(const SDL_Event& event);
    void CloseControllers();

    int observer_ = 0;
    bool controllersStarted_ = false;
    std::map<int, SDL_GameController*> controllers_;  // by SDL joystick instance id
};

}  // namespace platform::sdl
