/*
 * Translates SDL scancodes into the one-byte scan codes of the keyboard state. The list of pairs
 * is the part to edit; at compile time it is spread into an array indexed by SDL scancode, so a
 * lookup at run time is one bounds check and one read. Both sides name physical keys, not
 * characters, so the keyboard layout chosen by the user plays no part. The value 0 is reserved for
 * keys without a code, and the input source relies on that to skip them.
 */
#include "platform/input/sdl/SdlScanCodes.h"

#include <array>
#include <utility>

#include "platform/input/ScanCodes.h"

namespace platform::sdl {
namespace {

using Pair = std::pair<SDL_Scancode, std::uint8_t>;

// The order of the pairs does not matter to the lookup, but an SDL scancode should appear once,
// since a later pair would overwrite an earlier one. The reverse is allowed:
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both give scan::kBackslash, so the two cannot
// be told apart afterwards. The literal codes run in sequence: digit n from 1 to 9 is n + 1, so 9
// is 0x0A, and function key n from F1 to F9 is 0x3A + n, so F9 is 0x43. The digit 0 and F10 use
// named constants.
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_ESCAPE, scan::kEscape},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, scan::k0},
    {SDL_SCANCODE_MINUS, scan::kMinus},
    {SDL_SCANCODE_EQUALS, scan::kEquals},
    {SDL_SCANCODE_BACKSPACE, scan::kBackspace},
    {SDL_SCANCODE_TAB, scan::kTab},
    {SDL_SCANCODE_Q, scan::kQ},
    {SDL_SCANCODE_W, scan::kW},
    {SDL_SCANCODE_E, scan::kE},
    {SDL_SCANCODE_R, scan::kR},
    {SDL_SCANCODE_T, scan::kT},
    {SDL_SCANCODE_Y, scan::kY},
    {SDL_SCANCODE_U, scan::kU},
    {SDL_SCANCODE_I, scan::kI},
    {SDL_SCANCODE_O, scan::kO},
    {SDL_SCANCODE_P, scan::kP},
    {SDL_SCANCODE_LEFTBRACKET, scan::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, scan::kRightBracket},
    {SDL_SCANCODE_RETURN, scan::kReturn},
    {SDL_SCANCODE_LCTRL, scan::kLeftControl},
    {SDL_SCANCODE_A, scan::kA},
    {SDL_SCANCODE_S, scan::kS},
    {SDL_SCANCODE_D, scan::kD},
    {SDL_SCANCODE_F, scan::kF},
    {SDL_SCANCODE_G, scan::kG},
    {SDL_SCANCODE_H, scan::kH},
    {SDL_SCANCODE_J, scan::kJ},
    {SDL_SCANCODE_K, scan::kK},
    {SDL_SCANCODE_L, scan::kL},
    {SDL_SCANCODE_SEMICOLON, scan::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, scan::kApostrophe},
    {SDL_SCANCODE_GRAVE, scan::kGrave},
    {SDL_SCANCODE_LSHIFT, scan::kLeftShift},
    {SDL_SCANCODE_BACKSLASH, scan::kBackslash},
    {SDL_SCANCODE_NONUSHASH, scan::kBackslash},
    {SDL_SCANCODE_Z, scan::kZ},
    {SDL_SCANCODE_X, scan::kX},
    {SDL_SCANCODE_C, scan::kC},
    {SDL_SCANCODE_V, scan::kV},
    {SDL_SCANCODE_B, scan::kB},
    {SDL_SCANCODE_N, scan::kN},
    {SDL_SCANCODE_M, scan::kM},
    {SDL_SCANCODE_COMMA, scan::kComma},
    {SDL_SCANCODE_PERIOD, scan::kPeriod},
    {SDL_SCANCODE_SLASH, scan::kSlash},
    {SDL_SCANCODE_RSHIFT, scan::kRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, scan::kNumpadMultiply},
    {SDL_SCANCODE_LALT, scan::kLeftAlt},
    {SDL_SCANCODE_SPACE, scan::kSpace},
    {SDL_SCANCODE_CAPSLOCK, scan::kCapsLock},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, scan::kF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, scan::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, scan::kScrollLock},
    {SDL_SCANCODE_KP_7, scan::kNumpad7},
    {SDL_SCANCODE_KP_8, scan::kNumpad8},
    {SDL_SCANCODE_KP_9, scan::kNumpad9},
    {SDL_SCANCODE_KP_MINUS, scan::kNumpadMinus},
    {SDL_SCANCODE_KP_4, scan::kNumpad4},
    {SDL_SCANCODE_KP_5, scan::kNumpad5},
    {SDL_SCANCODE_KP_6, scan::kNumpad6},
    {SDL_SCANCODE_KP_PLUS, scan::kNumpadPlus},
    {SDL_SCANCODE_KP_1, scan::kNumpad1},
    {SDL_SCANCODE_KP_2, scan::kNumpad2},
    {SDL_SCANCODE_KP_3, scan::kNumpad3},
    {SDL_SCANCODE_KP_0, scan::kNumpad0},
    {SDL_SCANCODE_KP_PERIOD, scan::kNumpadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, scan::kIsoBackslash},
    {SDL_SCANCODE_F11, scan::kF11},
    {SDL_SCANCODE_F12, scan::kF12},
    {SDL_SCANCODE_F13, scan::kF13},
    {SDL_SCANCODE_F14, scan::kF14},
    {SDL_SCANCODE_F15, scan::kF15},
    {SDL_SCANCODE_INTERNATIONAL2, scan::kKana},
    {SDL_SCANCODE_INTERNATIONAL1, scan::kRo},
    {SDL_SCANCODE_INTERNATIONAL4, scan::kConvert},
    {SDL_SCANCODE_INTERNATIONAL5, scan::kNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, scan::kYen},
    {SDL_SCANCODE_KP_EQUALS, scan::kNumpadEquals},
    {SDL_SCANCODE_KP_ENTER, scan::kNumpadEnter},
    {SDL_SCANCODE_RCTRL, scan::kRightControl},
    {SDL_SCANCODE_MUTE, scan::kMute},
    {SDL_SCANCODE_KP_COMMA, scan::kNumpadComma},
    {SDL_SCANCODE_KP_DIVIDE, scan::kNumpadDivide},
    {SDL_SCANCODE_PRINTSCREEN, scan::kPrintScreen},
    {SDL_SCANCODE_RALT, scan::kRightAlt},
    {SDL_SCANCODE_PAUSE, scan::kPause},
    {SDL_SCANCODE_HOME, scan::kHome},
    {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp},
    {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},
    {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_DOWN, scan::kDown},
    {SDL_SCANCODE_PAGEDOWN, scan::kPageDown},
    {SDL_SCANCODE_INSERT, scan::kInsert},
    {SDL_SCANCODE_DELETE, scan::kDelete},
    {SDL_SCANCODE_LGUI, scan::kLeftWindows},
    {SDL_SCANCODE_RGUI, scan::kRightWindows},
    {SDL_SCANCODE_APPLICATION, scan::kApplication},
};

// Runs in the compiler because kTable is constexpr. A pair whose SDL scancode lay outside the
// array would therefore stop the build instead of writing out of bounds.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildTable() {
    // The braces zero the array, which is what makes a key missing from kPairs come out as 0.
    std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
    for (const auto& [sdlCode, code] : kPairs) {
        // SDL_SCANCODE_1 has the value 30, for example, so its pair stores 0x02 in table[30].
        table[sdlCode] = code;
    }
    return table;
}

constexpr auto kTable = BuildTable();

}  // namespace

// Accepts values outside the enumeration as well, and answers 0 for them just as for keys without
// a pair.
std::uint8_t ScanCodeFromSdl(SDL_Scancode code) {
    // The conversion to an unsigned type turns a negative value into a huge one, so the single
    // comparison below covers both ends of the range.
    const auto index = static_cast<std::size_t>(code);
    return index < kTable.size() ? kTable[index] : 0;
}

}  // namespace platform::sdl
