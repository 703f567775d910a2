/*
 * Saves and restores one script machine together with its file name. WriteState, ReadState and
 * GetStateSize have to agree on the record layout, so a change to one needs the others. ReadState
 * takes the whole record from the reader first, then opens the file, and lays the saved context
 * and data area over the fresh machine last.
 */
#include "scene/NovelFile.h"

#include <algorithm>
#include <cstring>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"

void NovelFile::WriteState(ByteWriter& out) const {
    out.Append(&vcp_.Main(), sizeof(VCPContext));
    out.U32(static_cast<std::uint32_t>(name_.size()));
    out.Append(name_);
    // The size word may claim more than the area holds; the record keeps the length that
    // GetStateSize gave, the missing words as 0.
    const std::uint32_t words = StoredDataWords();
    const std::uint32_t held = std::min(words, vcp_.DataAreaWords());
    for (std::uint32_t i = 0; i < words; ++i) {
        out.U32(i < held ? vcp_.DataArea()[i] : 0);
    }
}

bool NovelFile::ReadState(ByteReader& in) {
    VCPContext context;
    in.Bytes(&context, sizeof(VCPContext));
    const std::uint32_t nameLength = in.U32();
    const std::span<const std::uint8_t> name = in.View(nameLength);
    const std::uint32_t dataWords = context[VCPContext::kDataAreaSize];
    const std::span<const std::uint8_t> data = in.View(std::uint64_t{dataWords} * 4);
    if (in.Failed()) {
        return false;
    }
    // Open loads the machine anew, so the saved context can only be put in place after it.
    if (Open(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())) != 1) {
        return false;
    }
    const std::uint32_t codeWords = vcp_.CodeWordCount();
    // The limits themselves are allowed: a full stack, and an IP just behind the last code word.
    if (context[VCPContext::kDataDepth] > VCPContext::kStackSize ||
        context[VCPContext::kCallDepth] > VCPContext::kStackSize ||
        context[VCPContext::kIP] > codeWords) {
        return false;
    }
    context[VCPContext::kCodeLength] = codeWords;
    vcp_.Main() = context;
    if (dataWords != 0) {
        std::uint32_t* area = vcp_.AllocData(dataWords);
        if (area == nullptr) {
            return false;
        }
        // The view was taken as dataWords x 4 bytes, so it fills the new area exactly.
        std::memcpy(area, data.data(), data.size());
    }
    return true;
}

void NovelFile::GetStateSize(std::uint64_t& total) const {
    // A name of 8 bytes and 10 data words add 1140 + 8 + 40 = 1188 bytes.
    total += kFixedRecordSize + name_.size() + std::uint64_t{StoredDataWords()} * 4;
}

int NovelFile::Open(std::string_view name) {
    // The name may live in this machine's own string table, which the load replaces.
    std::string copy(name);
    if (vcp_.Load(copy) != 1) {
        return 0;
    }
    name_ = std::move(copy);
    return 1;
}

// Leaves IP and stacks alone; Restart resets those.
void NovelFile::ResetFields() {
    VCPContext& main = vcp_.Main();
    main[VCPContext::kStatus] = 0;
    main[VCPContext::kResult] = 0;
    main[VCPContext::kHalt] = 0;
}

void NovelFile::Close() {
    vcp_.Unload();
    name_.clear();
}
