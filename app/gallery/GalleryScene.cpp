/*
 * Registers a builder that fills the scene named "Gallery" with one canvas of sample widgets, made
 * entirely in code at fixed positions. Small helpers create a rectangle and attach an image, text
 * or button to it, and each section builder combines them for one band of the screen. A single
 * GalleryMotion sits on the canvas and is handed to the sections that need it: the Play button
 * reports clicks to it, and the bottom band gives it the objects it moves and the label it
 * updates. It therefore has to exist before those sections are built. Button and slider handlers
 * keep Refs, because they outlive the builder that made them.
 */
#include "templates/Theme.h"
#include "gallery/GalleryScene.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "gallery/GalleryMotion.h"
#include "particles/ParticleSystem.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/GridLayoutGroup.h"
#include "ui/Image.h"
#include "ui/ScrollRect.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/VerticalLayoutGroup.h"

#include <fmt/format.h>

#include <string>

using namespace tn;

namespace {

// Soft palette.
constexpr Color kInk = Theme::Ink;
constexpr Color kMuted = Theme::GreyDark;
constexpr Color kMint = Theme::Green;
constexpr Color kSky = Theme::Sky;
constexpr Color kCoral = Theme::Stop;
constexpr Color kSun = Theme::Gold;
constexpr Color kLavender = Theme::Lilac;
constexpr Color kSand = Theme::CreamEdge;

// With a border of 0 the sprite keeps whatever border it has; otherwise all four sides get the
// same width. A sprite that fails to load comes back null, so test the result before reading
// through it.
SpriteRef UiSprite(const std::string& name, float border = 0) {
    SpriteRef s = Sprite::Load("Sprites/UI/" + name);
    if (s && border > 0) s->border = {border, border, border, border};
    return s;
}

// A rectangle centred at (x, y) from the screen centre, in canvas units.
GameObject* Box(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    // The offset is measured from the centre of the parent, which is the screen centre only for
    // direct children of the canvas. PlayBurst at (0, 0) under the Play button therefore sits in
    // the middle of that button.
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {x, y}, {w, h});
    return go;
}

// Fills the parent, less the same inset on all four sides; the size follows the parent, so only
// the parent needs a fixed rectangle.
GameObject* Stretched(const std::string& name, Transform* parent, float inset = 0) {
    GameObject* go = GameObject::CreateUI(name, parent);
    go->rectTransform()->Stretch(inset, inset, inset, inset);
    return go;
}

// The sprite may be null, as for the scroll viewport and the loading bar's fill, which are given
// only a colour.
Image* AddImage(GameObject* go, const SpriteRef& sprite, Color color, ImageType type = ImageType::Simple) {
    Image* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->SetColor(color);
    img->type = type;
    return img;
}

Text* AddText(GameObject* go, const std::string& text, float size, Color color, Alignment align = Alignment::MiddleCenter,
              bool bold = false) {
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetBold(bold);
    return t;
}

// The box is centred on x but the text is left-aligned in it, so the words begin at x - w / 2. For
// the grid that is 255 - 235 = 20, the left edge of the 470-wide panel below it.
Text* Caption(Transform* parent, const std::string& text, float x, float y, float w = 460) {
    return AddText(Box("Caption", parent, x, y, w, 44), text, 30, kMuted, Alignment::MiddleLeft, true);
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& label, float x, float y, Color color) {
    GameObject* go = Box(name, parent, x, y, 300, 120);
    AddImage(go, UiSprite("Button", 44), color, ImageType::Sliced);
    Button* b = go->AddComponent<Button>();
    AddText(Stretched("Label", go->transform()), label, 42, Color::white(), Alignment::MiddleCenter, true);
    return b;
}

// Returned by value, so each caller can adjust its own copy: the Play burst changes the loop,
// count and colours without touching the looping confetti at the bottom. The longest life, 1.4 s,
// is shorter than the 1.6 s duration.
ParticleDefinition Confetti() {
    ParticleDefinition d;
    d.burstCount = 28;
    d.duration = 1.6f;
    d.loop = true;
    d.lifetimeMin = 0.9f;
    d.lifetimeMax = 1.4f;
    d.speedMin = 380;
    d.speedMax = 720;
    d.direction = 90;
    d.spread = 70;
    d.gravity = 900;
    d.startSizeMin = 34;
    d.startSizeMax = 56;
    d.scaleStart = 1;
    d.scaleEnd = 0.3f;
    d.colorStart = Theme::Gold;
    d.colorEnd = Color{Theme::HeartRed.r, Theme::HeartRed.g, Theme::HeartRed.b, 0.5f};
    d.rotationSpeedMin = -240;
    d.rotationSpeedMax = 240;
    d.sprite = "Sprites/UI/Spark";
    return d;
}

