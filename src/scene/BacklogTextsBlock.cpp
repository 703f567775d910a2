#include "scene/BacklogTextsBlock.h"

#include <limits>
#include <span>
#include <vector>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "scene/AVGVCPManager.h"

namespace {

constexpr std::uint64_t kCountSize = 4;
constexpr std::uint64_t kEntryHeaderSize = 8;

// An entry whose texts are not known yet is saved as two empty texts.
const BacklogTexts& TextsOf(const AVGVCPManager& scene, int i) {
    static const BacklogTexts none;
    const BacklogTexts* texts = scene.GetBacklogTexts(i);
    return texts != nullptr ? *texts : none;
}

bool ReadText(ByteReader& in, std::string& text) {
    const std::span<const std::uint8_t> bytes = in.View(in.U32());
    if (in.Failed()) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// False unless the data is exactly one list; the count is checked against the bytes left
// before anything is allocated for it.
bool ParseTexts(const std::uint8_t* data, std::uint32_t size, std::vector<BacklogTexts>& texts) {
    if (data == nullptr) {
        return false;
    }
    ByteReader in(data, size);
    const std::uint32_t count = in.U32();
    if (in.Failed() || !in.Has(std::uint64_t{count} * kEntryHeaderSize)) {
        return false;
    }
    texts.resize(count);
    for (BacklogTexts& entry : texts) {
        if (!ReadText(in, entry.text) || !ReadText(in, entry.name)) {
            return false;
        }
    }
    return in.Remaining() == 0;
}

}  // namespace

std::uint32_t BacklogTextsBlock::GetDataSize() const {
    std::uint64_t size = kCountSize;
    for (int i = 0; i < scene_.BacklogCount(); ++i) {
        const BacklogTexts& texts = TextsOf(scene_, i);
        size += kEntryHeaderSize + texts.text.size() + texts.name.size();
    }
    // Too large to save: the block file finds the written size unequal and refuses the save.
    return size <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(size) : 0;
}

void BacklogTextsBlock::Write(ByteWriter& out) const {
    WriteHeader(out);
    out.U32(static_cast<std::uint32_t>(scene_.BacklogCount()));
    for (int i = 0; i < scene_.BacklogCount(); ++i) {
        const BacklogTexts& texts = TextsOf(scene_, i);
        out.U32(static_cast<std::uint32_t>(texts.text.size()));
        out.Append(texts.text);
        out.U32(static_cast<std::uint32_t>(texts.name.size()));
        out.Append(texts.name);
    }
}

bool BacklogTextsBlock::CanCopyFrom(NamedBlock& source) {
    std::vector<BacklogTexts> texts;
    return ParseTexts(source.GetData(), source.GetDataSize(), texts);
}

void BacklogTextsBlock::CopyFrom(NamedBlock& source) {
    std::vector<BacklogTexts> texts;
    if (ParseTexts(source.GetData(), source.GetDataSize(), texts)) {
        scene_.SetBacklogTexts(std::move(texts));
    }
}
