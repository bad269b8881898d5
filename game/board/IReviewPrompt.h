#pragma once
// What a cleared stage asks for when the review prompt is due: the prompt registered as "Review",
// opened with Set(index). Nothing in the game serves it yet; with nothing plugged into
// Uplink<IReviewPrompt> no prompt opens.
class IReviewPrompt {
public:
    virtual ~IReviewPrompt() = default;
    // Opens the prompt; true when it exists.
    virtual bool OpenReviewPopup(int index) = 0;
};