void BuildHeader(Transform* root) {
    AddText(Box("Title", root, 0, 850, 1000, 100), "Widget gallery", 76, kInk, Alignment::MiddleCenter, true);
    AddText(Box("Subtitle", root, 0, 782, 1000, 50), "Triplenest interface toolkit", 36, kMuted);

    GameObject* panel = Box("Paragraph", root, 0, 590, 980, 290);
    AddImage(panel, UiSprite("Panel", 32), Color::white(), ImageType::Sliced);
    // The inset of 40 leaves 900 x 210 units of the 980 x 290 panel for the text, and the wrap
    // width follows from that.
    Text* p = AddText(Stretched("Text", panel->transform(), 40),
                      "Wrapped text flows to the width of its panel. <size=54>Bigger words</size>, <b>bold words</b>, "
                      "<color=#E0775F>coloured words</color> and inline icons <sprite=0> <sprite=1> <sprite=2> "
                      "sit right on the line.",
                      38, kInk, Alignment::UpperLeft);
    p->SetWrap(true);
    p->SetLineSpacing(1.08f);
}

void BuildButtons(Transform* root, GalleryMotion* motion) {
    // Buttons are 300 wide and their centres 340 apart, which leaves gaps of 40; a wider button
    // needs a wider step.
    Button* play = MakeButton(root, "Play", "Play", -340, 355, kMint);
    MakeButton(root, "Shop", "Shop", 0, 355, kSky);
    Button* locked = MakeButton(root, "Locked", "Locked", 340, 355, kCoral);
    locked->interactable = false;

    // A burst from the Play button on every click.
    GameObject* fx = Box("PlayBurst", play->transform(), 0, 0, 0, 0);
    auto* burst = fx->AddComponent<ParticleSystem>();
    burst->definition = Confetti();
    // The shared definition loops, so both looping and playing on awake are switched off here; the
    // click handler is then what starts the burst.
    burst->definition.loop = false;
    burst->definition.burstCount = 18;
    burst->definition.colorStart = Theme::Green;
    burst->definition.colorEnd = Color{Theme::Sky.r, Theme::Sky.g, Theme::Sky.b, 0};
    burst->playOnAwake = false;
    Ref<ParticleSystem> burstRef = burst;
    Ref<GalleryMotion> motionRef = motion;
    // The Refs are captured by value and looked up on every click, so a burst or motion component
    // that has gone is skipped. The two checks are separate: losing the effect does not stop the
    // counting.
    play->onClick += [burstRef, motionRef] {
        if (ParticleSystem* b = burstRef.Get()) b->Play();
        if (GalleryMotion* m = motionRef.Get()) m->CountClick();
    };
}

void BuildSlider(Transform* root) {
    // The track spans x from -440 to 260 and the value label starts at 390 - 110 = 280, so the two
    // stay 20 apart.
    GameObject* go = Box("Slider", root, -90, 220, 700, 30);
    AddImage(go, UiSprite("Track", 12), kSand, ImageType::Sliced);
    Slider* slider = go->AddComponent<Slider>();
    GameObject* fillArea = Stretched("FillArea", go->transform());
    GameObject* fill = Stretched("Fill", fillArea->transform());
    AddImage(fill, UiSprite("Track", 12), kMint, ImageType::Sliced);
    GameObject* handleArea = Stretched("HandleArea", go->transform());
    GameObject* handle = GameObject::CreateUI("Handle", handleArea->transform());
    handle->rectTransform()->SetSizeDelta({72, 42});  // anchors span the height: 30 + 42
    AddImage(handle, UiSprite("Knob"), Color::white())->preserveAspect = true;
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = handle->GetComponent<Image>();
    Text* value = AddText(Box("Value", root, 390, 220, 220, 60), "Volume 60%", 34, kInk, Alignment::MiddleLeft);
    Ref<Text> valueRef = value;
    slider->onValueChanged += [valueRef](float v) {
        // Adding 0.5 before the cast rounds to the nearest percent instead of cutting off: 0.456
        // gives 46.1 and shows 46, not 45.
        if (Text* t = valueRef.Get()) t->SetText(fmt::format("Volume {}%", static_cast<int>(v * 100 + 0.5f)));
    };
    // The handler is not called for this first value, so the label's starting text, "Volume 60%",
    // has to be kept in step with it by hand.
    slider->SetValueWithoutNotify(0.6f);
}

