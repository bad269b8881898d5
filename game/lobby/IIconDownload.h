#pragma once
// The promoted game's icon for the cross-promotion button: fetches the picture at a web address and
// calls back with it, or with null when the fetch fails. Nothing in the game serves it yet: without
// it there is no icon and the button stays hidden.
#include <functional>
#include <memory>
#include <string>

namespace tn {
class Sprite;
}

class IIconDownload {
public:
    virtual ~IIconDownload() = default;
    virtual void DownloadIcon(const std::string& url, std::function<void(std::shared_ptr<tn::Sprite>)> done) = 0;
};
