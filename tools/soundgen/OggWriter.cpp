/*
 * Encodes mono samples to an Ogg Vorbis stream in memory, then writes it to disk in one call.
 * Samples pass through libvorbis as blocks, then packets, which libogg gathers into pages appended
 * to one string. The three header packets go first, and a zero-length write after the last sample
 * drains the encoder. Nothing touches the disk until encoding has succeeded.
 */
#include "OggWriter.h"

#include "core/Log.h"
#include "storage/Files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <filesystem>

namespace {

void OggAppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

std::string OggWriter::Encode(const std::vector<float>& samples, int sampleRate, double quality, uint32_t streamId) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Triplenest soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial number non-negative as an int; ids that differ only in the top bit
    // share one, as 0x80000001 and 1 do.
    ogg_stream_init(&stream, static_cast<int>(streamId & 0x7FFFFFFF));

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out now, since Vorbis requires audio to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) OggAppendPage(out, page);

    const size_t chunk = 4096;
    bool ended = false;
    for (size_t at = 0; !ended;) {
        // 10000 samples go in as 4096, 4096 and 1808; the fourth pass gets 0 and marks the end.
        // Empty input gets there on the first pass.
        const size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the bitrate manager hands them out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    OggAppendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) OggAppendPage(out, page);

    ogg_stream_clear(&stream);
    // Block and DSP state go before the info they were set up from.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool OggWriter::Write(const std::string& path, const std::vector<float>& samples, int sampleRate, double quality,
                      uint32_t streamId) {
    const std::string bytes = Encode(samples, sampleRate, quality, streamId);
    // Encode returns an empty string only when the encoder setup rejects the rate or quality, so
    // the message names both.
    if (bytes.empty()) {
        tn::Log::Error("'{}': the Vorbis encoder refused {} Hz at quality {}", path, sampleRate, quality);
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty() && !tn::Files::CreateDirectories(folder)) return false;
    return tn::Files::WriteAtomic(path, bytes);  // says what failed
}
