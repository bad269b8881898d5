#pragma once
// Driver commands and dump members of the level scene: the board, the tray, the stage.
class Driver;

void RegisterBoardCommands(Driver& driver);
