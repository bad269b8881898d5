#pragma once
// A sound from assets/ (WAV or OGG), by resource path without extension ("Sounds/Click").
// Its length is read from the stream's header; samples are decoded only when a channel plays it
// (long looping music streams instead). With the null backend (headless runs) nothing is decoded
// and the length is read when first asked for, so neither start-up nor a few minutes of music cost
// decoding time or memory.
#include <memory>
#include <string>

namespace tn {

class AudioClip {
public:
    // Cached by path; null (and one log line) when the file is missing or, with a sound device,
    // does not decode (with the null backend that shows at the first length(), which is then 0).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    static void ClearCache();

    // The file's name without folder or extension.
    const std::string& name() const { return _name; }
    const std::string& resourcePath() const { return _path; }
    // Seconds.
    float length() const;

    struct Impl;
    // A negative length is measured when first asked for.
    AudioClip(std::string path, std::string name, float length, std::shared_ptr<Impl> impl);
    Impl* impl() const { return _impl.get(); }

private:
    // Seconds of sound in the decoded samples; negative when it does not decode.
    static float MeasureLength(Impl& impl);
    std::string _path;
    std::string _name;
    mutable float _length = 0;
    std::shared_ptr<Impl> _impl;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace tn
