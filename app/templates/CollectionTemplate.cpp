/*
 * Builds the lobby's room collection page and the two row templates it lists: a room card and an
 * empty closing row. Register puts both row builders under their paths; Build makes the page, with
 * its scroll list, scroll bar and title, and gives the CollectionUI component those paths instead
 * of ready-made cards. BuildCard lays the three looks of a card (in progress, finished, locked)
 * over one another and hands their parts to RoomUI. The templates have to be registered before a
 * card is asked for, which Build sees to itself.
 */
#include "templates/CollectionTemplate.h"

#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/World.h"
#include "meta/CollectionUI.h"
#include "meta/RoomUI.h"
#include "render/Sprite.h"
#include "resources/Templates.h"
#include "support/Util.h"
#include "templates/TemplateKit.h"
#include "templates/Theme.h"
#include "templates/popups/PopupLook.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollRect.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/VerticalLayoutGroup.h"

using namespace tn;

namespace {

constexpr Vector2 kCollectionCardSize{940, 400};
constexpr float kCollectionSpacing = 36;
// From the page's top edge: the ribbon's centre and height, and the list's top under it; from the
// bottom edge, the list's end, just behind the bottom bar. The list keeps 1200 units of height.
constexpr float kCollectionRibbonY = 388;
constexpr float kCollectionRibbonHeight = 180;
// 388 + 180 / 2 + 4 = 482, which is 4 units under the ribbon's lower edge at 478.
constexpr float kCollectionListTop = kCollectionRibbonY + kCollectionRibbonHeight / 2 + 4;
constexpr float kCollectionListBottom = 238;

// Adds an image that lets touches through, so a drag begun on a card's pictures can reach the
// viewport's catcher behind them; a caller that wants touches turns raycastTarget back on. An
// empty name gives an image with no sprite, and a border of 0 leaves it unsliced.
Image* CollectionPicture(GameObject* go, const std::string& sprite, float border = 0) {
    auto* img = go->AddComponent<Image>();
    // The room's own picture comes with its card's Init: nothing to look up before.
    if (!sprite.empty()) img->sprite = Sprite::Load(sprite);
    // The border is written into the sprite itself, not the image, so this step must be skipped
    // when there is no sprite.
    if (img->sprite && border > 0) {
        img->sprite->border = {border, border, border, border};
        img->type = ImageType::Sliced;
    }
    img->raycastTarget = false;
    return img;
}

Text* CollectionLabel(GameObject* go, float size, Color color, Alignment alignment) {
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(alignment);
    text->SetDisplayFace(true);
    text->SetBold(true);
    // The limit for shrinking follows the nominal size: 60 gives 36, 50 gives 30.
    text->SetShrinkToFit(size * 0.6f);
    text->raycastTarget = false;
    return text;
}

} // namespace

void CollectionTemplate::Register() {
    Templates::Register(CARD_PATH, [](Transform* parent) { return BuildCard(parent); });
    Templates::Register(DUMMY_PATH, [](Transform* parent) {
        // Room below the last card, so it can scroll up to where the others sit.
        GameObject* go = GameObject::CreateUI("DummyRoom", parent);
        // As wide as a card but only 260 high; with the list's spacing of 36 it adds 296 units of
        // scrolling.
        go->rectTransform()->SetSizeDelta({kCollectionCardSize.x, 260});
        return go;
    });
}

