// The input object: start-up and shutdown, the per-frame poll of the controllers and the
// listed devices, reactivation, and the text of a failed start.
#pragma once

#include "platform/ModuleHandle.h"
#include "platform/WindowHandle.h"
#include "platform/input/InputSource.h"

// 1 on success; 0 when the input object cannot be created, with the error text set. Creates
// the keyboard and the attached game controllers (two at most) for the window, and registers
// OnActivateInput with the application.
int InitDirectInput(platform::ModuleHandle instance, platform::WindowHandle window);
// Releases the listed devices, the controllers and the input object.
void ReleaseDirectInput();
// Empty unless the start failed.
const char* GetInputErrorText();
// The input object, null before the start and after the release.
platform::DirectInput* GetDirectInputObject();

// The controllers, then every listed device in creation order.
void PollInput();
// The application became active again: every device is acquired afresh.
void OnActivateInput();
