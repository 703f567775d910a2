/*
 * Owns the one input object and passes polling, reacquiring and release on to the controllers and
 * the listed devices. Controllers are made from that object, so both a new start and a release let
 * go of them first. A failed start leaves no object, only the error text.
 */
#include "input/DirectInputModule.h"

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/TextResources.h"
#include "input/GameControllers.h"
#include "input/InputDevice.h"
#include "input/Keyboard.h"
#include "platform/Platform.h"

namespace {

constexpr int kInputStartFailedText = 9;

struct DirectInputModule {
    std::unique_ptr<platform::DirectInput> input;
    std::string errorText;
};

DirectInputModule& Module() {
    static DirectInputModule module;
    return module;
}

}  // namespace

int InitDirectInput(platform::ModuleHandle, platform::WindowHandle window) {
    DirectInputModule& module = Module();
    ReleaseGameControllers();
    module.input.reset();
    module.errorText.clear();

    platform::InputSource* source = platform::Current().input;
    module.input = source ? source->CreateDirectInput(platform::kDirectInputVersion) : nullptr;
    if (!module.input) {
        module.errorText = LoadText(kInputStartFailedText);
        return 0;
    }
    // Runs after module.input is set, because the keyboard fetches the object through
    // GetDirectInputObject. Its result is not checked: a start without a keyboard still returns 1.
    GetKeyboard().Create(window);
    StartGameControllers(*module.input, window);
    if (Application* application = GetApplication()) {
        application->AddActivateCallback(&OnActivateInput);
    }
    return 1;
}

void ReleaseDirectInput() {
    ReleaseInputDevices();
    ReleaseGameControllers();
    Module().input.reset();
}

// The pointer leads into the module's own string and holds only until the next InitDirectInput
// changes it.
const char* GetInputErrorText() {
    return Module().errorText.c_str();
}

platform::DirectInput* GetDirectInputObject() {
    return Module().input.get();
}

void PollInput() {
    PollGameControllers();
    PollInputDevices();
}

void OnActivateInput() {
    ReacquireGameControllers();
    ReacquireInputDevices();
}
