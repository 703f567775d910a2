/*
 * Builds save file names and paths, so save number 7 becomes "save_007.sav".
 */
#include "save/SaveFileName.h"

#include "app/NumberFormat.h"
#include "app/Paths.h"

std::string SaveFileName(int number) {
    return "save_" + FormatNumberPadded(number, 3) + ".sav";
}

std::string SaveFilePath(int number) {
    // Plain concatenation, which relies on the directory ending in a separator.
    return ProgramDirectory() + SaveFileName(number);
}

std::string InProgramFolder(const char* name) {
    return CombinePath(ProgramDirectory(), name != nullptr ? name : "");
}
