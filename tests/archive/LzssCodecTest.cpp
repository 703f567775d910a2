/*
 * Pins down the LZSS stream format and the limits of the codec in both directions. Decoding is
 * held against hand-written streams and a plain ring decoder, encoding against exact bytes, exact
 * lengths and round trips. The helpers copy and free the buffers that the codec allocates, so the
 * tests can work with vectors. The window is a ring of 4096 bytes that starts zeroed and is
 * written from position 4078 on. Each call has to begin from that state, even on a codec used
 * before.
 */
#include "archive/LzssCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/PlainLzssDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The codec is about 54 KB: keep it off the test's stack.
std::unique_ptr<LzssCodec> MakeCodec() {
    return std::make_unique<LzssCodec>();
}

struct DecodeResult {
    int code;
    Bytes bytes;
    bool destinationNull;
};

// Lets the codec allocate the output, then copies it and frees it with delete[]. Whether the
// pointer was null is noted first, as a failed decode must not hand back a buffer.
DecodeResult DecodeAllocating(const Bytes& stream, std::uint32_t length) {
    auto codec = MakeCodec();
    std::uint8_t* destination = nullptr;
    const int code = codec->Decode(stream.data(), static_cast<std::uint32_t>(stream.size()),
                                   destination, length, true);
    DecodeResult result{code, {}, destination == nullptr};
    if (destination != nullptr) {
        result.bytes.assign(destination, destination + length);
        delete[] destination;
    }
    return result;
}

struct EncodeResult {
    int code;
    Bytes stream;
    bool destinationNull;
};

EncodeResult EncodeWith(LzssCodec& codec, const Bytes& input) {
    std::uint8_t sentinel = 0;
    std::uint8_t* destination = &sentinel;  // a failing encode must null it
    std::uint32_t length = 12345;
    const int code = codec.Encode(input.data(), static_cast<std::uint32_t>(input.size()),
                                  destination, length, true);
    EncodeResult result{code, {}, destination == nullptr};
    // The sentinel lives on the stack, so the pointer is freed only when the codec has replaced it
    // with a buffer of its own.
    if (code == 0 && destination != nullptr && destination != &sentinel) {
        result.stream.assign(destination, destination + length);
        delete[] destination;
    }
    return result;
}

EncodeResult Encode(const Bytes& input) {
    auto codec = MakeCodec();
    return EncodeWith(*codec, input);
}

Bytes Repeat(std::uint8_t value, std::size_t count) {
    return Bytes(count, value);
}

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
    // The standard fixes the output of mt19937 for a given seed, so the same bytes come back on
    // every run.
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Words from a small vocabulary with varying spacing: repeats at all distances, like script
// and text files.
Bytes TextLike(std::size_t count, std::uint32_t seed) {
    static const char* const kWords[] = {
        "the ", "window ", "\x82\xa0\x82\xa2", "text\r\n", "scene ",   "voice_",
        "001 ", "choice ", "BaseSys",          ".bin ",    "\x88\xea", "\t"};
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        const std::string word = kWords[random() % std::size(kWords)];
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    bytes.resize(count);
    return bytes;
}

// Rows of a smooth 16-bit gradient with noise in the low bits, like a decoded image.
Bytes ImageLike(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t x = (i / 2) % 320;
        const std::size_t y = i / 640;
        // A row is 320 pixels of two bytes, low byte first. The xor flips bit 0 for about one draw
        // in eight. The draw is made for each byte, but the high byte drops bit 0, so noise
        // appears only in the low bytes.
        const unsigned pixel = static_cast<unsigned>((x / 8 + y / 4) * 33) ^ (random() % 8 == 0);
        bytes[i] = static_cast<std::uint8_t>(i % 2 ? pixel >> 8 : pixel);
    }
    return bytes;
}

// literals 1..k then 18 zeros: k literals and one pair, k + 3 + ceil((k + 1) / 8) bytes.
Bytes LiteralsThenZeros(int literals) {
    Bytes input;
    for (int i = 1; i <= literals; ++i) {
        input.push_back(static_cast<std::uint8_t>(i));
    }
    input.resize(input.size() + 18, 0);
    return input;
}

