// The game's key listener: it claims no key, so every key press goes on to the default
// window handling (Alt+F4 closes the window).
#pragma once

#include "app/MessageListener.h"

class GameKeyListener : public KeyListener {};
