/*
 * Supplies the name handling and the header that block types share. A derived block writes its
 * data after WriteHeader and reads it after ReadHeader.
 */
#include "save/NamedBlock.h"

#include <string_view>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"

void NamedBlock::SetName(const char* name) {
    name_ = name != nullptr ? name : "";
}

const char* NamedBlock::GetName() const {
    return name_.c_str();
}

int NamedBlock::IsName(const char* name) const {
    // The comparison text ends at its first zero byte, so a name read with a zero byte inside it
    // matches nothing.
    return name != nullptr && std::string_view(name) == name_ ? 1 : 0;
}

bool NamedBlock::Read(ByteReader&) {
    return true;
}

bool NamedBlock::CanCopyFrom(NamedBlock&) {
    return true;
}

std::uint64_t NamedBlock::GetTotalSize() const {
    // The sum is 64-bit because a data size near the 32-bit limit plus 8 would wrap.
    return std::uint64_t{name_.size()} + GetDataSize() + 8;
}

void NamedBlock::WriteHeader(ByteWriter& out) const {
    out.U32(static_cast<std::uint32_t>(name_.size()));
    out.U32(GetDataSize());
    out.Append(name_);
}

bool NamedBlock::ReadHeader(ByteReader& in) {
    std::uint32_t nameLength = in.U32();
    std::uint32_t dataSize = in.U32();
    std::span<const std::uint8_t> name = in.View(nameLength);
    // Checked before any assignment, so a short header leaves the old name and size in place.
    if (in.Failed()) {
        return false;
    }
    name_.assign(reinterpret_cast<const char*>(name.data()), name.size());
    dataSize_ = dataSize;
    return true;
}