TEST(LzssDecode, HandWrittenStreams) {
    struct Case {
        const char* what;
        Bytes stream;
        std::uint32_t length;
        Bytes expected;
    };
    // Flag bits are read from the lowest up: 1 is a literal, 0 a pair. The first byte of a pair is
    // the low part of the position, the high half of the second its top four bits, and the low
    // half the length minus 3. So 0x00 0x0F is position 0, length 18, and 0xEE 0xF2 is position
    // 0xFEE = 4078, length 5. After the literal 0x41 at 4078, that pair copies the byte just
    // before each one it writes, giving six in all.
    const Case cases[] = {
        {"a pair at position 0 of the zeroed window", {0x00, 0x00, 0x0F}, 18, Repeat(0, 18)},
        {"a pair overlapping its own output repeats it",
         {0x01, 0x41, 0xEE, 0xF2},
         6,
         Repeat(0x41, 6)},
        {"the decoder stops at the requested length inside a pair",
         {0x00, 0x00, 0x0F},
         5,
         Repeat(0, 5)},
        {"remaining flag bits and bytes are ignored",
         {0xFF, 'a', 'b', 'c', 'd', 'e'},
         2,
         {'a', 'b'}},
        {"eight items, then a new flag byte",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'},
         9,
         {'1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        {"a pair refers back to literals written at 4078",
         {0x07, 'x', 'y', 'z', 0xEE, 0xF1},
         7,
         {'x', 'y', 'z', 'x', 'y', 'z', 'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodeResult result = DecodeAllocating(c.stream, c.length);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.bytes, c.expected);
    }
}

TEST(LzssDecode, ACopyReadsAroundTheEndOfTheRing) {
    // Literals 'a'..'s' fill ring positions 4078..4095 and 0; the pair (4095, 3) then reads
    // 4095, 0 and 1, where its own first byte has just been written.
    Bytes stream = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f',  'g', 'h', 0xFF, 'i',  'j',
                    'k',  'l', 'm', 'n', 'o', 'p', 0x07, 'q', 'r', 's',  0xFF, 0xF0};
    Bytes expected;
    for (char c = 'a'; c <= 's'; ++c) {
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    expected.insert(expected.end(), {'r', 's', 'r'});
    // Two flag bytes of 0xFF cover 16 literals and 0x07 covers three more. Its fourth bit is 0 and
    // announces the pair: 19 + 3 = 22 bytes.
    const DecodeResult result = DecodeAllocating(stream, 22);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.bytes, expected);
}

TEST(LzssDecode, FailsWithoutAllocationOrWithTheBufferFreed) {
    struct Case {
        const char* what;
        Bytes stream;
        std::uint32_t length;
    };
    const Case cases[] = {
        {"output length 0", {0xFF, 'a'}, 0},
        {"empty source", {}, 1},
        {"source ends before the flag byte of the next group",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8'},
         9},
        {"source ends inside a literal group", {0xFF, 'a'}, 2},
        {"source ends between the two bytes of a pair", {0x00, 0x00}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodeResult result = DecodeAllocating(c.stream, c.length);
        EXPECT_NE(result.code, 0);
        // A buffer allocated before the failure was noticed has been freed by the codec itself, so
        // the caller has nothing to delete.
        EXPECT_TRUE(result.destinationNull);
    }
}

// Any bytes are a stream: random ones exercise every item, copies from the zero window and
// across its end, overlapping runs and stops inside a pair, against the plain ring decoder.
TEST(LzssDecode, MatchesThePlainRingDecoderOnAnyStream) {
    std::mt19937 random(5);
    auto codec = MakeCodec();
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Bytes stream(random() % 3000);
        // Mostly pairs, so copies dominate and reach far back.
        for (std::size_t i = 0; i < stream.size(); ++i) {
            // A flag byte with eight pairs spans 17 bytes, hence the step. A bit in the AND of two
            // draws is set only one time in four, which favours pairs. Literals shorten a group,
            // so later flag bytes drift away from these positions.
            stream[i] = static_cast<std::uint8_t>(i % 17 == 0 ? random() & random() : random());
        }
        const auto length = static_cast<std::uint32_t>(1 + random() % 20000);
        Bytes expected(length);
        const bool complete =
            PlainLzssDecode(stream.data(), stream.size(), expected.data(), length);
        // Filled with a value other than zero, so that a skipped zero byte shows in the
        // comparison.
        Bytes actual(length, 0xEE);
        std::uint8_t* destination = actual.data();
        const int code = codec->Decode(stream.data(), static_cast<std::uint32_t>(stream.size()),
                                       destination, length, false);
        // Many of the requested lengths exceed what the stream holds. Both decoders must then
        // agree on the failure, and the partly written output is not compared.
        EXPECT_EQ(code, complete ? 0 : 1);
        if (complete) {
            EXPECT_TRUE(actual == expected);
        }
    }
}

TEST(LzssDecode, WritesIntoTheCallersBufferWithoutAllocating) {
    auto codec = MakeCodec();
    const Bytes stream = {0x01, 0x41, 0xEE, 0xF2};
    std::uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    std::uint8_t* destination = buffer;
    ASSERT_EQ(codec->Decode(stream.data(), 4, destination, 6, false), 0);
    EXPECT_EQ(destination, buffer);
    // Six bytes are requested; the two 9s behind them show that nothing is written past that
    // length.
    EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 9, 9}));
}

