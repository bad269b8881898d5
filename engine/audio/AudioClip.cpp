#include "audio/AudioClip.h"

#include "audio/Audio.h"
#include "audio/AudioClipData.h"
#include "audio/MixerDevice.h"
#include "core/EngineContext.h"
#include "core/Log.h"
#include "resources/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace tn {

namespace {
struct ClipCacheState {  // this file's part of the engine context
    std::map<std::string, AudioClipRef> cache;
    std::set<std::string> missing;
};
std::map<std::string, AudioClipRef>& Cache() { return EngineContext::Current().Get<ClipCacheState>().cache; }
std::set<std::string>& Missing() { return EngineContext::Current().Get<ClipCacheState>().missing; }

// WAV length without a device: SDL parses WAV on its own.
float WavLength(const std::string& bytes) {
    SDL_AudioSpec wavFormat{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buf, &len)) return -1;
    SDL_FreeWAV(buf);
    int bps = wavFormat.freq * wavFormat.channels * static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
    return bps > 0 ? static_cast<float>(len) / static_cast<float>(bps) : -1.0f;
}
// Length read from the stream (WAV header, Ogg pages) without decoding the samples: a silent run
// needs only the length, and decoding a few minutes of music costs half a second and tens of MB.
float StreamLength(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    if (!music) return -1;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return seconds > 0 ? static_cast<float>(seconds) : -1.0f;
}
} // namespace

// Freeing a chunk after its device closed is safe in SDL_mixer (it only frees the buffer).
AudioClip::Impl::~Impl() {
    if (chunk) Mix_FreeChunk(chunk);
}

Mix_Chunk* AudioClip::Impl::Chunk() {
    if (!MixerDevice::isOpen()) return nullptr;
    if (chunk && generation == MixerDevice::generation()) return chunk;
    if (chunk) Mix_FreeChunk(chunk);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    chunk = Mix_LoadWAV_RW(rw, 1);
    generation = MixerDevice::generation();
    if (!chunk) Log::Warning("audio '{}' does not decode: {}", file, Mix_GetError());
    return chunk;
}

AudioClip::AudioClip(std::string path, std::string name, float length, std::shared_ptr<Impl> impl)
    : _path(std::move(path)), _name(std::move(name)), _length(length), _impl(std::move(impl)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    if (Missing().count(resourcePath)) return nullptr;
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Missing().insert(resourcePath);
        Log::Warning("audio clip '{}': {}", resourcePath, why);
        return nullptr;
    };
    std::string file = Resources::ResolveFile(resourcePath, {".wav", ".ogg"});
    if (file.empty()) return fail("no .wav or .ogg file under the assets root");
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return fail("empty file " + file);

    Audio::EnsureOpen();
    auto impl = std::make_shared<Impl>();
    impl->file = file;
    impl->bytes = std::move(bytes);
    std::string name = std::filesystem::path(resourcePath).stem().string();
    float length = -1;
    // Silent runs measure a clip when its length is first needed; a device measures it now, so a
    // clip that will not play is refused up front.
    if (!Audio::isNull()) {
        length = MeasureLength(*impl);
        if (length < 0) return fail("does not decode");
    }
    auto clip = std::make_shared<AudioClip>(resourcePath, name, length, std::move(impl));
    cache.emplace(resourcePath, clip);
    return clip;
}

float AudioClip::MeasureLength(Impl& impl) {
    // From the stream's header first: music that streams is never decoded whole.
    if (MixerDevice::isOpen())
        if (float seconds = StreamLength(impl.bytes); seconds >= 0) return seconds;
    if (Mix_Chunk* c = impl.Chunk(); c && MixerDevice::bytesPerSecond() > 0)
        return static_cast<float>(c->alen) / static_cast<float>(MixerDevice::bytesPerSecond());
    if (!MixerDevice::isOpen()) return WavLength(impl.bytes);
    return -1;
}

float AudioClip::length() const {
    if (_length < 0 && _impl) {
        _length = MeasureLength(*_impl);
        if (_length < 0) {
            // With a device the decoder has already said why.
            if (!MixerDevice::isOpen()) Log::Warning("audio clip '{}': does not decode", _path);
            _length = 0;
        }
    }
    return std::max(_length, 0.0f);
}

void AudioClip::ClearCache() {
    Cache().clear();
    Missing().clear();
}

} // namespace tn
