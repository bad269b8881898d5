#pragma once
// The driver commands that need only the engine: time, input, application state, clock, prefs,
// screenshots and the basic dump.
class Driver;

void RegisterCoreCommands(Driver& driver);
