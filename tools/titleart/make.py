#!/usr/bin/env python3
"""Writes the title screen and loading overlay art (assets/Sprites/Title/*.svg).

The logo's letters are round-capped strokes, since SVG text is not drawn: each letter is a list of
path strokes in a cell 100 units high (baseline at 100, x-height at 40, descender to 135)."""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Sprites", "Title")

# (advance width, [path data]) per letter.
LETTERS = {
    "T": (74, ["M6,8 L68,8", "M37,8 L37,100"]),
    "r": (52, ["M12,44 L12,100", "M12,70 Q14,44 46,46"]),
    "i": (26, ["M13,48 L13,100", "M13,17 L13,18"]),
    "p": (68, ["M12,44 L12,134", "M12,72 Q12,44 36,44 Q60,44 60,72 Q60,100 36,100 Q12,100 12,76"]),
    "l": (28, ["M14,4 L14,88 Q14,100 24,100"]),
    "e": (66, ["M10,72 L58,72 Q58,44 34,44 Q10,44 10,72 Q10,100 36,100 Q50,100 58,92"]),
    "n": (68, ["M12,44 L12,100", "M12,70 Q12,44 36,44 Q58,44 58,68 L58,100"]),
    "s": (60, ["M52,52 Q44,43 31,43 Q12,43 12,58 Q12,70 30,72 Q50,74 50,87 Q50,101 29,101 Q15,101 8,92"]),
    "t": (50, ["M22,18 L22,86 Q22,100 40,100", "M6,46 L42,46"]),
}


def word(text, x, stroke, outline, colour, light):
    """Three passes per word: a soft drop, the dark outline, the fill, then a light upper stroke."""
    layers = {"drop": [], "outline": [], "fill": [], "light": []}
    for ch in text:
        adv, strokes = LETTERS[ch]
        for d in strokes:
            t = f'transform="translate({x:.1f},0)"'
            layers["drop"].append(f'<path d="{d}" {t}/>')
            layers["outline"].append(f'<path d="{d}" {t}/>')
            layers["fill"].append(f'<path d="{d}" {t}/>')
            layers["light"].append(f'<path d="{d}" {t}/>')
        x += adv + 6
    common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    out = [
        f'<g {common} stroke="#000000" stroke-opacity="0.22" stroke-width="{stroke + 14}" transform="translate(0,7)">'
        + "".join(layers["drop"]) + "</g>",
        f'<g {common} stroke="{outline}" stroke-width="{stroke + 12}">' + "".join(layers["outline"]) + "</g>",
        f'<g {common} stroke="{colour}" stroke-width="{stroke}">' + "".join(layers["fill"]) + "</g>",
        f'<g {common} stroke="{light}" stroke-opacity="0.55" stroke-width="{stroke * 0.28:.1f}" '
        f'transform="translate(-3,-4)">' + "".join(layers["light"]) + "</g>",
    ]
    return "\n  ".join(out), x


def width_of(text):
    return sum(LETTERS[c][0] + 6 for c in text) - 6


def logo():
    first, second = "Triple", "nest"
    gap = 18
    total = width_of(first) + gap + width_of(second)
    pad = 40
    w, h = total + 2 * pad, 260
    a, x = word(first, pad, 22, "#6F4A2C", "#FFD34D", "#FFF6D6")
    b, _ = word(second, x + gap - 6, 22, "#3E8A32", "#5DBB4A", "#E4F6DC")
    # A nest with three tile-eggs sits on the "nest" half, above the x-height.
    nx = x + gap + width_of(second) / 2 - 6
    nest = f'''<g transform="translate({nx:.1f},-6)">
    <ellipse cx="0" cy="36" rx="58" ry="9" fill="#000000" fill-opacity="0.18"/>
    <rect x="-44" y="-2" width="26" height="30" rx="7" fill="#FAF1E3" stroke="#8FB8DE" stroke-width="4" transform="rotate(-12 -31 13)"/>
    <rect x="-13" y="-12" width="26" height="30" rx="7" fill="#FAF1E3" stroke="#E8505B" stroke-width="4"/>
    <rect x="18" y="-2" width="26" height="30" rx="7" fill="#FAF1E3" stroke="#FFD34D" stroke-width="4" transform="rotate(12 31 13)"/>
    <path d="M-56,18 Q0,52 56,18 Q50,40 0,42 Q-50,40 -56,18 Z" fill="#B98356" stroke="#6F4A2C" stroke-width="5" stroke-linejoin="round"/>
    <path d="M-46,26 Q-20,34 4,30 M-8,36 Q20,36 44,26" fill="none" stroke="#6F4A2C" stroke-width="3" stroke-linecap="round"/>
  </g>'''
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h}" viewBox="0 -60 {w:.0f} {h}">
  {nest}
  {a}
  {b}
