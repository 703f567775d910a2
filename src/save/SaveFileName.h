// Where the save files live: the program folder. A numbered save is "save_" + the number in
// exactly three digits (the low three, a "-" before a negative number) + ".sav".
#pragma once

#include <string>

std::string SaveFileName(int number);
// The program folder followed by SaveFileName.
std::string SaveFilePath(int number);

// A name joined onto the program folder; a null name gives the folder itself.
std::string InProgramFolder(const char* name);
