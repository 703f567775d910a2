/*
 * Owns one block's raw bytes and moves them to and from the serialised form. The buffer and
 * dataSize_ change together, so Write can trust the size it puts in the header.
 */
#include "save/DataBlock.h"

#include <cstring>
#include <new>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"

std::uint8_t* DataBlock::Alloc(std::uint32_t size) {
    if (size == 0) {
        return nullptr;
    }
    // The trailing parentheses zero the buffer, and nothrow turns exhausted memory into a null
    // that is tested before the old buffer is given up.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]());
    if (!buffer) {
        return nullptr;
    }
    data_ = std::move(buffer);
    dataSize_ = size;
    return data_.get();
}

void DataBlock::Write(ByteWriter& out) const {
    WriteHeader(out);
    out.Append(data_.get(), dataSize_);
}

bool DataBlock::Read(ByteReader& in) {
    if (!ReadHeader(in)) {
        return false;
    }
    // ReadHeader has put the new size in dataSize_, and FreeData sets that to 0, so the size is
    // kept aside first.
    std::uint32_t size = dataSize_;
    FreeData();
    // The size is checked against the remaining input before anything is allocated for it.
    std::span<const std::uint8_t> bytes = in.View(size);
    if (in.Failed()) {
        return false;
    }
    if (size != 0) {
        if (Alloc(size) == nullptr) {
            return false;
        }
        std::memcpy(data_.get(), bytes.data(), size);
    }
    return true;
}

void DataBlock::CopyFrom(NamedBlock& source) {
    SetName(source.GetName());
    std::uint32_t size = source.GetDataSize();
    const std::uint8_t* bytes = source.GetData();
    if (bytes == nullptr || size == 0) {
        FreeData();
        return;
    }
    if (Alloc(size) != nullptr) {
        std::memcpy(data_.get(), bytes, size);
    }
}

void DataBlock::FreeData() {
    data_.reset();
    dataSize_ = 0;
}
