/*
 * Splits a block of encoded bytes into strings at each byte that decodes to zero, and hands them
 * out by index.
 */
#include "vcp/VCPStringTable.h"

#include "vcp/VCPGlobals.h"

void VCPStringTable::Parse(const std::uint8_t* block, std::size_t length) {
    Clear();
    const std::uint8_t key = VCPGetStringKey();
    std::string current;
    for (std::size_t i = 0; i < length; ++i) {
        // The difference wraps at eight bits: with key 0x10, a stored 0x05 gives 0xF5.
        const auto text = static_cast<char>(static_cast<std::uint8_t>(block[i] - key));
        if (text == '\0') {
            strings_.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(text);
        }
    }
    // Keeps a last string that lacks its terminator.
    if (!current.empty()) {
        strings_.push_back(std::move(current));
    }
}

void VCPStringTable::Clear() {
    strings_.clear();
}

const std::string& VCPStringTable::Get(std::uint32_t index) const {
    // Static, since the caller receives a reference.
    static const std::string kEmpty;
    return index < strings_.size() ? strings_[index] : kEmpty;
}
