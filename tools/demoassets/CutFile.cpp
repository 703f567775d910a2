/*
 * Builds the whole table in memory, as a tag, a 32-bit count and six 16-bit values per cut, then
 * writes it in one go.
 */
#include <fstream>
#include <string_view>

#include "app/ByteWriter.h"
#include "demoassets/AssetFiles.h"

namespace demoassets {

bool WriteCutFile(const std::string& path, const std::vector<Cut>& cuts) {
    ByteWriter out;
    out.Append(std::string_view("QUILMAR_TEX_CUT_"));
    out.U32(static_cast<std::uint32_t>(cuts.size()));
    for (const Cut& c : cuts) {
        for (int value : {c.x, c.y, c.w, c.h, c.ox, c.oy}) {
            // Negative offsets wrap into the unsigned range: -120 is stored as 65416.
            out.U16(static_cast<std::uint16_t>(value));
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.Bytes().data()),
               static_cast<std::streamsize>(out.Bytes().size()));
    return static_cast<bool>(file);
}

}  // namespace demoassets