void BuildScrollView(Transform* root) {
    Caption(root, "Scroll view", -250, 165);
    GameObject* panel = Box("ScrollView", root, -250, -140, 480, 560);
    AddImage(panel, UiSprite("Panel", 32), Color::white(), ImageType::Sliced);
    ScrollRect* scroll = panel->AddComponent<ScrollRect>();
    scroll->horizontal = false;

    GameObject* viewport = Stretched("Viewport", panel->transform(), 18);
    viewport->rectTransform()->SetSizeDelta({-36 - 30, -36});  // room for the scrollbar on the right
    // The width lost to the scrollbar comes off both sides, so the viewport moves left by half of
    // it. It is 480 - 66 = 414 wide and centred at -15, reaching from -222 to 192 in the panel:
    // the left inset stays 18, and the bar at 204 to 218 is clear of it.
    viewport->rectTransform()->SetAnchoredPosition({-15, 0});
    AddImage(viewport, nullptr, Color(1, 1, 1, 0.01f));  // catches drags between rows

    GameObject* content = GameObject::CreateUI("Content", viewport->transform());
    RectTransform* crt = content->rectTransform();
    // Anchored along the viewport's top edge with its pivot there too, so the list grows downwards
    // as its height increases. The height starts at 0 and comes from the layout group: 14 rows of
    // 76, 13 gaps of 12 and 12 of padding make 1232, more than the viewport's 524, so there is
    // something to scroll.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 12;
    list->padding = {6, 6, 6, 6};
    list->childControlWidth = true;
    list->resizeToContents = true;

    const Color tints[] = {kMint, kSky, kCoral, kSun, kLavender};
    for (int i = 0; i < 14; ++i) {
        GameObject* row = GameObject::CreateUI(fmt::format("Row{}", i + 1), content->transform());
        // The width is left at 0 because the layout group controls it; the height of 76 is the
        // row's own.
        row->rectTransform()->SetSizeDelta({0, 76});
        Color tint = tints[i % 5];
        AddImage(row, UiSprite("Tile", 16), Color::Lerp(tint, Color::white(), 0.55f), ImageType::Sliced);
        row->AddComponent<Button>();  // rows press like list items
        GameObject* chip = GameObject::CreateUI("Chip", row->transform());
        chip->rectTransform()->SetAnchoredRect({0, 0.5f}, {44, 0}, {48, 48});
        AddImage(chip, UiSprite("Tile", 16), tint, ImageType::Sliced);
        GameObject* label = Stretched("Label", row->transform());
        // Replaces the plain stretch to clear the chip, which covers 20 to 68 from the row's left
        // edge; text starting at 90 leaves a gap of 22.
        label->rectTransform()->Stretch(90, 0, 20, 0);
        AddText(label, fmt::format("Item {}  <sprite={}>", i + 1, i % 3), 34, kInk, Alignment::MiddleLeft);
    }
    scroll->content = crt;
    scroll->viewport = viewport->rectTransform();

    GameObject* track = GameObject::CreateUI("Scrollbar", panel->transform());
    track->rectTransform()->SetAnchors({1, 0}, {1, 1});
    track->rectTransform()->SetPivot({1, 0.5f});
    track->rectTransform()->SetSizeDelta({14, -52});
    track->rectTransform()->SetAnchoredPosition({-22, 0});
    AddImage(track, UiSprite("Track", 7), kSand, ImageType::Sliced);
    GameObject* slide = Stretched("SlidingArea", track->transform());
    GameObject* handle = Stretched("Handle", slide->transform());
    AddImage(handle, UiSprite("Track", 7), kSky, ImageType::Sliced);
    Scrollbar* bar = track->AddComponent<Scrollbar>();
    bar->handleRect = handle->rectTransform();
    bar->direction = ScrollbarDirection::BottomToTop;
    bar->targetGraphic = handle->GetComponent<Image>();
    scroll->verticalScrollbar = bar;
}

