#pragma once
// The offscreen frame as a list of drawing steps, kept from one frame to the next so that only the
// pixels whose steps changed are drawn again (a board where one tile moves redraws that tile's
// neighbourhood, not 1080 x 1920 pixels). Every step is drawn the same way whether the frame is drawn
// whole or in part, so both give the same bytes. Internal to render/.
#include "core/EngineContext.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tn {

struct Texture;

struct DrawStep {
    enum class Type : uint8_t { Clear, Fill, Blit, Copy, Geometry };
    Type type = Type::Fill;
    SDL_Rect clip{};          // the clip in force when it was drawn (the whole target when none)
    bool hasClip = false;     // a clip was pushed (SDL was told none otherwise)
    SDL_Rect dst{};           // Clear/Fill: the rectangle; Blit/Copy: the destination
    SDL_Rect src{};           // Blit/Copy: texels
    SDL_Color color{};        // fill colour or texture tint
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    int flip = 0;             // Copy only
    std::shared_ptr<Texture> texture;
    uint64_t textureSerial = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry, in the list's buffers
    SDL_Rect bounds{};        // every pixel the step may touch (inside its clip)
    // SDL's scaled copies and triangles sample differently under another clip, even one that holds
    // them: such a step is redrawn whole, with its own clip, inside one redrawn area.
    bool needsWhole = false;
    uint64_t hash = 0;
};

class DrawList {
public:
    // True between Begin and End of an offscreen frame: drawing calls record instead of drawing.
    static bool recording() { return Ctx()._recording; }
    // Starts recording a frame for the surface; steps go into the new list.
    static void Begin();
    // Works out what changed since the last frame and draws only that. Returns the pixels drawn.
    static int64_t End();
    // The surface holds something the lists do not know (another backend, a drawing call outside a frame).
    static void Invalidate() { Ctx()._valid = false; }
    // A backend opens or closes: the kept steps (and the textures they hold) go.
    static void Forget();

    static void Add(DrawStep step, const SDL_Vertex* vertices = nullptr, int vertexCount = 0, const int* indices = nullptr,
                    int indexCount = 0);
    // Draws one step now, cut by its own clip and `area`.
    static void Execute(const DrawStep& step, const SDL_Rect& area, const SDL_Vertex* vertices, const int* indices);
    // The current clip as a step stores it.
    static SDL_Rect CurrentClip();

private:
    struct Frame {
        std::vector<DrawStep> steps;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() { steps.clear(); vertices.clear(); indices.clear(); }
    };
    static bool Same(const DrawStep& a, const Frame& fa, const DrawStep& b, const Frame& fb);
    static inline uint32_t _generation = 0;
    struct ContextState {  // this class's part of the engine context
        bool _recording = false;
        bool _replaying = false;
        bool _valid = false;
        SDL_Surface* _surface = nullptr;
        int _width = 0, _height = 0;
        Frame _previous, _current;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
