// The records of the saved scene state. Layers, backlog entries, choices and the scene block
// are stored byte for byte as little-endian words.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ResourceKind : int {
    BackgroundImage = 0,  // texture slots 11 + (0 or 1)
    LayerImage = 1,       // texture slots 7 + (0 to 3)
    SceneImage = 2,       // texture slot 6; the slot number is only recorded
    Bgm = 3,
    MapAttributeFile = 4,
};

struct ResourceEntry {
    std::int32_t slot = 0;
    std::string name;  // any bytes; its length is the saved name length
};

struct ResourceGroup {
    std::int32_t kind = 0;
    std::vector<ResourceEntry> entries;  // in order of first use of their slot
};

struct LayerRecord {
    std::int32_t enabled;
    std::int32_t x, y;  // the bottom centre of the image
    std::int32_t reserved;
    std::int32_t alpha;      // 16.16, 0 to 0xFF0000
    std::int32_t alphaStep;  // 16.16 added every drawn frame
    std::int32_t depth;      // depth priority
};

struct BacklogEntry {
    std::int32_t text;   // string index in the message-script file that added it
    std::int32_t voice;  // -1 none
    std::int32_t name;   // string index of the speaker
};

// What a backlog entry was written with: its page's text and its speaker's name as the
// message-script file that added the entry held them. Saved apart from the entry's record.
struct BacklogTexts {
    std::string text;
    std::string name;
};

// Type 0: text (or a point-choice region's key) in word 2, words 3 to 11 zero. Type 1: x, y,
// w, h, four animation values, two further values.
struct ChoiceRecord {
    std::int32_t words[12];
};

struct SceneBlock {
    std::int32_t windowMode;  // the mode a reopened window returns to
    std::int32_t choiceX, choiceY;
    std::int32_t choiceDefaultLabel;
    std::int32_t mapMissValue;
    std::int32_t voicePrefix;
    std::int32_t actionMask;
    std::int32_t windowButtonMask;
    std::int32_t rightClickEnabled;
    std::int32_t auxTextId;
    std::int32_t windowFlags;  // bit 0 makes the right click inactive
    std::int32_t mapFlag;
    std::int32_t bgmOn;
    std::int32_t skipBlock;  // bit 0: skipping not allowed
    std::int32_t passage;
    std::int32_t buttonFlags;
    std::int32_t reserved;
    std::int32_t buttonShownX[16];
    std::int32_t buttonShownY[16];
    std::int32_t buttonHiddenX[16];
    std::int32_t buttonHiddenY[16];
    // The message window's own members from here on, but for the scene image.
    std::int32_t backgroundId;
    std::int32_t backgroundAlpha;
    std::int32_t backgroundStep;
    std::int32_t backgroundNextId;
    std::int32_t backgroundFramesLeft;
    std::int32_t backgroundTarget;
    float shakeX, shakeY;
    std::int32_t shakeFramesLeft;
    float shakeAmplitudeX, shakeAmplitudeY;
    float shakeAmplitudeStepX, shakeAmplitudeStepY;
    std::int32_t shakeAngle;
    std::int32_t shakeAngleStep;
    std::int32_t sceneImageId;  // script string id of the picture in texture slot 6
    std::int32_t sceneImageValue;
    std::int32_t tintValue[2];
    std::int32_t tintStep[2];
    std::uint8_t tintRed[2], tintGreen[2];
    std::uint8_t tintBlue[2], tintUnused[2];
    std::int32_t tintFramesLeft[2];
    std::int32_t tintTarget[2];
};

static_assert(sizeof(LayerRecord) == 28);
static_assert(sizeof(BacklogEntry) == 12);
static_assert(sizeof(ChoiceRecord) == 48);
static_assert(sizeof(SceneBlock) == 432);
static_assert(offsetof(SceneBlock, backgroundId) == 4 * 81);
static_assert(offsetof(SceneBlock, sceneImageId) == 4 * 96);
static_assert(offsetof(SceneBlock, tintRed) == 4 * 102);
static_assert(std::endian::native == std::endian::little, "records are stored byte for byte");