void BuildGrid(Transform* root) {
    Caption(root, "Grid of images", 255, 165, 470);
    GameObject* panel = Box("Grid", root, 255, -45, 470, 370);
    AddImage(panel, UiSprite("Panel", 32), Color::white(), ImageType::Sliced);
    GameObject* cells = Stretched("Cells", panel->transform(), 24);
    auto* grid = cells->AddComponent<GridLayoutGroup>();
    // Three columns take 3 * 126 + 2 * 14 = 406 of the 422 units inside the inset, and three rows
    // take 316 of 322. Larger cells or spacing would overflow the panel.
    grid->cellSize = {126, 96};
    grid->spacing = {14, 14};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = Alignment::MiddleCenter;
    const Color tints[] = {kMint, kSky, kCoral, kSun, kLavender, Theme::SkyLight};
    const char* icons[] = {"Coin", "Heart", "Star"};
    for (int i = 0; i < 9; ++i) {
        GameObject* cell = GameObject::CreateUI(fmt::format("Cell{}", i + 1), cells->transform());
        // Six tints and three icons repeat over nine cells, so the seventh cell matches the first:
        // mint with a coin.
        AddImage(cell, UiSprite("Tile", 16), tints[i % 6], ImageType::Sliced);
        GameObject* icon = Stretched("Icon", cell->transform(), 18);
        AddImage(icon, Sprite::Load(std::string("Sprites/InlineIcons/") + icons[i % 3]), Color::white())->preserveAspect = true;
    }

    Caption(root, "Horizontal fill", 255, -275, 470);
    GameObject* bar = Box("LoadingBar", root, 255, -335, 430, 44);
    AddImage(bar, UiSprite("Track", 12), kSand, ImageType::Sliced);
    GameObject* fillGo = Stretched("Fill", bar->transform());
    Image* fill = AddImage(fillGo, nullptr, kSky, ImageType::Filled);
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.65f);
    // The inset of 6 leaves a rim of the sand-coloured track visible around the fill.
    fillGo->rectTransform()->Stretch(6, 6, 6, 6);
    AddText(Box("LoadingLabel", root, 255, -392, 430, 44), "65%", 30, kInk);
}

void BuildBottom(Transform* root, GalleryMotion* motion) {
    Caption(root, "Radial fill 30%", -360, -470, 300);
    GameObject* ringBack = Box("RingBack", root, -360, -640, 230, 230);
    AddImage(ringBack, UiSprite("Ring"), kSand);
    // Same centre and size as the sand ring built before it, so the 70% left unfilled shows that
    // ring as the track.
    GameObject* ring = Box("Ring", root, -360, -640, 230, 230);
    Image* radial = AddImage(ring, UiSprite("Ring"), kCoral, ImageType::Filled);
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillClockwise = true;
    radial->SetFillAmount(0.3f);
    AddText(Box("RingLabel", root, -360, -640, 160, 80), "30%", 44, kInk, Alignment::MiddleCenter, true);

    Caption(root, "Fading panel", -20, -470, 260);
    GameObject* fading = Box("FadingPanel", root, -20, -640, 270, 230);
    AddImage(fading, UiSprite("Panel", 32), kLavender, ImageType::Sliced);
    AddText(Stretched("Text", fading->transform(), 20), "Canvas\ngroup\nalpha", 36, Color::white(), Alignment::MiddleCenter, true);
    // The group sits on the panel itself, so its alpha covers the image and the text child
    // together.
    motion->fading = fading->AddComponent<CanvasGroup>();

    Caption(root, "Motion", 330, -470, 200);
    GameObject* star = Box("Spinner", root, 330, -590, 120, 120);
    AddImage(star, Sprite::Load("Sprites/InlineIcons/Star"), Color::white());
    GameObject* heart = Box("Bobber", root, 330, -730, 96, 96);
    AddImage(heart, Sprite::Load("Sprites/InlineIcons/Heart"), Color::white());
    motion->spinner = star->rectTransform();
    motion->bobber = heart->rectTransform();

    GameObject* fx = Box("Confetti", root, 0, -860, 0, 0);
    auto* confetti = fx->AddComponent<ParticleSystem>();
    confetti->definition = Confetti();
    // A fixed seed suits the screenshot checks this scene serves.
    confetti->seed = 7;

    // The starting text matches the motion's click count, which begins at 0.
    motion->clickLabel = AddText(Box("Clicks", root, 0, -905, 900, 40), "Clicks: 0", 30, kMuted);
}

void BuildGallery() {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasGo = GameObject::CreateUI("GalleryCanvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    GameObject* bg = Stretched("Background", root);
    // Built first so the other widgets stand on top of it, and kept out of raycasts so it takes no
    // touches.
    AddImage(bg, UiSprite("Background"), Color::white())->raycastTarget = false;

    auto* motion = canvasGo->AddComponent<GalleryMotion>();
    BuildHeader(root);
    BuildButtons(root, motion);
    BuildSlider(root);
    BuildScrollView(root);
    BuildGrid(root);
    BuildBottom(root, motion);
}

} // namespace

void RegisterGalleryScene() {
    // Only the builder is stored here; the objects are created when the scene manager runs it, so
    // register before asking for "Gallery".
    SceneManager::Register("Gallery", [](Scene&) { BuildGallery(); });
}
