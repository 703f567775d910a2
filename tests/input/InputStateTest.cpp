// The per-frame input state: game-key and button edges, the mouse position, and the key
// queries the screen objects use.
#include "input/InputState.h"

#include <gtest/gtest.h>

#include "input/DirectInputModule.h"
#include "input/GameKey.h"
#include "input/InputFixture.h"
#include "input/Mouse.h"
#include "platform/input/ScanCodes.h"

namespace input_test {
namespace {

// Each constant is one bit of the held mask, so the tables below can state several held keys by
// or-ing them.
constexpr std::uint32_t kSpace = GameKeyBit(GameKey::Space);
constexpr std::uint32_t kShift = GameKeyBit(GameKey::LeftShift);

// Every game key going down.
platform::headless::InputFrame AllGameKeysDown() {
    // All the presses go into one frame, so a single poll sees every game key down together.
    platform::headless::InputFrame all;
    for (const std::uint8_t code : kGameKeyScanCodes) {
        all.push_back({Type::KeyDown, code});
    }
    return all;
}

// One row of a key script: the events before a poll, then the whole held mask and the newly
// pressed mask expected after it.
struct KeyFrame {
    platform::headless::InputFrame events;
    std::uint32_t held;
    std::uint32_t newly;
};

TEST_F(InputFixture, GameKeyEdgesAcrossFrames) {
    Start();
    // The rows run in order on one source, so each starts from the keys the earlier ones left
    // down. In the third row Space is still down when Shift goes down: held is both bits, newly is
    // Shift alone. Moving a row changes what the later ones must expect.
    const KeyFrame frames[] = {
        {{{Type::KeyDown, platform::scan::kSpace}}, kSpace, kSpace},
        {{}, kSpace, 0},
        {{{Type::KeyDown, platform::scan::kLeftShift}}, kSpace | kShift, kShift},
        {{{Type::KeyUp, platform::scan::kSpace}}, kShift, 0},
        {{{Type::KeyUp, platform::scan::kLeftShift}, {Type::KeyDown, platform::scan::kSpace}},
         kSpace,
         kSpace},
        // Pressed and released between two polls: never seen.
        {{{Type::KeyDown, platform::scan::kReturn}, {Type::KeyUp, platform::scan::kReturn}},
         kSpace,
         0},
        // Keys that are no game key set no bit.
        {{{Type::KeyDown, platform::scan::kA}, {Type::KeyDown, platform::scan::kEscape}},
         kSpace,
         0},
        {{{Type::KeyUp, platform::scan::kSpace}}, 0, 0},
    };
    int n = 0;
    for (const KeyFrame& frame : frames) {
        Frame(frame.events);
        EXPECT_EQ(GetHeldKeys(), frame.held) << "frame " << n;
        EXPECT_EQ(GetInputState().newlyKeys, frame.newly) << "frame " << n;
        // IsKeyPressed follows the newly mask, not the held one: in the second row Space is held,
        // yet the answer is 0.
        EXPECT_EQ(IsKeyPressed(GameKey::Space), (frame.newly & kSpace) ? 1 : 0) << "frame " << n;
        ++n;
    }
}

TEST_F(InputFixture, KeyDownAtTheFirstPollIsNewlyPressed) {
    // The key goes down before the input module starts. No earlier poll has seen it held, so the
    // first poll must report it as an edge.
    source_.PressKey(platform::scan::kUp);
    Start();
    Frame();
    EXPECT_EQ(GetHeldKeys(), GameKeyBit(GameKey::Up));
    EXPECT_EQ(IsKeyPressed(GameKey::Up), 1);
}

// A script queued before the start-up: its first frame is what the first poll sees.
TEST_F(InputFixture, ScriptQueuedBeforeTheStartBeginsAtTheFirstPoll) {
    source_.QueueFrame({{Type::KeyDown, platform::scan::kSpace}});
    source_.QueueFrame({{Type::KeyUp, platform::scan::kSpace}});
    source_.QueueFrame({{Type::KeyDown, platform::scan::kReturn}});
    Start();
    // Polls directly, because Frame would queue another, empty frame behind the three scripted
    // ones.
    UpdateInput();
    EXPECT_EQ(GetHeldKeys(), kSpace);
    // Activation between two polls must not use up a scripted frame: the next poll still has to
    // read the release of Space, not the press of Return.
    OnActivateInput();
    UpdateInput();
    EXPECT_EQ(GetHeldKeys(), 0u);
    UpdateInput();
    EXPECT_EQ(GetHeldKeys(), GameKeyBit(GameKey::Return));
}

TEST_F(InputFixture, EveryGameKeyReadsItsScanCode) {
    Start();
    Frame(AllGameKeysDown());
    // Eleven game keys fill bits 0 to 10, which gives 0x7FF. The instant mask covers bits 0 and 1
    // (3), the skip mask bits 2 and 3 (4 + 8 = 12).
    EXPECT_EQ(GetHeldKeys(), 0x7FFu);
    EXPECT_EQ(GetHeldKeys() & kKeyMaskInstant, 3u);
    EXPECT_EQ(GetHeldKeys() & kKeyMaskSkip, 12u);
}

// Only 32 key bits exist: indices from 32 up read as not pressed, whatever the low bits
// say; the index is taken mod 256 first.
TEST_F(InputFixture, IsKeyPressedIndices) {
    Start();
    Frame(AllGameKeysDown());
    // 260 and -252 both come to 4 mod 256 and read as pressed. 256 + 11 comes to 11, past the last
    // game key, and -1 to 255, past the 32 bits. 32 and 36 would wrongly hit bits 0 and 4 if a
    // shift took only the low five bits of the index.
    const std::pair<int, int> cases[] = {
        {0, 1},   {4, 1},   {10, 1},  {11, 0},  {31, 0},       {32, 0},   {36, 0},
        {100, 0}, {255, 0}, {256, 1}, {260, 1}, {256 + 11, 0}, {-252, 1}, {-1, 0},
    };
    for (const auto& [index, pressed] : cases) {
        EXPECT_EQ(IsKeyPressed(index), pressed) << index;
    }
}

// One row of a button script; bit n of both masks stands for button n.
struct ButtonFrame {
    platform::headless::InputFrame events;
    std::uint8_t held;
    std::uint8_t clicks;
};

TEST_F(InputFixture, MouseButtonEdgesAcrossFrames) {
    Start();
    // As with the keys, the rows build on each other. In the third row button 0 is still held
    // while 1 and 3 go down: held is 1 + 2 + 8 = 0xB, clicks only 2 + 8 = 0xA. Button 2, pressed
    // and released before one poll, leaves no trace.
    const ButtonFrame frames[] = {
        {{{Type::ButtonDown, 0}}, 1, 1},
        {{}, 1, 0},
        {{{Type::ButtonDown, 1}, {Type::ButtonDown, 3}}, 0xB, 0xA},
        {{{Type::ButtonUp, 0}}, 0xA, 0},
        {{{Type::ButtonDown, 2}, {Type::ButtonUp, 2}}, 0xA, 0},
        {{{Type::ButtonUp, 1}, {Type::ButtonUp, 3}, {Type::ButtonDown, 0}}, 1, 1},
    };
    int n = 0;
    for (const ButtonFrame& frame : frames) {
        Frame(frame.events);
        EXPECT_EQ(GetInputState().heldButtons, frame.held) << "frame " << n;
        EXPECT_EQ(GetMouseClicks(), frame.clicks) << "frame " << n;
        ++n;
    }
}

TEST_F(InputFixture, WheelIsTheMovementOfTheFrame) {
    Start();
    // Two movements in one frame add up to 240, and a frame without any reads 0 instead of keeping
    // the old sum.
    Frame({{Type::Wheel, 120}, {Type::Wheel, 120}});
    EXPECT_EQ(GetInputState().wheel, 240);
    Frame();
    EXPECT_EQ(GetInputState().wheel, 0);
}

// A cursor position as the source reports it, and the position the game must then read.
struct CursorCase {
    int cursorX, cursorY;
    int x, y;
};

TEST_F(InputFixture, MousePositionIsClampedToTheScreen) {
    Start();
    // Without a set area the limits are 0 to 639 and 0 to 479. Each axis is clamped by itself:
    // (1000, -1) becomes (639, 0).
    const CursorCase cases[] = {
        {320, 240, 320, 240}, {0, 0, 0, 0},       {639, 479, 639, 479}, {640, 480, 639, 479},
        {-5, -7, 0, 0},       {1000, -1, 639, 0}, {-1, 2000, 0, 479},
    };
    for (const CursorCase& c : cases) {
        Frame({{Type::Cursor, c.cursorX, c.cursorY}});
        // The start values match no expected result, so an output left unwritten fails the check.
        int x = -100;
        int y = -100;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.x) << c.cursorX << ", " << c.cursorY;
        EXPECT_EQ(y, c.y) << c.cursorX << ", " << c.cursorY;
    }
}

TEST_F(InputFixture, MousePositionIsClampedToASetArea) {
    Start();
    // The arguments are left, top, width and height: x runs from 100 to 100 + 200 - 1 = 299, y
    // from 100 to 100 + 100 - 1 = 199.
    GetMouse().SetArea(100, 100, 200, 100);
    const CursorCase cases[] = {
        {50, 300, 100, 199},
        {300, 200, 299, 199},
        {150, 150, 150, 150},
        {299, 100, 299, 100},
    };
    for (const CursorCase& c : cases) {
        Frame({{Type::Cursor, c.cursorX, c.cursorY}});
        int x = 0;
        int y = 0;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.x) << c.cursorX << ", " << c.cursorY;
        EXPECT_EQ(y, c.y) << c.cursorX << ", " << c.cursorY;
    }
}

TEST_F(InputFixture, SetMousePositionMovesTheCursorThatTheNextPollReads) {
    Start();
    GetMouse().SetPosition(320, 240);
    EXPECT_EQ(source_.WarpCount(), 1);
    Frame();
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    SetMousePosition(17, 23);
    // This frame carries no cursor event, so 17, 23 can only come from the cursor that
    // SetMousePosition moved.
    Frame();
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
}

TEST_F(InputFixture, ClearHeldKeysMakesHeldKeysNewAgain) {
    Start();
    Frame({{Type::KeyDown, platform::scan::kSpace}});
    Frame();
    EXPECT_EQ(IsKeyPressed(GameKey::Space), 0);
    // Clearing empties the held mask but lets no key go in the source. The next poll finds Space
    // down with no earlier held bit, so it counts as pressed again.
    ClearHeldKeys();
    EXPECT_EQ(GetHeldKeys(), 0u);
    Frame();
    EXPECT_EQ(IsKeyPressed(GameKey::Space), 1);
}

}  // namespace
}  // namespace input_test