TEST(LzssDecode, MaxDecodedLengthIsReachedByAStreamOfLongPairs) {
    // 17 stored bytes are one flag byte and eight pairs: 8 * 18 = 144. In a remainder the first
    // byte is the flag: of 4 bytes, 3 are left for one pair and one literal, 18 + 1 = 19. For 18
    // bytes the last is a flag with nothing after it, so 144 stays.
    const std::pair<std::uint64_t, std::uint64_t> table[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 18}, {4, 19}, {5, 36}, {17, 144}, {18, 144}, {20, 162}};
    for (const auto& [stored, most] : table) {
        EXPECT_EQ(LzssCodec::MaxDecodedLength(stored), most) << stored;
    }
    // The result is above 32 bits, so the calculation has to be done in 64.
    EXPECT_EQ(LzssCodec::MaxDecodedLength(0xFFFFFFFFull), 0xFFFFFFFFull / 17 * 144);

    // Every item a pair of length 18, a leftover byte a literal: nothing decodes to more.
    for (std::uint32_t stored : {3u, 17u, 40u, 171u}) {
        Bytes stream;
        while (stream.size() < stored) {
            // The bytes left for items after this group's flag, at most 16. For 40 stored bytes
            // the groups take 17, 17 and 6. The last holds two pairs and a literal, whose flag bit
            // is 1 << 2, so the total is 144 + 144 + 37 = 325.
            const std::size_t items = std::min<std::size_t>(16, stored - stream.size() - 1);
            const std::size_t pairs = items / 2;
            stream.push_back(items % 2 ? static_cast<std::uint8_t>(1u << pairs) : 0x00);
            for (std::size_t i = 0; i < pairs; ++i) {
                stream.insert(stream.end(), {0x00, 0x0F});
            }
            if (items % 2) {
                stream.push_back('x');
            }
        }
        const auto most = static_cast<std::uint32_t>(LzssCodec::MaxDecodedLength(stored));
        EXPECT_EQ(DecodeAllocating(stream, most).code, 0) << stored;
        EXPECT_NE(DecodeAllocating(stream, most + 1).code, 0) << stored;
    }
}

TEST(LzssEncode, RefusesShortAndIncompressibleInputWithANullDestination) {
    // Sixteen zeros would compress well but are refused for their length; 17 are accepted in the
    // next test.
    for (const Bytes& input : {Bytes{}, Repeat(0, 16), RandomBytes(16, 1), RandomBytes(5000, 2)}) {
        const EncodeResult result = Encode(input);
        EXPECT_EQ(result.code, 1) << input.size();
        EXPECT_TRUE(result.destinationNull) << input.size();
    }
}

TEST(LzssEncode, SeventeenZerosBecomeOnePairIntoTheZeroedWindow) {
    // The oldest of the equal window strings (4060) is the node left in the tree.
    const EncodeResult result = Encode(Repeat(0, 17));
    ASSERT_EQ(result.code, 0);
    // The flag byte 0 announces a pair; 0xDC and 0xF give position 0xFDC = 4060, and 0xE + 3 is
    // length 17.
    EXPECT_EQ(result.stream, (Bytes{0x00, 0xDC, 0xFE}));
}

