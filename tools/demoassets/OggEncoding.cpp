/*
 * Encodes a whole sound into an Ogg Vorbis file held in memory. Samples pass through libvorbis in
 * chunks, come out as packets, are gathered into pages by the ogg stream and are appended to the
 * result. The loop runs until the page marked as end of stream has been copied.
 */
#include "demoassets/OggEncoding.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace demoassets {
namespace {

// A page only points into the stream's memory, which later calls on the stream may reuse, so both
// parts are copied at once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The granule position of a page lies in header bytes 6 to 13; the checksum covers it.
void ClaimMore(ogg_page& page, std::int64_t extraFrames) {
    if (extraFrames == 0) {
        return;
    }
    const std::uint64_t granule =
        static_cast<std::uint64_t>(ogg_page_granulepos(&page) + extraFrames);
    // Lowest byte first: a granule position of 1500, 0x5DC, is stored as DC 05 and six zeros.
    for (int i = 0; i < 8; ++i) {
        page.header[6 + i] = static_cast<unsigned char>(granule >> (8 * i));
    }
    ogg_page_checksum_set(&page);
}

}  // namespace

std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate,
                                       float quality, std::int64_t extraFrames) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing closes the header pages here, because Vorbis in Ogg requires audio to begin on a
    // fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page);
    }

    const std::size_t frames = samples.size() / channels;
    const std::size_t chunk = 1024;
    bool ended = false;
    for (std::size_t done = 0; !ended;) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass finds 0.
        const std::size_t n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t f = 0; f < n; ++f) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][f] = samples[(done + f) * channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        } else {
            // Writing 0 frames tells the encoder that the input is over; only then does it mark a
            // last packet, whose page sets ended below. An empty sound gets here on the first
            // pass.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // A claim needs pages before the last: then every packet gets a page of its own.
                while ((extraFrames != 0 ? ogg_stream_flush(&stream, &page)
                                         : ogg_stream_pageout(&stream, &page)) != 0) {
                    if (ogg_page_eos(&page)) {
                        ended = true;
                        // Must come before the copy, since it alters the page's header in place.
                        ClaimMore(page, extraFrames);
                    }
                    Append(out, page);
                }
            }
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace demoassets
