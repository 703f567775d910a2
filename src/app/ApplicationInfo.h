// The process-wide names of the application: the module, the window class (also the window
// title) and the single-instance guard. The entry point sets all of them before anything runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/ModuleHandle.h"

// Stores the three values and deletes the old log file; returns 1.
int SetApplicationInfo(platform::ModuleHandle instance, std::string_view className,
                       std::string_view mutexName);

platform::ModuleHandle GetInstanceHandle();
// The window class name, "QuilmarDirectX8API" until set.
const std::string& GetApplicationName();
// The single-instance guard's name, "QuilmarDirectX8APIMutex" until set.
const std::string& GetMutexName();
