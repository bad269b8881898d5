#pragma once
// The driver's `ads` command: the house-ad provider's fill rate and load failures, and showing ads
// through AdManager as the game would.
class Driver;

void RegisterAdCommands(Driver& driver);
