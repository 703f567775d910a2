/*
 * Runs, saves and restores a stack of script files and the game variables that go with it, one
 * instance for each of two sets. A word goes to the top file's machine first; if that declines it,
 * a file command changes the stack and other words go back to the caller. Loading has two steps:
 * Stage builds a complete copy from the block, and CopyFrom moves it in, so a refused block leaves
 * the live state alone. BindVariables hands the machines the address of the array, so it must run
 * again after the array is reallocated.
 */
#include "scene/NovelFileMgrInfo.h"

#include <algorithm>
#include <new>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "save/SaveSlot.h"
#include "vcp/VCPGlobals.h"

namespace {

int& ConfiguredCount() {
    static int count = 0;
    return count;
}

// Returns a reference to the stored function pointer, so that the setter can assign through it.
void (*&RecordsClearer())() {
    static void (*clear)() = nullptr;
    return clear;
}

// The file count and the variable count, 4 bytes each.
constexpr std::uint32_t kBlockHeaderSize = 8;

}  // namespace

void SetNovelVariableCount(int count) {
    // A negative count becomes 0. Existing arrays keep their length until AllocVariables runs.
    ConfiguredCount() = std::max(count, 0);
}

int GetNovelVariableCount() {
    return ConfiguredCount();
}

void SetNovelRecordsClearer(void (*clear)()) {
    RecordsClearer() = clear;
}

NovelFileMgrInfo& NovelFileMgrInfoOfSet(int index) {
    static NovelFileMgrInfo sets[2];
    // An index other than 1 selects set 0.
    return sets[index == 1 ? 1 : 0];
}

NovelFileMgrInfo& CurrentNovelFileMgrInfo() {
    return NovelFileMgrInfoOfSet(CurrentSlotIndex());
}

void ReleaseNovelFileMgrInfos() {
    for (int set = 0; set < 2; ++set) {
        NovelFileMgrInfo& info = NovelFileMgrInfoOfSet(set);
        // The global area is dropped before Clear frees the array behind it, or the machines would
        // keep a dangling pointer. An area that belongs to something else stays bound.
        if (info.GetVariables() != nullptr && VCPGetGlobalArea() == info.GetVariables()) {
            VCPSetGlobalArea(nullptr, 0);
        }
        info.Clear();
    }
}

std::uint32_t NovelFileMgrInfo::GetDataSize() const {
    std::uint64_t total = kBlockHeaderSize + std::uint64_t{4} * GetVariableCount();
    for (const auto& file : files_) {
        file->GetStateSize(total);
    }
    // A total that does not fit 32 bits is reported as 0 instead of wrapping to a small size.
    return total <= UINT32_MAX ? static_cast<std::uint32_t>(total) : 0;
}

void NovelFileMgrInfo::Write(ByteWriter& out) const {
    WriteHeader(out);
    out.U32(static_cast<std::uint32_t>(files_.size()));
    const int count = GetVariableCount();
    out.U32(static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        out.I32(variables_[i]);
    }
    for (const auto& file : files_) {
        file->WriteState(out);
    }
}

bool NovelFileMgrInfo::Stage(NamedBlock& source) {
    // Drops an earlier result first, so a failed attempt cannot leave an old stack for CopyFrom to
    // take.
    staged_ = Staged{};
    const std::uint8_t* data = source.GetData();
    if (data == nullptr) {
        return false;
    }
    ByteReader in(data, source.GetDataSize());
    const std::uint32_t fileCount = in.U32();
    const std::uint32_t variableCount = in.U32();
    const int configured = GetNovelVariableCount();
    // Has comes before the subtraction, which could otherwise wrap below zero. Each file needs at
    // least 1140 bytes, so an absurd file count is refused before anything is built: with 2
    // variables and 2300 bytes left, 2292 remain for files, enough for two but not three.
    if (in.Failed() || variableCount != static_cast<std::uint32_t>(configured) ||
        !in.Has(std::uint64_t{variableCount} * 4) ||
        std::uint64_t{fileCount} * NovelFile::kFixedRecordSize >
            in.Remaining() - std::uint64_t{variableCount} * 4) {
        return false;
    }
    Staged staged;
    staged.variables.resize(variableCount);
    for (int& value : staged.variables) {
        value = in.I32();
    }
    for (std::uint32_t i = 0; i < fileCount; ++i) {
        std::unique_ptr<NovelFile> file(new (std::nothrow) NovelFile);
        if (file == nullptr || !file->ReadState(in)) {
            return false;
        }
        staged.files.push_back(std::move(file));
    }
    // The block's address tells CopyFrom that this stack was built from it.
    staged.source = &source;
    staged_ = std::move(staged);
    return true;
}

