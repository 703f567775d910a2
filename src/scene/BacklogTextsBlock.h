// The named block "BacklogTexts": the texts each backlog entry of a scene state was written
// with, saved beside that state's "AVGVCPManager" block, whose layout stays as it is. A save
// without this block loads too: its entries then take their texts from the running file.
//
// Data: N (u32), then N entries in backlog order, each the page text's length L (u32), L bytes,
// the speaker's name's length M (u32) and M bytes.
#pragma once

#include <cstdint>

#include "save/NamedBlock.h"

class AVGVCPManager;

class BacklogTextsBlock : public NamedBlock {
public:
    explicit BacklogTextsBlock(AVGVCPManager& scene) : scene_(scene) {}
    BacklogTextsBlock(const BacklogTextsBlock&) = delete;
    BacklogTextsBlock& operator=(const BacklogTextsBlock&) = delete;

    std::uint8_t* Alloc(std::uint32_t) override { return nullptr; }
    std::uint8_t* GetData() override { return nullptr; }
    std::uint32_t GetDataSize() const override;
    void Write(ByteWriter& out) const override;
    // True when the source's data is one whole list of texts.
    bool CanCopyFrom(NamedBlock& source) override;
    // The texts go to the scene state's entries when the list is as long as its backlog,
    // which the scene state's own block has just rebuilt.
    void CopyFrom(NamedBlock& source) override;
    bool IsOptional() const override { return true; }

private:
    AVGVCPManager& scene_;
};