GameObject* CollectionTemplate::BuildCard(Transform* parent) {
    // Keeps RoomUI from waking until its fields below are filled in.
    BuildScope scope;
    GameObject* root = TemplateKit::CenteredBox("RoomUI", parent, {0, 0}, kCollectionCardSize);
    auto* card = root->AddComponent<RoomUI>();
    Transform* t = root->transform();
    CollectionPicture(root, "Sprites/Popup/Panel", 64)->SetColor(Theme::Cream);

    // The picture in a wood frame on the left.
    GameObject* frame = TemplateKit::Box("Frame", t, {0, 0.5f}, {40 + 170, 4}, {340, 340});
    CollectionPicture(frame, "Sprites/Collection/Frame", 44);
    GameObject* picture = TemplateKit::CenteredBox("roomImage", frame->transform(), {0, 4}, {292, 292});
    Image* pictureImg = CollectionPicture(picture, "");
    // A picture that is not square keeps its proportions inside the 292 unit square.
    pictureImg->preserveAspect = true;
    card->roomImage = pictureImg;

    // The name across the right side.
    card->roomNameText = CollectionLabel(TemplateKit::CenteredBox("roomNameText", t, {200, 110}, {500, 90}), 60, Theme::Ink,
                                         Alignment::MiddleLeft);

    // Unfinished: the progress bar and its count.
    GameObject* building = TemplateKit::CenteredBox("buildingUI", t, {200, -40}, {500, 180});
    // This box and buildCompleteUI take the same place, as one is shown instead of the other.
    // Centred 200 right of the middle of a 940 wide card, it runs from x = 420 to 920, clear of
    // the frame, which ends at 380.
    card->buildingUI = building;
    GameObject* track = TemplateKit::CenteredBox("slider", building->transform(), {-80, 10}, {340, 64});
    // The one progress bar of the lobby: a gold fill in a wood track.
    CollectionPicture(track, "Sprites/LobbyEntry/ProgressTrack", 26);
    GameObject* area = GameObject::CreateUI("FillArea", track->transform());
    // The insets keep the fill inside the track's rim: of 340 x 64 units a full bar gets 328 x 48.
    // They sit on this parent because Fill itself is handed to the slider as its fillRect.
    area->rectTransform()->Stretch(6, 8, 6, 8);
    GameObject* fill = GameObject::CreateUI("Fill", area->transform());
    fill->rectTransform()->Stretch();
    CollectionPicture(fill, "Sprites/LobbyEntry/ProgressFill", 20);
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    // Display only: the player must not be able to drag the progress.
    slider->interactable = false;
    card->slider = slider;
    // The count starts exactly where the track ends: the track spans -80 ± 170, so up to x = 90,
    // and the count 165 ± 75, so from x = 90. Widening either one makes them overlap.
    Text* count = CollectionLabel(TemplateKit::CenteredBox("buildProgressText", building->transform(), {165, 10}, {150, 80}), 50,
                                  Theme::Ink, Alignment::MiddleCenter);
    card->buildProgressText = count;
    Text* hint = CollectionLabel(TemplateKit::CenteredBox("buildingText", building->transform(), {-40, -62}, {420, 56}), 36,
                                 Theme::LobbyInkSoft, Alignment::MiddleLeft);
    hint->SetText(Util::GetText_Localized("collection_building"));

    // Finished: a gold star and the replay button.
    GameObject* done = TemplateKit::CenteredBox("buildCompleteUI", t, {200, -40}, {500, 180});
    card->buildCompleteUI = done;
    GameObject* badge = TemplateKit::CenteredBox("Badge", done->transform(), {-190, 10}, {120, 120});
    CollectionPicture(badge, "Sprites/Collection/Badge");
    Text* doneText = CollectionLabel(TemplateKit::CenteredBox("completeText", done->transform(), {-190, -76}, {200, 50}), 34,
                                     Theme::WoodDark, Alignment::MiddleCenter);
    doneText->SetText(Util::GetText_Localized("collection_complete"));
    Text* replayLabel = nullptr;
    // AddButton hands the label back through replayLabel, which is why the pointer can be used
    // straight after the call.
    Button* replay = PopupLook::AddButton(done->transform(), "showBuildProgressBtn", PopupLook::ButtonColor::Green,
                                          {70, 0}, {330, 140}, &replayLabel, "replayText");
    replayLabel->SetText(Util::GetText_Localized("collection_replay"));
    // The left inset of 100 shifts the text to the right to make room for the replay icon at the
    // button's left side.
    replayLabel->rectTransform()->Stretch(100, 22, 20, 12);
    replayLabel->SetFontSize(50);
    CollectionPicture(TemplateKit::CenteredBox("ReplayIcon", replay->transform(), {-100, 6}, {84, 84}), "Sprites/Collection/Replay");
    card->showBuildProgressBtn = replay;

    // Ahead: a grey veil with the padlock over the whole card; it takes the touches.
    GameObject* veil = GameObject::CreateUI("lockImage", t);
    veil->rectTransform()->Stretch();
    Image* veilImg = CollectionPicture(veil, "Sprites/Collection/LockVeil", 64);
    // CollectionPicture has just switched touches off, so they are switched on again here. As the
    // card's last child the veil also lies over the replay button and keeps presses from it.
    veilImg->raycastTarget = true;
    CollectionPicture(TemplateKit::CenteredBox("Padlock", veil->transform(), {-260, 4}, {170, 170}), "Sprites/Collection/Lock");
    card->lockImage = veilImg;
    // A fresh card therefore shows the in-progress look, the one part left active; the finished
    // and locked looks stay hidden until something activates them.
    veil->SetActive(false);
    done->SetActive(false);
    return root;
}

