// Receivers of window messages. The main window offers each message to its listeners in list
// order until one claims it.
#pragma once

#include <cstdint>

#include "platform/WindowHandle.h"
#include "platform/WindowMessages.h"

class MessageListener {
public:
    virtual ~MessageListener() = default;

    // Nonzero claims the message and is the window procedure's result; 0 passes it on.
    virtual int HandleMessage(platform::WindowHandle window, std::uint32_t message,
                              platform::WParam wParam, platform::LParam lParam) = 0;
};

// A listener for key presses: kWmKeyDown goes to OnKeyDown with the virtual-key code.
class KeyListener : public MessageListener {
public:
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WParam wParam,
                      platform::LParam lParam) override;

    // Nonzero claims the key; the base claims nothing.
    virtual int OnKeyDown(platform::WParam virtualKey);
};
