#pragma once
// The drawable size in pixels (y up, origin at the bottom-left), set by the active backend.
namespace tn {
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static float dpi() { return _dpi; }
    static void SetSize(int w, int h) { _width = w; _height = h; }
    static void SetDpi(float d) { _dpi = d; }

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline float _dpi = 96;
};
} // namespace tn
