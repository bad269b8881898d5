#pragma once
// The one look of the game: its palette, the faces, outline widths, corner radii and button sizes.
// Every builder reads them from here and keeps no colour or size of its own, so a change of look is a
// change of this file (and of the SVG art drawn in the same colours).
#include "core/Math.h"

namespace Theme {

// --- Palette ---
// Paper behind everything and the bands around the board.
inline constexpr tn::Color Paper = tn::Color::FromRGB(0xF6E6CF);
// Popup bodies, cards, the top bar's pills.
inline constexpr tn::Color Cream = tn::Color::FromRGB(0xFAF1E3);
inline constexpr tn::Color CreamEdge = tn::Color::FromRGB(0xE6DFD5);
// Tray, frames, signs, ribbons.
inline constexpr tn::Color Wood = tn::Color::FromRGB(0x9E6D44);
inline constexpr tn::Color WoodLight = tn::Color::FromRGB(0xB98356);
inline constexpr tn::Color WoodDark = tn::Color::FromRGB(0x6F4A2C);
// The board's backdrop and calm areas.
inline constexpr tn::Color Sky = tn::Color::FromRGB(0x8FB8DE);
inline constexpr tn::Color SkyLight = tn::Color::FromRGB(0xDDE9F2);
// The band under the board, secondary surfaces.
inline constexpr tn::Color Lilac = tn::Color::FromRGB(0x747AB9);
// Coins, stars, chests, prizes, and every progress bar's fill.
inline constexpr tn::Color Gold = tn::Color::FromRGB(0xFFD34D);
inline constexpr tn::Color GoldLight = tn::Color::FromRGB(0xFFE7A3);
inline constexpr tn::Color GoldDark = tn::Color::FromRGB(0xC8962A);
// Lives.
inline constexpr tn::Color HeartRed = tn::Color::FromRGB(0xE8505B);
inline constexpr tn::Color HeartRedDark = tn::Color::FromRGB(0xA8323B);
// Titles and body text on light panels (never pure black).
inline constexpr tn::Color Ink = tn::Color::FromRGB(0x5A3A22);
// Play, continue, buy, claim.
inline constexpr tn::Color Green = tn::Color::FromRGB(0x5DBB4A);
inline constexpr tn::Color GreenDark = tn::Color::FromRGB(0x3E8A32);
// Watch-an-ad buttons.
inline constexpr tn::Color Blue = tn::Color::FromRGB(0x3FA7E0);
inline constexpr tn::Color BlueDark = tn::Color::FromRGB(0x2A78A8);
// Give up, leave, close with a loss.
inline constexpr tn::Color Stop = tn::Color::FromRGB(0xEC6A6A);
inline constexpr tn::Color StopDark = tn::Color::FromRGB(0xB04848);
// Not available, and only that (disabled buttons, locked spots).
inline constexpr tn::Color Grey = tn::Color::FromRGB(0xB8B2AA);
inline constexpr tn::Color GreyDark = tn::Color::FromRGB(0x857F78);
inline constexpr tn::Color White = tn::Color::FromRGB(0xFFFFFF);
// The screen behind a popup, and a popup below another.
inline constexpr tn::Color Dim{0, 0, 0, 0.5f};
// The soft shadow under titles and counters on colour.
inline constexpr tn::Color TextShadow{0, 0, 0, 0.25f};

// --- Type (canvas units of the 1080 x 1920 reference) ---
inline constexpr float TitleSize = 64;
inline constexpr float ButtonTextSize = 58;
inline constexpr float BodySize = 46;
inline constexpr float SmallestTextSize = 22;  // nothing smaller at 1080 x 1920
// Titles and counters on colour: a dark outline of this share of the glyph height.
inline constexpr float OutlineShare = 0.08f;
// Shapes: the outline of a drawn shape, and corner radii, as shares of its size.
inline constexpr float ShapeOutlineShare = 0.03f;
inline constexpr float PanelRadiusShare = 0.18f;
inline constexpr float TileRadiusShare = 0.22f;

// --- Sizes ---
inline constexpr tn::Vector2 PopupPanelSize{900, 660};
inline constexpr float ButtonHeight = 150;
inline constexpr float CloseButtonSize = 118;
inline constexpr float PopupSideMargin = 70;
inline constexpr float PopupBottomMargin = 60;

// --- One of each ---
// The one coin and the one heart, in bars, prices, rewards, boxes and offers alike.
inline constexpr const char* CoinSprite = "Sprites/InlineIcons/Coin";
inline constexpr const char* HeartSprite = "Sprites/TopBar/Heart";
// A price label's coin is this share of its text's size, in every label.
inline constexpr float PriceCoinShare = 1.0f;

// --- Popups ---
// The wood ribbon across a panel's top edge and the title's box on it.
inline constexpr tn::Vector2 PopupRibbonSize{660, 156};
inline constexpr tn::Vector2 PopupTitleBoxSize{540, 110};
// The close button's centre from the panel's upper right corner.
inline constexpr float PopupCloseInset = 34;
// A panel sits this far above the screen's centre, clear of the bottom edge.
inline constexpr float PopupPanelLift = 40;
// Long titles and labels shrink to this share of their size before they leave their ribbon.
inline constexpr float PopupShrinkShare = 0.6f;
// The soft shadow under text on colour drops this share of the glyph height.
inline constexpr float PopupShadowDropShare = 0.06f;
// The lighter tray rewards sit on, inside a cream panel.
inline constexpr tn::Color PopupTray = tn::Color::FromRGB(0xFFFDF7);
// A hint on the dimmed screen (not on a panel) sits on a cream pill of this height.
inline constexpr float PopupHintPillHeight = 96;
// Text that says what is missing (a shortfall of coins) on a cream panel: the stop pink-red's
// dark shade reads at more than 4.5 : 1 there.
inline constexpr tn::Color PopupShortfall = StopDark;
// (end of popups)

// --- Top bar and the level's heads-up ---
// The one counter pill (wood rim, cream body) of the lobby's bar, the level's and the level clear
// screen's; nine-sliced by its round ends.
inline constexpr const char* TopBarPillSprite = "Sprites/TopBar/Pill";
inline constexpr float TopBarPillBorder = 52;
// The bar's one centre line from the top edge (under the window's edge), and the pills' height.
inline constexpr float TopBarRowY = -112;
inline constexpr float TopBarPillHeight = 104;
// The numbers on the pills, and the lives clock beside the heart.
inline constexpr float CounterTextSize = 52;
inline constexpr float LivesClockTextSize = 42;
// The level's wooden bar along the top; the level clear screen puts the same bar in its place.
inline constexpr const char* LevelTopBarSprite = "Sprites/InGame/TopBar";
inline constexpr float LevelTopBarHeight = 240;
// (end of top bar)

// --- Board, tiles and lessons ---
// A lesson's caption: one line of body text in a cream speech box.
inline constexpr tn::Vector2 LessonCaptionSize{940, 124};
inline constexpr float LessonCaptionTextSize = 44;
// Where the finger's tip rests: towards the tile's lower right corner (tile shares), off its picture
// but still on the tile, so a tap on the tip takes it.
inline constexpr tn::Vector2 LessonFingerTipShare{0.36f, -0.36f};

// (end of board)

// --- Lobby ---
// Headers and small print on the lobby's cream panels (4.9 : 1 on cream).
inline constexpr tn::Color LobbyInkSoft = tn::Color::FromRGB(0x8A6A4E);
// The outline of an "Off" on the lilac track.
inline constexpr tn::Color LobbyLilacDark = tn::Color::FromRGB(0x4F5590);
// Grey buttons and tracks: what is not available.
inline constexpr const char* LobbyButtonGreySprite = "Sprites/BuildMeta/ButtonGrey";

// (end of lobby)

// --- Rooms ---

// (end of rooms)

// --- Window ---

// (end of window)

} // namespace Theme
