#pragma once
// A sound from assets/ (WAV or OGG), by resource path without extension ("Sounds/Click").
// Decoded once; length() is measured from the decoded samples.
#include <memory>
#include <string>

namespace tn {

class AudioClip {
public:
    // Cached by path; null (and one log line) when the file is missing or does not decode.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    static void ClearCache();

    // The file's name without folder or extension.
    const std::string& name() const { return _name; }
    const std::string& resourcePath() const { return _path; }
    // Seconds.
    float length() const { return _length; }

    struct Impl;
    AudioClip(std::string path, std::string name, float length, std::shared_ptr<Impl> impl);
    Impl* impl() const { return _impl.get(); }

private:
    std::string _path;
    std::string _name;
    float _length = 0;
    std::shared_ptr<Impl> _impl;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace tn
