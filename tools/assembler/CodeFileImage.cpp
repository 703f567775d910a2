/*
 * Lays out a script code file in memory: signature, three sizes, the code words, then the string
 * block with each byte shifted by the key.
 */
#include "CodeFileImage.h"

#include "app/ByteWriter.h"
#include "vcp/VCPCodeFile.h"

namespace vcpasm {

std::vector<std::uint8_t> EncodeStringBlock(const std::vector<std::string>& strings,
                                            std::uint8_t key) {
    std::vector<std::uint8_t> block;
    for (const std::string& text : strings) {
        for (const char c : text) {
            // The sum wraps at 8 bits: with key 0x10, 0x41 becomes 0x51 and 0xF8 becomes 0x08. A
            // zero byte in the text would come out as the terminator.
            block.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + key));
        }
        block.push_back(key);
    }
    return block;
}

std::vector<std::uint8_t> BuildCodeFile(const std::vector<std::uint32_t>& code,
                                        const std::vector<std::string>& strings,
                                        std::uint32_t dataAreaWords, std::uint8_t key) {
    const std::vector<std::uint8_t> block = EncodeStringBlock(strings, key);
    ByteWriter writer;
    writer.Append(kVCPCodeFileSignature, kVCPCodeFileSignatureSize);
    // This size is in bytes, the data-area size below in words: 3 code words give 12 here.
    writer.U32(static_cast<std::uint32_t>(code.size() * 4));
    writer.U32(static_cast<std::uint32_t>(block.size()));
    writer.U32(dataAreaWords);
    for (const std::uint32_t word : code) {
        writer.U32(word);
    }
    writer.Append(block);
    return std::move(writer.Bytes());
}

}  // namespace vcpasm
