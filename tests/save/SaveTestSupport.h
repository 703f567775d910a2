// Shared helpers of the save tests: a fixture that gives each test a fresh program folder and
// fresh saving state, a saved-state block of our own, and small byte helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "platform/LocalTime.h"
#include "save/BlockFile.h"
#include "save/ConfigFile.h"
#include "save/FlagArrays.h"
#include "save/GameVariableBlock.h"
#include "save/IdRegistry.h"
#include "save/MemorySlotTable.h"
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"
#include "support/TempProgramFolder.h"

// Results print as numbers, not as the characters of their byte.
inline void PrintTo(BlockFileResult result, std::ostream* out) {
    *out << static_cast<int>(result);
}

namespace save_test {

using Bytes = std::vector<std::uint8_t>;

// Puts the process-wide saving state back to a blank start, with no memory slots, flag arrays of
// size 0 and no summary lookup. SavingTest runs it before and after each test, so saving state
// that is added later has to be cleared here too, or it passes from one test to the next.
inline void ResetSavingState() {
    ReleaseConfig();
    ConfigFile().SetKey({});
    ResetSaveSlots();
    MemorySlotTable::Instance().Resize(0);
    IdRegistry::Reset();
    SetFlagArraySizes(0, 0);
    SetSummaryVariableLookup(nullptr);
}

// The destructor body runs before the members are destroyed, so the final reset still happens
// while the temporary folder exists.
class SavingTest : public ::testing::Test {
protected:
    SavingTest() : clock_(platform::DateTime{2005, 3, 2, 8, 21, 5, 9, 0}) {
        ResetSavingState();
        platform::InstallLocalTime(&clock_);
    }
    ~SavingTest() override {
        // The clock was installed by address and is a member, so it is taken out before it dies.
        platform::InstallLocalTime(nullptr);
        ResetSavingState();
    }

    std::string Path(const char* name) const {
        return test_support::TempProgramFolder::EnginePath(name);
    }

    test_support::TempProgramFolder folder_;
    platform::FixedLocalTime clock_;
};

// The message-script state of one set, as the scene subsystem will build it: game variables
// and a few bytes of its own. It refuses data whose size is not its own.
class TestStateBlock : public GameVariableBlock {
public:
    // The log is borrowed and may be null; a block given one must not outlive it. A negative count
    // would become a huge vector length in the cast.
    explicit TestStateBlock(std::vector<std::string>* log = nullptr, int variableCount = 4)
        : log_(log), variables_(static_cast<std::size_t>(variableCount)) {}

    // The block keeps no flat byte image. Its state leaves through Write() and comes in through
    // CopyFrom(), whose source has to be a block that does hold bytes; another TestStateBlock is
    // refused because its data is null.
    std::uint8_t* Alloc(std::uint32_t) override { return nullptr; }
    std::uint8_t* GetData() override { return nullptr; }
    // Must equal what Write() puts out behind the header, 4 bytes per variable: 16 for the default
    // four.
    std::uint32_t GetDataSize() const override {
        return static_cast<std::uint32_t>(4 * variables_.size());
    }
    void Write(ByteWriter& out) const override {
        WriteHeader(out);
        for (int value : variables_) {
            out.I32(value);
        }
    }
    bool CanCopyFrom(NamedBlock& source) override {
        return source.GetDataSize() == GetDataSize() && source.GetData() != nullptr;
    }
    // Checks nothing itself and relies on CanCopyFrom() having returned true, since it reads one
    // I32 per variable whatever the source holds.
    void CopyFrom(NamedBlock& source) override {
        ByteReader in(source.GetData(), source.GetDataSize());
        for (int& value : variables_) {
            value = in.I32();
        }
    }
    void OnLoaded() override { Note("loaded"); }

    // Zeroes the values in place, so pointers from GetVariables() stay valid. The counter shows a
    // test how often the block was asked to allocate.
    void AllocVariables() override {
        std::fill(variables_.begin(), variables_.end(), 0);
        ++allocations;
    }
    int* GetVariables() override { return variables_.data(); }
    int GetVariableCount() const override { return static_cast<int>(variables_.size()); }
    void BindVariables() override { Note("bound"); }

    int allocations = 0;

private:
    // Entries read "<block name> <event>", so blocks that share a log also show the order in which
    // they were called.
    void Note(const char* what) {
        if (log_ != nullptr) {
            log_->push_back(std::string(GetName()) + " " + what);
        }
    }

    std::vector<std::string>* log_;
    std::vector<int> variables_;
};

// A scene-state block: a byte string that it writes and takes over.
class TestSceneBlock : public NamedBlock {
public:
    explicit TestSceneBlock(std::vector<std::string>* log = nullptr) : log_(log) {}

    std::uint8_t* Alloc(std::uint32_t) override { return nullptr; }
    std::uint8_t* GetData() override { return nullptr; }
    std::uint32_t GetDataSize() const override { return static_cast<std::uint32_t>(text.size()); }
    void Write(ByteWriter& out) const override {
        WriteHeader(out);
        out.Append(text);
    }
    void CopyFrom(NamedBlock& source) override {
        const std::uint8_t* data = source.GetData();
        // Null data goes with length 0, so a source without bytes empties the text.
        text.assign(reinterpret_cast<const char*>(data), data ? source.GetDataSize() : 0);
    }
    void OnLoaded() override {
        if (log_ != nullptr) {
            log_->push_back(std::string(GetName()) + " loaded");
        }
    }

    std::string text;

private:
    std::vector<std::string>* log_;
};

inline Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    ByteReader in(bytes.data(), bytes.size());
    in.Seek(offset);
    return in.U32();
}

// Writes the lowest byte first: 0x11223344 is stored as 44 33 22 11. The vector is not grown, so
// offset + 4 must lie within its size.
inline void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A data block's name, size and bytes, for comparing block lists.
struct BlockContent {
    std::string name;
    Bytes data;
    friend bool operator==(const BlockContent&, const BlockContent&) = default;
};

// Copies the bytes out, so the result can be compared after the file has changed. A block with
// null data and one of size 0 both come out as empty bytes.
inline std::vector<BlockContent> ContentOf(const BlockFile& file) {
    std::vector<BlockContent> content;
    for (const auto& block : file.DataBlocks()) {
        const std::uint8_t* data = block->GetData();
        content.push_back(
            {block->GetName(), data ? Bytes(data, data + block->GetDataSize()) : Bytes()});
    }
    return content;
}

inline void AddBlock(BlockFile& file, const char* name, std::string_view bytes) {
    std::uint8_t* data = file.AllocBlock(name, static_cast<std::uint32_t>(bytes.size()));
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
}

}  // namespace save_test