</svg>
'''


def background():
    rays = []
    for i in range(12):
        angle = i * 30
        rays.append(f'<path d="M0,0 L-70,-1400 L70,-1400 Z" transform="rotate({angle})"/>')
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">
  <defs>
    <linearGradient id="warm" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#FFE7A3"/>
      <stop offset="45%" stop-color="#F9D9B0"/>
      <stop offset="100%" stop-color="#F6E6CF"/>
    </linearGradient>
    <radialGradient id="glow" cx="50%" cy="50%" r="50%">
      <stop offset="0%" stop-color="#FFFFFF" stop-opacity="0.75"/>
      <stop offset="100%" stop-color="#FFFFFF" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect x="0" y="0" width="1080" height="1920" fill="url(#warm)"/>
  <g transform="translate(540,700)" fill="#FFFFFF" fill-opacity="0.16">{"".join(rays)}</g>
  <circle cx="540" cy="700" r="520" fill="url(#glow)"/>
  <!-- rolling hills and a small house at the foot of the screen -->
  <path d="M0,1520 Q270,1400 560,1480 Q820,1550 1080,1440 L1080,1920 L0,1920 Z" fill="#B7D98F"/>
  <path d="M0,1640 Q300,1560 600,1630 Q860,1690 1080,1610 L1080,1920 L0,1920 Z" fill="#93C46B"/>
  <g transform="translate(780,1470)">
    <ellipse cx="0" cy="62" rx="120" ry="16" fill="#000000" fill-opacity="0.18"/>
    <rect x="-90" y="-40" width="180" height="100" rx="10" fill="#FAF1E3" stroke="#9E6D44" stroke-width="6"/>
    <path d="M-112,-34 L0,-120 L112,-34 Z" fill="#E8505B" stroke="#A8323B" stroke-width="7" stroke-linejoin="round"/>
    <rect x="-22" y="4" width="44" height="56" rx="8" fill="#B98356" stroke="#6F4A2C" stroke-width="5"/>
    <rect x="-72" y="-14" width="36" height="32" rx="6" fill="#DDE9F2" stroke="#9E6D44" stroke-width="5"/>
    <rect x="36" y="-14" width="36" height="32" rx="6" fill="#DDE9F2" stroke="#9E6D44" stroke-width="5"/>
  </g>
  <g fill="#FFFFFF" fill-opacity="0.85">
    <ellipse cx="190" cy="300" rx="110" ry="38"/><ellipse cx="250" cy="280" rx="70" ry="44"/>
    <ellipse cx="880" cy="210" rx="96" ry="32"/><ellipse cx="830" cy="196" rx="58" ry="36"/>
  </g>
  <g fill="#FFFFFF" fill-opacity="0.5">
    <circle cx="120" cy="1180" r="10"/><circle cx="960" cy="1010" r="14"/><circle cx="300" cy="980" r="7"/>
  </g>
</svg>
'''


def loading_overlay():
    dots = []
    for i in range(14):
        dots.append(f'<circle cx="{(i % 7) * 180 + (90 if i >= 7 else 0)}" cy="{260 + (i // 7) * 1400}" r="26"/>')
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">
  <defs>
    <linearGradient id="cover" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#F9D9B0"/>
      <stop offset="100%" stop-color="#F6E6CF"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="1080" height="1920" fill="url(#cover)"/>
  <g fill="#FFFFFF" fill-opacity="0.35">{"".join(dots)}</g>
</svg>
'''


def loading_mark():
    # Three tiles fanned like cards in a nest: the mark in the middle of the overlay.
    return '''<svg xmlns="http://www.w3.org/2000/svg" width="520" height="520" viewBox="-260 -260 520 520">
  <circle cx="0" cy="0" r="230" fill="#FAF1E3" stroke="#E6DFD5" stroke-width="10"/>
  <ellipse cx="0" cy="150" rx="170" ry="22" fill="#000000" fill-opacity="0.18"/>
  <g stroke-width="12" stroke-linejoin="round">
    <rect x="-150" y="-90" width="110" height="130" rx="26" fill="#DDE9F2" stroke="#8FB8DE" transform="rotate(-14 -95 -25)"/>
    <rect x="-55" y="-130" width="110" height="130" rx="26" fill="#FFE7A3" stroke="#C8962A"/>
    <rect x="40" y="-90" width="110" height="130" rx="26" fill="#F7C9CC" stroke="#E8505B" transform="rotate(14 95 -25)"/>
  </g>
  <path d="M-175,40 Q0,170 175,40 Q160,130 0,140 Q-160,130 -175,40 Z" fill="#B98356" stroke="#6F4A2C" stroke-width="12" stroke-linejoin="round"/>
  <path d="M-140,80 Q-60,106 10,96 M-30,118 Q60,116 130,84" fill="none" stroke="#6F4A2C" stroke-width="8" stroke-linecap="round"/>
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in (("Logo", logo()), ("Background", background()), ("LoadingOverlay", loading_overlay()),
                       ("LoadingMark", loading_mark())):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
