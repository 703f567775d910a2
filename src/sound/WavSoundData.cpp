/*
 * Reads RIFF WAVE sounds in two modes that walk the chunks alike: the form, then fmt, then data.
 * Load works on the file's bytes in memory and points pcm_ at the samples; Open keeps a stream,
 * from which Read and Seek then serve the sound piece by piece. Positions and the end count bytes
 * from the first sample, so only Seek adds the data chunk's place in the file.
 */
#include "sound/WavSoundData.h"

#include <algorithm>
#include <cstdio>

#include "app/ByteReader.h"
#include "platform/sound/RiffReader.h"

namespace {

constexpr std::uint32_t kWave = platform::FourCc('W', 'A', 'V', 'E');
constexpr std::uint32_t kFmt = platform::FourCc('f', 'm', 't', ' ');
constexpr std::uint32_t kData = platform::FourCc('d', 'a', 't', 'a');

// Fewer bytes carry no byte rate or block align: such a format is refused.
constexpr std::uint32_t kShortestFmt = 16;

// The fmt chunk's first bytes, at most the 18 of the format; the rest stays zero.
platform::WaveFormat ReadFormat(platform::RiffReader& riff, const platform::RiffChunk& fmt) {
    std::uint8_t bytes[platform::kWaveFormatBytes] = {};
    riff.Read(bytes, std::min<std::uint32_t>(fmt.size, sizeof bytes));
    ByteReader r(bytes, sizeof bytes);
    platform::WaveFormat format;
    format.formatTag = r.U16();
    format.channels = r.U16();
    format.samplesPerSec = r.U32();
    format.avgBytesPerSec = r.U32();
    format.blockAlign = r.U16();
    format.bitsPerSample = r.U16();
    // A 16-byte chunk ends before this field, so the zeroed bytes make it 0.
    format.extraSize = r.U16();
    return format;
}

}  // namespace

WavSoundData::~WavSoundData() {
    Close();
}

void WavSoundData::Close() {
    file_.Close();
}

std::uint8_t WavSoundData::Load(std::string_view name) {
    if (file_.Load(name) == nullptr) {
        return 1;
    }
    platform::RiffReader riff(file_.GetData(), file_.GetSize());
    if (!riff.IsOpen()) {
        return 3;
    }
    platform::RiffChunk form, fmt, data;
    if (!riff.FindRiff(kWave, form)) {
        return 4;
    }
    if (!riff.FindChunk(kFmt, form, fmt) || fmt.size < kShortestFmt) {
        return 5;
    }
    fmtSize_ = fmt.size;
    format_ = ReadFormat(riff, fmt);
    // Leaves fmt, whose size may exceed what was read, before the next search.
    riff.Ascend(fmt);
    if (!riff.FindChunk(kData, form, data)) {
        return 6;
    }
    dataLength_ = WholeFrames(data.size);
    endPosition_ = dataLength_;
    ringSize_ = dataLength_;
    desc_.bufferBytes = dataLength_;
    // Not a copy: the file's bytes must stay loaded for as long as the samples are read.
    pcm_ = file_.GetData() + data.dataOffset;
    loaded_ = 1;
    return 0;
}

std::uint8_t WavSoundData::Open(std::string_view name) {
    Close();
    if (file_.OpenStream(name, "rb") != 0) {
        return 1;
    }
    platform::RiffReader riff(file_.GetStream());
    if (!riff.IsOpen()) {
        Close();
        return 2;
    }
    platform::RiffChunk form, fmt, data;
    if (!riff.FindRiff(kWave, form)) {
        Close();
        return 3;
    }
    if (!riff.FindChunk(kFmt, form, fmt) || fmt.size < kShortestFmt) {
        Close();
        return 4;
    }
    fmtSize_ = fmt.size;
    format_ = ReadFormat(riff, fmt);
    if (format_.formatTag != platform::kWaveFormatPcm) {
        Close();
        return 5;
    }
    riff.Ascend(fmt);
    if (!riff.FindChunk(kData, form, data)) {
        Close();
        return 6;
    }
    dataLength_ = WholeFrames(data.size);
    endPosition_ = dataLength_;
    // At 176400 bytes per second and 4-byte frames the ring takes 352800 bytes, but a sound of
    // 100000 bytes gets 100000; the 64-bit product cannot wrap.
    ringSize_ = WholeFrames(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(2ull * format_.avgBytesPerSec, dataLength_)));
    dataOffset_ = data.dataOffset;
    desc_.bufferBytes = ringSize_;
    loaded_ = 1;
    streaming_ = 1;
    return 0;
}

std::uint8_t WavSoundData::Read(void* destination, std::uint32_t& length) {
    if (!streaming_) {
        length = 0;
        return 2;
    }
    std::uint8_t result = 0;
    // With the end at 1000, a request for 200 bytes at 900 shrinks to 100 and returns 1. One that
    // stops exactly at the end still returns 0; the next gets nothing and 1.
    if (static_cast<std::uint64_t>(position_) + length > endPosition_) {
        length = endPosition_ > position_ ? endPosition_ - position_ : 0;
        result = 1;
    }
    const std::uint32_t wanted = WholeFrames(length);
    std::FILE* stream = file_.GetStream();
    const std::size_t got = wanted && stream ? std::fread(destination, 1, wanted, stream) : 0;
    if (got < wanted) {
        result = 1;
    }
    // The caller learns how much was really written; FillPass carries the difference over to its
    // next pass.
    length = static_cast<std::uint32_t>(got);
    position_ += length;
    return result;
}

std::uint8_t WavSoundData::Seek(std::uint32_t position) {
    if (!streaming_) {
        return 1;
    }
    // A refused seek leaves the position as it was; in an empty sound even 0 is refused.
    if (position >= endPosition_) {
        return 2;
    }
    position_ = position;
    std::FILE* stream = file_.GetStream();
    if (stream) {
        std::fseek(stream, static_cast<long>(dataOffset_ + position), SEEK_SET);
    }
    return 0;
}
