// The one-byte result of every block-file save and load.
#pragma once

#include <cstdint>

enum BlockFileResult : std::uint8_t {
    kBlockFileDone = 0,
    kBlockFileNoKey = 1,
    kBlockFileCannotOpen = 2,  // cannot be read or created; an empty memory slot
    kBlockFileNoBuffer = 3,
    kBlockFileBadWrite = 4,  // the write failed, the signature or header is bad, no slot
    kBlockFileOtherKey = 6,
    kBlockFileBadPayload = 9,
};
