// The message script's own commands: code words 57 to 129 that the file stack hands back to
// the window. Each reads its operands behind the command word through NovelCall. Commands
// come in families, one file each; NovelCommands() builds the table from every family.
#pragma once

#include <cstdint>
#include <string>

#include "scene/CommandTable.h"

class AVGVCPManager;
class MessageWindow;
class NovelFileMgrInfo;

// One command's view of the run: the window, the file stack and the scene state.
struct NovelCall {
    MessageWindow& window;
    NovelFileMgrInfo& files;
    AVGVCPManager& scene;

    int Operand();
    // A string operand's index, and its text in the running file ("" when out of range).
    int StringIndex() { return Operand(); }
    const std::string& String(int index) const;
    const std::string& StringOperand() { return String(StringIndex()); }
    void Push(int value);
    // 0 with nothing running.
    int Pop();
};

using NovelCommand = void (*)(NovelCall& call);

inline constexpr std::uint32_t kFirstNovelCommand = 57;
inline constexpr std::uint32_t kLastNovelCommand = 129;

using NovelCommandTable = CommandTable<NovelCommand, kFirstNovelCommand, kLastNovelCommand>;

const NovelCommandTable& NovelCommands();

// The families.
// Stack values, random numbers and named setting variables.
void AddNovelValueCommands(NovelCommandTable& table);
// Music and sound effects.
void AddNovelSoundCommands(NovelCommandTable& table);
// The scene's masks, flags and window options.
void AddNovelControlCommands(NovelCommandTable& table);
// Pages, the speaker's name, the text planes and the buttons.
void AddNovelPageCommands(NovelCommandTable& table);
// Background image, scene image, shake and tints.
void AddNovelBackgroundCommands(NovelCommandTable& table);
// The four image layers.
void AddNovelLayerCommands(NovelCommandTable& table);
// Choice records and point-choice regions.
void AddNovelChoiceCommands(NovelCommandTable& table);
// Read and CG flags, and jumps on them.
void AddNovelFlagCommands(NovelCommandTable& table);
