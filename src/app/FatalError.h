// The fatal error: raised once a start-up step fails (or the desktop cannot show the game),
// it asks the application to quit and is shown in the error box when the window closes.
#pragma once

#include <string>
#include <string_view>
#include "shift_jis_texts.h"

// Keeps a copy of the text (Shift-JIS) and the code, marks the error pending and asks to quit.
// A later call overwrites text and code.
void RaiseFatalError(std::string_view text, int code);

bool IsFatalErrorPending();

// The box's text: the fatal text, "\n\nError Code [", the code, "]".
std::string FatalErrorBoxText();

// Forgets the fatal error; each application starts without one.
void ClearFatalError();

// The process's exit code once a fatal error was raised.
inline constexpr int kFatalErrorExitCode = 1;

// The error box's caption.
inline constexpr const char* kFatalErrorCaption = sjis::kErrorCaption;
