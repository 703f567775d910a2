// The "AVGVCPManager" block's data: its size, its writer and its all-or-nothing reader.
#include <cstring>
#include <limits>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "scene/AVGVCPManager.h"

namespace {

// Converts a scene state to and from its block data. Write emits the counts, the groups and the
// raw records in the order ParseSceneState reads them, and GetDataSize must add up the same bytes,
// so a layout change has to touch all three. CanCopyFrom and CopyFrom both parse into a temporary
// SceneStateImage, and only CopyFrom moves the result into the members.
constexpr std::uint64_t kCountsSize = 12;
constexpr std::uint64_t kGroupHeaderSize = 8;
constexpr std::uint64_t kEntryHeaderSize = 8;
// 112 bytes of layers plus 432 of scene block make 544, so a state with no groups, backlog or
// choices takes 12 + 544 = 556 bytes.
constexpr std::uint64_t kFixedSize =
    sizeof(std::array<LayerRecord, AVGVCPManager::kLayerCount>) + sizeof(SceneBlock);

// Everything a block's data holds, read whole before any of it is taken.
struct SceneStateImage {
    std::vector<ResourceGroup> groups;
    std::vector<BacklogEntry> backlog;
    std::array<LayerRecord, AVGVCPManager::kLayerCount> layers;
    SceneBlock scene;
    std::vector<ChoiceRecord> choices;
};

// Copies raw bytes over the records, so their memory layout is the saved format. The count must
// already be checked against the bytes left, because the resize comes before the read.
template <typename Record>
void ReadRecords(ByteReader& in, std::uint32_t count, std::vector<Record>& records) {
    records.resize(count);
    in.Bytes(records.data(), std::uint64_t{count} * sizeof(Record));
}

// False when the data is not exactly one scene state; every count is checked against the bytes
// left before anything is allocated for it.
bool ParseSceneState(const std::uint8_t* data, std::uint32_t size, SceneStateImage& image) {
    if (data == nullptr) {
        return false;
    }
    ByteReader in(data, size);
    const std::uint32_t groupCount = in.U32();
    const std::uint32_t backlogCount = in.U32();
    const std::uint32_t choiceCount = in.U32();
    // A group needs at least its 8-byte header. The product is formed in 64 bits: in 32 bits, a
    // count of 0x20000000 times 8 would wrap to 0 and pass.
    if (in.Failed() || !in.Has(std::uint64_t{groupCount} * kGroupHeaderSize)) {
        return false;
    }
    image.groups.resize(groupCount);
    for (ResourceGroup& group : image.groups) {
        group.kind = in.I32();
        const std::uint32_t entryCount = in.U32();
        if (in.Failed() || !in.Has(std::uint64_t{entryCount} * kEntryHeaderSize)) {
            return false;
        }
        group.entries.resize(entryCount);
        for (ResourceEntry& entry : group.entries) {
            entry.slot = in.I32();
            const std::span<const std::uint8_t> name = in.View(in.U32());
            // Checked before the view is used, since the name's length comes from the data and may
            // run past its end.
            if (in.Failed()) {
                return false;
            }
            entry.name.assign(reinterpret_cast<const char*>(name.data()), name.size());
        }
    }
    // Backlog and choice counts are first tested here, once the variable-length groups are
    // consumed. The match must be exact, so trailing bytes are rejected too: no backlog and 2
    // choices need 544 + 96 = 640 bytes left.
    const std::uint64_t rest = std::uint64_t{backlogCount} * sizeof(BacklogEntry) + kFixedSize +
                               std::uint64_t{choiceCount} * sizeof(ChoiceRecord);
    if (rest != in.Remaining()) {
        return false;
    }
    ReadRecords(in, backlogCount, image.backlog);
    in.Bytes(image.layers.data(), sizeof image.layers);
    in.Bytes(&image.scene, sizeof image.scene);
    ReadRecords(in, choiceCount, image.choices);
    return !in.Failed();
}

template <typename Record>
void WriteRecords(ByteWriter& out, const Record* records, std::size_t count) {
    out.Append(records, count * sizeof(Record));
}

}  // namespace

std::uint32_t AVGVCPManager::GetDataSize() const {
    // Summed in 64 bits so that the limit test below sees the true total. A group holding one
    // entry with a 5-byte name adds 8 + 8 + 5 = 21.
    std::uint64_t size = kCountsSize + kFixedSize + backlog_.size() * sizeof(BacklogEntry) +
                         choices_.size() * sizeof(ChoiceRecord);
    for (const ResourceGroup& group : groups_) {
        size += kGroupHeaderSize;
        for (const ResourceEntry& entry : group.entries) {
            size += kEntryHeaderSize + entry.name.size();
        }
    }
    // Too large to save: the block file finds the written size unequal and refuses the save.
    return size <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(size) : 0;
}

void AVGVCPManager::Write(ByteWriter& out) const {
    WriteHeader(out);
    out.U32(static_cast<std::uint32_t>(groups_.size()));
    out.U32(static_cast<std::uint32_t>(backlog_.size()));
    // The choice count stands here with the others although the choice records come last; the
    // reader needs it to check the remaining size.
    out.U32(static_cast<std::uint32_t>(choices_.size()));
    for (const ResourceGroup& group : groups_) {
        out.I32(group.kind);
        out.U32(static_cast<std::uint32_t>(group.entries.size()));
        for (const ResourceEntry& entry : group.entries) {
            out.I32(entry.slot);
            out.U32(static_cast<std::uint32_t>(entry.name.size()));
            out.Append(entry.name);
        }
    }
    WriteRecords(out, backlog_.data(), backlog_.size());
    WriteRecords(out, layers_.data(), layers_.size());
    WriteRecords(out, &scene_, 1);
    WriteRecords(out, choices_.data(), choices_.size());
}

// Does the full parse and discards the image, so this object stays unchanged; CopyFrom parses
// again and does not rely on this call.
bool AVGVCPManager::CanCopyFrom(NamedBlock& source) {
    SceneStateImage image;
    return ParseSceneState(source.GetData(), source.GetDataSize(), image);
}

void AVGVCPManager::CopyFrom(NamedBlock& source) {
    SceneStateImage image;
    if (!ParseSceneState(source.GetData(), source.GetDataSize(), image)) {
        return;
    }
    // Nothing is modified before this point, which keeps a rejected source from leaving a
    // half-replaced state.
    ClearAll();
    groups_ = std::move(image.groups);
    backlog_ = std::move(image.backlog);
    // The texts come with their own block, or from the running file once the set is current.
    backlogTexts_.assign(backlog_.size(), std::nullopt);
    layers_ = image.layers;
    scene_ = image.scene;
    choices_ = std::move(image.choices);
}
