/*
 * Turns a code file into a machine ready for Run: the header is read and checked, code words are
 * copied, the data area is allocated, strings are parsed, and the main context is set up last. One
 * reader walks the file, so the reads must follow the file's order. Both loaders return 1 on
 * success and 0 on failure, and unload the previous script even if the new one fails.
 */
#include <cstring>
#include <new>

#include "app/ByteReader.h"
#include "archive/FileData.h"
#include "engine_settings.h"
#include "vcp/VCPCodeFile.h"
#include "vcp/VCPCore.h"

int VCPCore::LoadFromMemory(std::span<const std::uint8_t> file) {
    Unload();
    ByteReader reader(file);
    const std::span<const std::uint8_t> signature = reader.View(kVCPCodeFileSignatureSize);
    const std::uint32_t codeSize = reader.U32();
    const std::uint32_t stringSize = reader.U32();
    const std::uint32_t dataWords = reader.U32();
    // Failed is tested first, so memcmp never sees a signature cut short.
    if (reader.Failed() ||
        std::memcmp(signature.data(), kVCPCodeFileSignature, kVCPCodeFileSignatureSize) != 0) {
        return 0;
    }
    // Whole words only, every declared byte present, and a data area of sane size.
    if (codeSize % 4 != 0 || !reader.Has(std::uint64_t{codeSize} + stringSize) ||
        dataWords > settings::kScriptDataAreaLimit) {
        // The sum is 64-bit because sizes 0xFFFFFFFC and 8 would wrap to 4 in 32 bits and pass.
        return 0;
    }

    const std::uint32_t codeWords = codeSize / 4;
    if (codeWords != 0) {
        code_.reset(new (std::nothrow) std::uint32_t[codeWords]);
        if (code_ == nullptr) {
            return 0;
        }
        ByteReader words(reader.View(codeSize));
        for (std::uint32_t i = 0; i < codeWords; ++i) {
            code_[i] = words.U32();
        }
        codeWords_ = codeWords;
        // Run uses the decoded loop only when this covers codeWords_, else the plain one.
        decoded_.Reset(codeWords);
    }
    if (dataWords != 0 && AllocData(dataWords) == nullptr) {
        // The code is already installed here, so it has to go too.
        Unload();
        return 0;
    }
    if (stringSize != 0) {
        strings_.Parse(reader.View(stringSize).data(), stringSize);
    }

    InitContext(main_);
    main_[VCPContext::kCodeLength] = codeWords;
    main_[VCPContext::kLoadedMark] = 1;
    main_[VCPContext::kDataAreaSize] = dataWords;
    return 1;
}

int VCPCore::Load(std::string_view name) {
    Unload();
    FileData file;
    if (file.Load(name) == nullptr) {
        return 0;
    }
    return LoadFromMemory(file.Bytes());
}
