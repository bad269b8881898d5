#pragma once
// Driver commands and checks of the lobby: what stands in the room, and the spot list's tap that
// is still leading on.
class Driver;

void RegisterLobbyCommands(Driver& driver);
