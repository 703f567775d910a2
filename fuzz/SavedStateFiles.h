// What the saved-state target and its seeds share: the program folder's message scripts and
// images that a saved game names, and the input's layout: the length N of the
// "NovelFileMgrInfo" block's data (u32), its N bytes, the length M of the "AVGVCPManager"
// block's data (u32), its M bytes, then the "BacklogTexts" block's data (the block is left out
// of the save when that is empty).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Assembler.h"
#include "FuzzTarget.h"
#include "GameCommands.h"
#include "app/ByteWriter.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "support/TempProgramFolder.h"

namespace fuzz {

// A map attribute file whose cells count up from 0.
inline std::vector<std::uint8_t> MapAttributeBytes(std::int32_t width, std::int32_t height,
                                                   std::int32_t layers) {
    ByteWriter out;
    out.Append(std::string_view("QUILMAR_MAP_ATB_"));
    out.I32(width);
    out.I32(height);
    out.I32(layers);
    for (std::int32_t i = 0; i < width * height * layers; ++i) {
        out.U8(static_cast<std::uint8_t>(i * 37));
    }
    return out.Bytes();
}

// "a.bin" calls "b.bin", which leaves a value pushed; "c.bin" loops for ever.
inline bool WriteSavedSceneFiles(const test_support::TempProgramFolder& folder) {
    const char* const scripts[][2] = {
        {"a.bin", "callfile \"b.bin\"\nmov r3, 33\njumpfile \"c.bin\"\n.word 0\n"},
        {"b.bin", ".data 4\nmov data[12], 0xCAFE\npush 44\nresult 2\n.word 0\nreturnfile\n"},
        {"c.bin", "loop:\n  add r1, 1\n  jmp loop\n"},
    };
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::MessageMnemonics();
    bool ok = true;
    for (const auto& [name, source] : scripts) {
        const vcpasm::Assembly assembly = vcpasm::Assemble(source, options);
        ok = ok && assembly.Ok();
        folder.WriteHostFile(name, assembly.file);
    }
    using namespace test_images;
    folder.WriteHostFile("red.png", WritePng(6, 5, Pixels(30, 0xFFFF0000u), PngKind::kRgba));
    folder.WriteHostFile("blue.png", WritePng(3, 7, Pixels(21, 0x800000FFu), PngKind::kRgba));
    folder.WriteHostFile("map.atb", MapAttributeBytes(8, 4, 1));
    return ok;
}

struct SavedStateBlocks {
    Input messageScript;
    Input scene;
    Input backlogTexts;
};

// The part behind a length (u32) that the input gives, as far as the input reaches, and the
// rest of the input behind it.
inline Input TakePart(Input& input) {
    if (input.size() < 4) {
        input = {};
        return {};
    }
    const std::uint32_t declared =
        input[0] | input[1] << 8 | input[2] << 16 | static_cast<std::uint32_t>(input[3]) << 24;
    const std::size_t size = std::min<std::size_t>(declared, input.size() - 4);
    const Input part = input.subspan(4, size);
    input = input.subspan(4 + size);
    return part;
}

inline SavedStateBlocks SplitSavedState(Input input) {
    SavedStateBlocks blocks;
    blocks.messageScript = TakePart(input);
    blocks.scene = TakePart(input);
    blocks.backlogTexts = input;
    return blocks;
}

inline std::vector<std::uint8_t> JoinSavedState(const std::vector<std::uint8_t>& messageScript,
                                                const std::vector<std::uint8_t>& scene,
                                                const std::vector<std::uint8_t>& backlogTexts) {
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(messageScript.size()));
    out.Append(messageScript.data(), messageScript.size());
    out.U32(static_cast<std::uint32_t>(scene.size()));
    out.Append(scene.data(), scene.size());
    out.Append(backlogTexts.data(), backlogTexts.size());
    return out.Bytes();
}

}  // namespace fuzz
