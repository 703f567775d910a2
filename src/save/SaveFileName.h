// Save files: "save_" + the number in exactly three digits (the low three, a "-" before a
// negative number) + ".sav", in the program folder.
#pragma once

#include <string>

std::string SaveFileName(int number);
// The program folder followed by SaveFileName.
std::string SaveFilePath(int number);
