#pragma once
// A text whose characters can be shown one by one (typed-out text).
namespace tn {

class ITextRevealTarget {
public:
    virtual int GetVisibleCharacters() const = 0;
    virtual void SetVisibleCharacters(int count) = 0;
    virtual int GetCharacterCount() const = 0;

protected:
    ~ITextRevealTarget() = default;
};

} // namespace tn
