// A block file (save or settings image): parsed with the game's key and with the save list's;
// the settings image then read through the settings lookups and written again, and what it
// writes must parse.
#include <vector>

#include "FuzzTarget.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    BlockFile peeker;
    peeker.SetKey(SaveListKeyBlob());
    peeker.ParseImage(input.data(), input.size());

    ReleaseConfig();
    BlockFile& config = ConfigFile();
    config.SetKey(SharedKeyBlob());
    if (config.ParseImage(input.data(), input.size()) == kBlockFileDone) {
        for (const char* name : {"MsgSpeed", "BGMVolume", "SEVolume", "VoiceVolume"}) {
            FUZZ_CHECK(ConfigValue(name, 5) != nullptr);
        }
        std::vector<std::uint8_t> image;
        FUZZ_CHECK(config.BuildImage(image) == kBlockFileDone);
        BlockFile again;
        again.SetKey(SharedKeyBlob());
        FUZZ_CHECK(again.ParseImage(image.data(), image.size()) == kBlockFileDone);
    }
    ReleaseConfig();
    return 0;
}
