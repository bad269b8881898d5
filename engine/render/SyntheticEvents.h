#pragma once
// Pushes window-system events into the window backend's queue, as a person at the window would make
// them (tests of the window backend; xdotool does the same from outside under Xvfb).
namespace tn {

enum class SyntheticKey { Escape, Backspace };
enum class SyntheticWindowEvent { Minimized, Restored, Close };

class SyntheticEvents {
public:
    // Window pixels, y down, as the window system reports them.
    static void MouseButton(int x, int y, bool down);
    static void Key(SyntheticKey key);
    static void Window(SyntheticWindowEvent event);
    // The person drags the open window's border to w x h points (the size events follow).
    static void Resize(int w, int h);
};

} // namespace tn
