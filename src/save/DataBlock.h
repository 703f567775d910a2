// A named block that simply owns a buffer of raw bytes. Every block read from an image first
// becomes one; settings values and flag arrays are kept this way.
#pragma once

#include <cstdint>
#include <memory>

#include "save/NamedBlock.h"

class DataBlock : public NamedBlock {
public:
    // A new zero-filled buffer replaces the old one. Size 0, or an allocation that fails,
    // returns null and leaves the block as it was.
    std::uint8_t* Alloc(std::uint32_t size) override;
    std::uint8_t* GetData() override { return data_.get(); }
    std::uint32_t GetDataSize() const override { return dataSize_; }
    void Write(ByteWriter& out) const override;
    bool Read(ByteReader& in) override;
    void CopyFrom(NamedBlock& source) override;

    void FreeData();

private:
    std::unique_ptr<std::uint8_t[]> data_;
};
