// The numbered messages tasks send each other, and the records they carry. A record belongs to
// the sender and is read during the call only.
#pragma once

#include <cstdint>

enum TaskMessage : std::uint8_t {
    kTaskMessageNone = 0,
    kTaskMessageResume = 1,
    kTaskMessagePause = 2,
    kTaskMessageShow = 3,
    kTaskMessageHide = 4,
    kTaskMessageCloseWindow = 5,
    kTaskMessageCallScript = 6,  // record: the script name; the size field carries call flags
    kTaskMessageChildFinished = 7,
    kTaskMessageResumeLoaded = 8,
    kTaskMessageRestartScript = 9,
    kTaskMessageWindowControl = 10,
    kTaskMessageChoiceControl = 11,
    kTaskMessageButtonCommand = 13,
    kTaskMessagePartCommand = 14,
    kTaskMessagePartNotify = 15,
};

// Message numbers at or above this are ignored.
inline constexpr int kTaskMessageCount = 16;

struct ChildFinishedRecord {
    std::int32_t code;
    std::int32_t flags;
};

struct WindowControlRecord {
    std::int32_t values[5];
};

struct ChoiceControlRecord {
    std::int32_t values[2];
};

// {button id or -1, type, a, b, c, d}
struct ButtonCommandRecord {
    std::int32_t values[6];
};

// The commands of message 14.
enum PartCommand : std::int32_t {
    kPartCommandClose = 0,
    kPartCommandShow = 1,
    kPartCommandHide = 2,
    kPartCommandEnable = 3,
    kPartCommandDisable = 4,
    kPartCommandPush = 5,  // visible and enabled onto the part's stack, then both 0
    kPartCommandPop = 6,
    kPartCommandOffset = 7,  // the drawing offset := (a, b)
};

struct PartCommandRecord {
    std::int32_t id;  // -1 for every part
    std::int32_t command;
    std::int32_t args[4];
};

struct PartNotifyRecord {
    std::int32_t values[6];
};

static_assert(sizeof(ChildFinishedRecord) == 8);
static_assert(sizeof(WindowControlRecord) == 20);
static_assert(sizeof(ChoiceControlRecord) == 8);
static_assert(sizeof(ButtonCommandRecord) == 24);
static_assert(sizeof(PartCommandRecord) == 24);
static_assert(sizeof(PartNotifyRecord) == 24);
