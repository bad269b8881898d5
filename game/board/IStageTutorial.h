#pragma once
// What the stage loader asks of the level scene once a lesson stage's board is down: play its
// lesson. The level scene's lesson overlay implements it and plugs itself into
// Uplink<IStageTutorial> while it lives; with nothing plugged every stage plays like any other.
class IStageTutorial {
public:
    virtual ~IStageTutorial() = default;
    // Starts the lesson of `stage` (1, 4 or 14); true when one started (the lesson then holds
    // the busy flag and clears it itself).
    virtual bool PlayTutorial(int stage) = 0;
};
