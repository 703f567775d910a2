// The game's application: the start-up hook, the per-frame hook and the shutdown hook that
// call every subsystem in a fixed order, and the process's application entry.
#pragma once

#include "app/Application.h"
#include "app/game/GameKeyListener.h"
#include "platform/ModuleHandle.h"

class GameApplication : public Application {
public:
    GameApplication();

    void Init() override;
    void Exit() override;
    void Frame() override;

private:
    GameKeyListener keyListener_;
    int mainCamera_ = -1;
};

// The application entry: names the window class and the instance guard after the game's title,
// runs the game and gives the process's exit code (nonzero after a fatal error).
int WinMain(platform::ModuleHandle instance);
