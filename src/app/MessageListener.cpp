/*
 * Narrows the message stream to key presses; other messages return 0, so later listeners still get
 * them.
 */
#include "app/MessageListener.h"

int KeyListener::HandleMessage(platform::WindowHandle, std::uint32_t message,
                               platform::WParam wParam, platform::LParam) {
    return message == platform::kWmKeyDown ? OnKeyDown(wParam) : 0;
}

int KeyListener::OnKeyDown(platform::WParam) {
    return 0;
}
