/*
 * Checks the translation of SDL scan codes to the one-byte codes of the keyboard state: fixed
 * pairs first, then whole runs of letters and function keys, then keys that must give 0.
 */
#include "platform/input/sdl/SdlScanCodes.h"

#include <gtest/gtest.h>

#include "platform/input/ScanCodes.h"

namespace {

using platform::sdl::ScanCodeFromSdl;

TEST(SdlScanCodes, GameKeysEscapeAndEditingKeys) {
    // The codes are written as numbers to check the table independently of the named constants.
    // Twin keys differ by the high bit: Control is 0x1D on the left and 0x9D on the right, Return
    // 0x1C and keypad Enter 0x9C.
    const std::pair<SDL_Scancode, std::uint8_t> cases[] = {
        {SDL_SCANCODE_LSHIFT, 0x2A},    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},     {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x9C},  {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},      {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_KP_0, 0x52},
    };
    for (const auto& [sdlCode, code] : cases) {
        EXPECT_EQ(ScanCodeFromSdl(sdlCode), code) << SDL_GetScancodeName(sdlCode);
    }
}

TEST(SdlScanCodes, EveryLetterAndFunctionKey) {
    // The letters in keyboard-row order of their scan codes.
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const std::uint8_t firsts[] = {platform::scan::kQ, platform::scan::kA, platform::scan::kZ};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i] != '\0'; ++i) {
            // SDL numbers letters alphabetically from A, while the expected codes run along the
            // keyboard row, so W is the code of Q plus 1.
            const SDL_Scancode sdlCode =
                static_cast<SDL_Scancode>(SDL_SCANCODE_A + (rows[row][i] - 'A'));
            EXPECT_EQ(ScanCodeFromSdl(sdlCode), firsts[row] + i) << rows[row][i];
        }
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ScanCodeFromSdl(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)),
                  platform::scan::kF1 + i);
    }
    // F11 and F12 are checked by name because their codes do not continue the run from F1 to F10.
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_F11), platform::scan::kF11);
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_F12), platform::scan::kF12);
}

TEST(SdlScanCodes, KeysWithoutACodeGiveZero) {
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_AC_BOOKMARKS), 0);
    // A value beyond SDL's own range must give 0 as well.
    EXPECT_EQ(ScanCodeFromSdl(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0);
}

}  // namespace
