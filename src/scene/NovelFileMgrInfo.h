// The message script's file stack of one set of saved state, and the set's game variables:
// the "NovelFileMgrInfo" block of the set's block file. The top file is the running one; it
// executes the machine's instructions and the file commands 52 to 56, and hands every other
// word back to the message window.
//
// Saved data: file count F (u32), variable count V (u32), V variables (i32), then F file
// records (NovelFile), bottom of the stack first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "save/GameVariableBlock.h"
#include "scene/NovelFile.h"

enum NovelFileOp : std::uint32_t {
    kNovelJumpFile = 52,
    kNovelCallFile = 53,
    kNovelReturnFile = 54,
    kNovelJumpFileIndirect = 55,
    kNovelCallFileIndirect = 56,
};

class NovelFileMgrInfo : public GameVariableBlock {
public:
    NovelFileMgrInfo() = default;
    ~NovelFileMgrInfo() override { Clear(); }

    std::uint8_t* Alloc(std::uint32_t) override { return nullptr; }
    std::uint8_t* GetData() override { return nullptr; }
    std::uint32_t GetDataSize() const override;
    void Write(ByteWriter& out) const override;
    // A block is accepted only when every count fits its size, the variable count is the
    // configured one and every file record restores (NovelFile::ReadState); the stack it
    // builds is kept for CopyFrom.
    bool CanCopyFrom(NamedBlock& source) override;
    // The stack is replaced and the variables copied into the set's array; a block that is
    // not accepted changes nothing.
    void CopyFrom(NamedBlock& source) override;
    void OnLoaded() override { BindVariables(); }

    // Zeroes the array in place when it already has the configured length.
    void AllocVariables() override;
    int* GetVariables() override { return variables_.get(); }
    int GetVariableCount() const override { return variables_ != nullptr ? variableCount_ : 0; }
    void BindVariables() override;

    // Every file deleted, bottom first, and the variables freed.
    void Clear();

    // 1 when handled (also for any word while the stack is empty), 0 for a word the message
    // window executes.
    virtual int ExecCommand(std::uint32_t word);
    // 0 while the stack is empty.
    virtual std::uint32_t FetchWord();
    virtual void Jump(std::uint32_t address);

    // Null while the stack is empty.
    NovelFile* Top() { return files_.empty() ? nullptr : files_.back().get(); }
    // A new restarted file on top, or null (nothing pushed) when memory runs out.
    NovelFile* PushFile();
    int Depth() const { return static_cast<int>(files_.size()); }
    NovelFile* FileAt(int index) { return files_[static_cast<std::size_t>(index)].get(); }
    std::uint32_t GetResult() const { return result_; }

private:
    using FileStack = std::vector<std::unique_ptr<NovelFile>>;

    struct Staged {
        const NamedBlock* source = nullptr;
        FileStack files;
        std::vector<int> variables;
    };

    bool Stage(NamedBlock& source);
    void ExecFileCommand(std::uint32_t word);
    // Opens the file named by string index of the top file: in its place, or in a new file
    // pushed above it.
    void OpenNamedFile(std::uint32_t index, bool call);

    FileStack files_;
    std::uint32_t result_ = 0;
    std::unique_ptr<int[]> variables_;
    int variableCount_ = 0;
    Staged staged_;
};

// The length of the game-variable arrays allocated from now on (512 at start-up).
void SetNovelVariableCount(int count);
int GetNovelVariableCount();

// The file stacks of the two sets of saved state, and the current set's.
NovelFileMgrInfo& NovelFileMgrInfoOfSet(int index);
NovelFileMgrInfo& CurrentNovelFileMgrInfo();
// Both stacks cleared and the global variable area dropped: shutdown and tests.
void ReleaseNovelFileMgrInfos();

// ReturnFile empties the current set's backlog entries and choice records; the saved scene
// state installs how. Null: nothing.
void SetNovelRecordsClearer(void (*clear)());
