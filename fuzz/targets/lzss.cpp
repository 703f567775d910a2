// LZSS: the first four bytes ask for an output length, the rest is the stream; and the whole
// input, encoded, must decode back to itself.
#include <cstring>
#include <memory>

#include "FuzzTarget.h"
#include "app/ByteReader.h"
#include "archive/LzssCodec.h"

// The input is used twice: first as an untrusted stream with a chosen output length, then as plain
// data for a round trip. In both halves a failed call must leave its output pointer null, and a
// successful one hands over an array that is deleted here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    auto codec = std::make_unique<LzssCodec>();
    ByteReader reader(input);
    const std::uint32_t asked = reader.U32();
    // Input shorter than four bytes has no length field, so the stream is then empty.
    const fuzz::Input stream = input.subspan(reader.Failed() ? input.size() : 4);
    const std::uint64_t most = LzssCodec::MaxDecodedLength(stream.size());
    // The remainder keeps the length within 0 to most: with most 10, an asked 25 becomes 25 % 11 =
    // 3.
    const auto length = static_cast<std::uint32_t>(asked % (most + 1));
    std::uint8_t* decoded = nullptr;
    if (codec->Decode(stream.data(), static_cast<std::uint32_t>(stream.size()), decoded, length,
                      true) == 0) {
        delete[] decoded;
    } else {
        FUZZ_CHECK(decoded == nullptr);
    }

    std::uint8_t* encoded = nullptr;
    std::uint32_t encodedLength = 0;
    const auto inputLength = static_cast<std::uint32_t>(input.size());
    if (codec->Encode(input.data(), inputLength, encoded, encodedLength, true) != 0) {
        FUZZ_CHECK(encoded == nullptr);
        return 0;
    }
    // Success means the encoding is strictly shorter, so inputLength is at least 1 from here on.
    FUZZ_CHECK(encodedLength < inputLength);
    std::uint8_t* back = nullptr;
    FUZZ_CHECK(codec->Decode(encoded, encodedLength, back, inputLength, true) == 0);
    FUZZ_CHECK(std::memcmp(back, input.data(), input.size()) == 0);
    delete[] back;
    delete[] encoded;
    return 0;
}