TEST(LzssEncode, GivesUpWhenTheStreamReachesInputLengthMinusEight) {
    // 55 literals: 64 stream bytes for 73 in, one below the limit of 65.
    const Bytes accepted = LiteralsThenZeros(55);
    // 55 literals and one pair are 56 items under 7 flag bytes: 55 + 2 + 7 = 64. One literal more
    // opens an eighth flag byte: 56 + 2 + 8 = 66, which is 74 - 8.
    const EncodeResult under = Encode(accepted);
    ASSERT_EQ(under.code, 0);
    EXPECT_EQ(under.stream.size(), 64u);
    EXPECT_EQ(DecodeAllocating(under.stream, 73).bytes, accepted);

    // 56 literals: 66 stream bytes for 74 in, exactly the limit.
    const EncodeResult at = Encode(LiteralsThenZeros(56));
    EXPECT_EQ(at.code, 1);
    EXPECT_TRUE(at.destinationNull);
}

TEST(LzssEncode, LengthOnlyModeReportsTheSameLengthAndAllocatesNothing) {
    auto codec = MakeCodec();
    const Bytes input = TextLike(3000, 7);
    std::uint8_t* destination = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(codec->Encode(input.data(), 3000, destination, length, false), 0);
    EXPECT_EQ(destination, nullptr);
    EXPECT_EQ(length, Encode(input).stream.size());
}

TEST(LzssEncode, RoundTripsAcrossSizesAndKindsOfData) {
    // Sizes gather around the limits: 17 is the shortest accepted input, 18 the longest pair, 4078
    // the first write position and 4096 the ring size.
    const std::size_t sizes[] = {0,    1,    16,   17,   18,   19,    35,    100,  4077,
                                 4078, 4095, 4096, 4097, 4113, 10000, 65536, 70000};
    struct Kind {
        const char* name;
        Bytes (*make)(std::size_t, std::uint32_t);
        bool compressible;
    };
    const Kind kinds[] = {
        {"zeros", [](std::size_t n, std::uint32_t) { return Repeat(0, n); }, true},
        {"ones", [](std::size_t n, std::uint32_t) { return Repeat(0xFF, n); }, true},
        {"text", TextLike, true},
        {"image", ImageLike, true},
        {"random", RandomBytes, false},
    };
    for (const Kind& kind : kinds) {
        for (std::size_t size : sizes) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(size));
            const Bytes input = kind.make(size, static_cast<std::uint32_t>(size));
            const EncodeResult result = Encode(input);
            if (result.code != 0) {
                EXPECT_TRUE(result.destinationNull);
                // A refusal is allowed for random data and for short input, but not for repetitive
                // data of 100 bytes or more.
                EXPECT_FALSE(kind.compressible && size >= 100);
                continue;
            }
            EXPECT_LT(result.stream.size() + 8, size);
            const DecodeResult back =
                DecodeAllocating(result.stream, static_cast<std::uint32_t>(size));
            EXPECT_EQ(back.code, 0);
            EXPECT_TRUE(back.bytes == input);
        }
    }
}

TEST(LzssEncode, OutputIsTheSameForFreshAndReusedCodecs) {
    const Bytes inputs[] = {Repeat(0, 20), Repeat(7, 40), LiteralsThenZeros(10), TextLike(9000, 4)};
    auto reused = MakeCodec();
    // Leave the ring, its mirror and the trees full of other data.
    EncodeWith(*reused, RandomBytes(20000, 9));
    for (const Bytes& input : inputs) {
        SCOPED_TRACE(input.size());
        const EncodeResult fresh = Encode(input);
        const EncodeResult again = EncodeWith(*reused, input);
        EXPECT_EQ(fresh.code, 0);
        EXPECT_EQ(again.code, 0);
        EXPECT_EQ(fresh.stream, again.stream);
        // The same input directly after itself: a ring that kept the previous run would offer
        // longer matches and change the stream.
        EXPECT_EQ(EncodeWith(*reused, input).stream, fresh.stream);
    }
}

}  // namespace
