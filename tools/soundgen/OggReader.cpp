/*
 * Decodes in one forward pass: vorbisfile pulls bytes through a read callback that advances a
 * cursor over the caller's string, and the first channel of each decoded block is appended to the
 * result.
 */
#include "OggReader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

struct OggMemory {
    const std::string* bytes;
    size_t pos = 0;
};

size_t OggMemoryRead(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<OggMemory*>(source);
    // Clamped to what is left, so at the end it returns 0, which vorbisfile takes as end of file.
    const size_t n = std::min(size * count, m->bytes->size() - m->pos);
    std::memcpy(ptr, m->bytes->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

} // namespace

std::vector<float> OggReader::Decode(const std::string& bytes, int* sampleRate) {
    OggMemory source{&bytes};
    OggVorbis_File file;
    // Without a seek callback the stream is treated as unseekable.
    ov_callbacks callbacks{OggMemoryRead, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return {};
    const vorbis_info* info = ov_info(&file, -1);
    if (sampleRate) *sampleRate = info ? static_cast<int>(info->rate) : 0;
    std::vector<float> out;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n <= 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return out;
}