CollectionUI* CollectionTemplate::Build(Transform* page) {
    // Registers on demand, so the page also works when nobody called Register first. Checking the
    // card's path is enough, because Register adds both templates together.
    if (!Templates::Has(CARD_PATH)) Register();
    BuildScope scope;
    GameObject* root = GameObject::CreateUI("CollectionUI", page);
    root->rectTransform()->Stretch();
    auto* ui = root->AddComponent<CollectionUI>();
    Transform* t = root->transform();

    // The list under the title, between the top bar and the bottom bar; its viewport clips the
    // cards at the ribbon's lower edge, so none peeks out beside the ribbon's tails.
    GameObject* view = GameObject::CreateUI("ScrollView", t);
    view->rectTransform()->Stretch(30, kCollectionListBottom, 30, kCollectionListTop);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = GameObject::CreateUI("Viewport", view->transform());
    // The 30 units left free on the right are the scroll bar's lane. On a 1080 wide page the
    // viewport is 1080 - 60 - 30 = 990 wide, enough for a 940 wide card.
    viewport->rectTransform()->Stretch(0, 0, 30, 0);
    auto* catcher = viewport->AddComponent<Image>();
    catcher->SetColor(Color::white().WithAlpha(0.01f));  // drags between the cards

    GameObject* content = GameObject::CreateUI("roomContent", viewport->transform());
    RectTransform* crt = content->rectTransform();
    // Anchors and pivot at the top edge make the list grow downwards from the first card. The
    // width follows the viewport; the height of 0 set below is only a start, as resizeToContents
    // replaces it.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = kCollectionSpacing;
    // Three cards and the closing row, for example, come to 20 + 3 * 400 + 3 * 36 + 260 + 20 =
    // 1608 units, more than the view's 1200, so the list scrolls.
    list->padding = {0, 0, 20, 20};
    list->childAlignment = Alignment::UpperCenter;
    list->resizeToContents = true;
    scroll->content = crt;
    scroll->viewport = viewport->rectTransform();

    GameObject* bar = GameObject::CreateUI("vScrollBar", view->transform());
    bar->rectTransform()->SetAnchors({1, 0}, {1, 1});
    bar->rectTransform()->SetPivot({1, 0.5f});
    // 16 units wide and 40 shorter than the view, which leaves 20 free at each end. With the 4
    // unit offset it stays inside the 30 unit lane beside the viewport.
    bar->rectTransform()->SetSizeDelta({16, -40});
    bar->rectTransform()->SetAnchoredPosition({-4, 0});
    CollectionPicture(bar, "Sprites/UI/Track", 7)->SetColor(Theme::CreamEdge);
    GameObject* slide = GameObject::CreateUI("SlidingArea", bar->transform());
    slide->rectTransform()->Stretch();
    GameObject* handle = GameObject::CreateUI("Handle", slide->transform());
    handle->rectTransform()->Stretch();
    CollectionPicture(handle, "Sprites/UI/Track", 7)->SetColor(Theme::WoodLight);
    auto* scrollbar = bar->AddComponent<Scrollbar>();
    scrollbar->handleRect = handle->rectTransform();
    scrollbar->direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = scrollbar;

    // The title on a wood ribbon.
    GameObject* ribbon = TemplateKit::Box("Ribbon", t, {0.5f, 1}, {0, -kCollectionRibbonY}, {760, kCollectionRibbonHeight});
    CollectionPicture(ribbon, "Sprites/Popup/Ribbon");
    // Sliced by hand because the ribbon needs different borders along its two axes, 60 and 30,
    // while CollectionPicture takes a single width for all four sides.
    if (auto* img = ribbon->GetComponent<Image>(); img && img->sprite) {
        img->sprite->border = {60, 30, 60, 30};
        img->type = ImageType::Sliced;
    }
    // A sibling of the ribbon, added after it to draw on top, with its centre 12 units higher: 376
    // below the page's top edge against 388. Moving the ribbon by its constant moves the title
    // too.
    GameObject* title = TemplateKit::Box("titleText", t, {0.5f, 1}, {0, -kCollectionRibbonY + 12}, {620, 120});
    auto* titleText = title->AddComponent<Text>();
    titleText->SetText(Util::GetText_Localized("collection_title"));
    PopupLook::StyleOnColor(titleText, 76, Theme::WoodDark);
    titleText->raycastTarget = false;

    // Both rows go in as template paths; no card is in the list yet when Build returns. These
    // fields have to be set before the build scope ends and CollectionUI wakes.
    ui->roomUIPrefab = CARD_PATH;
    ui->dummyRoom = DUMMY_PATH;
    ui->roomContent = content->transform();
    ui->vScrollBar = scrollbar;
    return ui;
}
