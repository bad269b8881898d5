#pragma once
// `record get FIELD` / `record set FIELD VALUE`: the scene's live player record, by field name, so a
// scenario can start from the coins, lives or boosters it needs.
class Driver;

void RegisterRecordCommands(Driver& driver);
