#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/ByteWriter.h"
#include "demoassets/AssetFiles.h"

namespace demoassets {
namespace {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

int Quantise(float sample, int levels) {
    return static_cast<int>(std::lround(std::clamp(sample, -1.0f, 1.0f) * (levels - 1)));
}

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool WriteWav(const std::string& path, const Sound& sound, int bits) {
    const std::uint32_t bytesPerSample = bits / 8;
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * bytesPerSample);
    ByteWriter out;
    out.Append(std::string_view("RIFF"));
    out.U32(36 + dataSize);
    out.Append(std::string_view("WAVEfmt "));
    out.U32(16);
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(sound.channels));
    out.U32(static_cast<std::uint32_t>(sound.rate));
    out.U32(static_cast<std::uint32_t>(sound.rate * sound.channels) * bytesPerSample);
    out.U16(static_cast<std::uint16_t>(sound.channels * bytesPerSample));
    out.U16(static_cast<std::uint16_t>(bits));
    out.Append(std::string_view("data"));
    out.U32(dataSize);
    for (float s : sound.samples) {
        if (bits == 8) {
            out.U8(static_cast<std::uint8_t>(128 + Quantise(s, 128)));
        } else {
            out.U16(static_cast<std::uint16_t>(Quantise(s, 32768)));
        }
    }
    return WriteBytes(path, out.Bytes());
}

bool WriteOgg(const std::string& path, const Sound& sound) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, 0.6f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20261219);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
    const std::size_t frames = sound.samples.size() / sound.channels;
    bool ended = false;
    for (std::size_t done = 0; !ended;) {
        const std::size_t n = std::min<std::size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f) {
                for (int c = 0; c < sound.channels; ++c) {
                    buffer[c][f] = sound.samples[(done + f) * sound.channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return WriteBytes(path, out);
}

}  // namespace demoassets