bool NovelFileMgrInfo::CanCopyFrom(NamedBlock& source) {
    return Stage(source);
}

void NovelFileMgrInfo::CopyFrom(NamedBlock& source) {
    // A block already staged by CanCopyFrom is not parsed a second time; any other is staged here.
    if (staged_.source != &source && !Stage(source)) {
        return;
    }
    files_ = std::move(staged_.files);
    if (variables_ == nullptr || variableCount_ != GetNovelVariableCount()) {
        AllocVariables();
    }
    if (variables_ != nullptr) {
        // The shorter length counts, as the configured count may have changed since staging.
        std::copy_n(staged_.variables.begin(),
                    std::min<std::size_t>(staged_.variables.size(),
                                          static_cast<std::size_t>(variableCount_)),
                    variables_.get());
    }
    staged_ = Staged{};
}

void NovelFileMgrInfo::AllocVariables() {
    const int count = GetNovelVariableCount();
    if (variables_ != nullptr && variableCount_ == count) {
        std::fill_n(variables_.get(), count, 0);
        return;
    }
    variables_.reset();
    // The count is set again only once the allocation succeeds, so it never claims more than the
    // array holds.
    variableCount_ = 0;
    if (count == 0) {
        return;
    }
    variables_.reset(new (std::nothrow) int[static_cast<std::size_t>(count)]());
    if (variables_ != nullptr) {
        variableCount_ = count;
    }
}

void NovelFileMgrInfo::BindVariables() {
    VCPSetGlobalArea(variables_.get(), std::size_t{4} * GetVariableCount());
}

void NovelFileMgrInfo::Clear() {
    // Vector's clear promises no order of destruction; this loop deletes from the bottom up.
    for (auto& file : files_) {
        file.reset();
    }
    files_.clear();
    variables_.reset();
    variableCount_ = 0;
    staged_ = Staged{};
}

NovelFile* NovelFileMgrInfo::PushFile() {
    std::unique_ptr<NovelFile> file(new (std::nothrow) NovelFile);
    if (file == nullptr) {
        return nullptr;
    }
    file->Restart();
    file->ResetFields();
    files_.push_back(std::move(file));
    // The vector holds pointers, so the file stays at its address when the stack grows.
    return files_.back().get();
}

std::uint32_t NovelFileMgrInfo::FetchWord() {
    NovelFile* top = Top();
    return top != nullptr ? top->FetchWord() : 0;
}

void NovelFileMgrInfo::Jump(std::uint32_t address) {
    if (NovelFile* top = Top()) {
        top->Jump(address);
    }
}

int NovelFileMgrInfo::ExecCommand(std::uint32_t word) {
    NovelFile* top = Top();
    if (top == nullptr) {
        return 1;
    }
    VCPCore& vcp = top->GetVCP();
    if (top->Exec(vcp.Main(), word) == 1) {
        // Copied out of the machine, so the result remains readable after the file is popped or
        // replaced.
        result_ = vcp.Main()[VCPContext::kResult];
        return 1;
    }
    if (word >= kNovelJumpFile && word <= kNovelCallFileIndirect) {
        ExecFileCommand(word);
        return 1;
    }
    return 0;
}

void NovelFileMgrInfo::ExecFileCommand(std::uint32_t word) {
    // The caller has made sure that the stack is not empty.
    NovelFile& top = *Top();
    switch (word) {
        case kNovelJumpFile:
            // The operand is read from the calling file before the stack changes; the indirect
            // forms pop it from that file's stack instead.
            OpenNamedFile(top.FetchWord(), false);
            break;
        case kNovelCallFile:
            OpenNamedFile(top.FetchWord(), true);
            break;
        case kNovelJumpFileIndirect:
            OpenNamedFile(top.Pop(), false);
            break;
        case kNovelCallFileIndirect:
            OpenNamedFile(top.Pop(), true);
            break;
        case kNovelReturnFile:
            if (void (*clear)() = RecordsClearer()) {
                clear();
            }
            // This may empty the stack, after which ExecCommand reports each word as handled.
            files_.pop_back();
            break;
        default:
            break;
    }
}

void NovelFileMgrInfo::OpenNamedFile(std::uint32_t index, bool call) {
    // Copied before anything changes: the index belongs to the file that is on top now, and a jump
    // replaces that file's string table.
    const std::string name = Top()->GetString(index);
    NovelFile* file = call ? PushFile() : Top();
    if (file == nullptr) {
        return;
    }
    file->Open(name);
    file->Restart();
}
