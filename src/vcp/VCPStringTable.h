// The strings of one script code file, decoded once at load and numbered from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VCPStringTable {
public:
    virtual ~VCPStringTable() = default;

    // Decodes a string block with the process-wide string key: each stored byte is the text
    // byte plus the key; a stored byte equal to the key ends a string.
    void Parse(const std::uint8_t* block, std::size_t length);
    void Clear();

    // The text of string index, or "" when the index is at or past the end.
    const std::string& Get(std::uint32_t index) const;
    std::size_t Count() const { return strings_.size(); }

private:
    std::vector<std::string> strings_;
};
