#pragma once
// What a screen on top still does after it has opened, before it hands play back: the level-clear
// screen counts its coins in and grows its buttons, the weekly reward flies its coins and closes by
// itself, the build history rebuilds a room spot by spot. A player waits for each of these, so
// `idle` does too. Nothing here holds the busy flag.
class UIManagerBase;

namespace ScreenSettle {
// The level-clear screen on top is still presenting (its reward row and coin shower, the count, the
// progress box, its buttons and the buildable mark), or the weekly reward is growing its boxes in,
// opening one or leaving.
bool LevelEndPresenting(const UIManagerBase* ui);
// The build history is rebuilding a room (after a completion or as a replay from the collection),
// growing its exit button back, or handing the lobby back after its close.
bool HistoryPlaying(const UIManagerBase* ui);
} // namespace ScreenSettle
