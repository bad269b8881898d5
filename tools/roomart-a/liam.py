"""Liam's room: a boy's bedroom in sky blue and sunny yellow, with rockets and stars."""
from roomkit import P, K, Room, light, dark, mix, scale
from backdrop import backdrop

SKY, SKY_L, GOLD, GOLD_D = '#8FB8DE', '#DDE9F2', '#FFD34D', '#C8962A'
WOOD, WOOD_L, WOOD_D = '#9E6D44', '#B98356', '#6F4A2C'
RED, GREEN, CREAM = '#E8505B', '#5DBB4A', '#FAF1E3'
NAVY = '#4A5A9A'
WINDOW = (-1.2, -0.3, 1.2, 2.4)


def star(p, X, Y, r, c, sw=3, op=None):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((X + rr * math.cos(a), Y + rr * math.sin(a)))
    p.poly(pts, c, dark(c, 0.3) if sw else None, sw, op=op)


# ---------------------------------------------------------------- pieces
def rug_round(p):
    p.floor_ellipse(0.1, 1.85, 1.0, 0.72, SKY, dark(SKY, 0.3), 5)
    p.floor_ellipse(0.1, 1.85, 0.8, 0.56, SKY_L, None)
    p.floor_ellipse(0.1, 1.85, 0.62, 0.42, SKY, None)
    X, Y = P(0.1, 0, 1.85)
    s = P(0, 0, 2.2)[1] - P(0, 0, 1.5)[1]
    star(p, X, Y, s * 0.55, GOLD, 4)


def rug_road(p):
    p.floor_quad(-1.05, 1.05, 1.15, 2.55, GREEN, dark(GREEN, 0.3), 5)
    p.floor_quad(-0.95, 0.95, 1.25, 2.45, light(GREEN, 0.15))
    # a road loop with white dashes
    p.floor_quad(-0.75, 0.75, 1.45, 1.62, NAVY)
    p.floor_quad(-0.75, 0.75, 2.08, 2.25, NAVY)
    p.floor_quad(-0.75, -0.58, 1.45, 2.25, NAVY)
    p.floor_quad(0.58, 0.75, 1.45, 2.25, NAVY)
    for x in (-0.45, -0.15, 0.15, 0.45):
        p.floor_quad(x - 0.07, x + 0.07, 1.52, 1.55, '#FFFFFF')
        p.floor_quad(x - 0.07, x + 0.07, 2.15, 2.18, '#FFFFFF')
    p.shadow(-0.32, -0.02, 1.86, 1.98, spread=0.04)
    p.box(-0.32, -0.02, 0.03, 0.1, 1.86, 1.98, RED, rx=0.02)
    p.box(-0.24, -0.1, 0.1, 0.16, 1.88, 1.96, SKY_L)
    for x in (-0.27, -0.07):
        X, Y = P(x, 0.035, 1.99)
        p.ellipse(X, Y, 9, 9, '#3A3A4A')


def bed_wood(p):
    p.shadow(-1.72, 0.05, 0, 0.95)
    p.box(-1.72, -1.62, 0, 1.0, 0.0, 0.95, WOOD_L, rx=0.03)
    p.box(-1.62, -0.04, 0.1, 0.3, 0.03, 0.92, WOOD)
    p.box(-1.62, -0.04, 0.3, 0.5, 0.04, 0.9, CREAM)
    p.box(-1.58, -1.22, 0.5, 0.66, 0.12, 0.8, '#FFFFFF', rx=0.06)
    p.box(-1.2, -0.04, 0.24, 0.54, 0.02, 0.95, SKY, rx=0.04)
    for x, y in ((-1.0, 0.42), (-0.6, 0.34), (-0.3, 0.44), (-0.8, 0.3)):
        X, Y = P(x, y, 0.95)
        star(p, X, Y, 13, GOLD, 2)
    p.box(-0.06, 0.06, 0, 0.72, 0.0, 0.95, WOOD_L, rx=0.03)
    for d in (0.95,):
        p.box(-1.72, -1.6, 0, 0.1, d - 0.1, d, WOOD_D)


def bed_car(p):
    p.shadow(-1.75, 0.1, 0, 0.95)
    p.box(-1.74, 0.08, 0.12, 0.42, 0.0, 0.95, RED, rx=0.12)
    p.box(-1.62, -0.1, 0.42, 0.54, 0.08, 0.88, '#FFFFFF')
    p.box(-1.6, -1.25, 0.54, 0.68, 0.15, 0.8, SKY_L, rx=0.06)
    p.box(-1.74, -1.4, 0.42, 0.9, 0.0, 0.95, RED, rx=0.1)   # spoiler end
    p.box(-0.3, 0.08, 0.42, 0.62, 0.0, 0.95, RED, rx=0.08)  # bonnet end
    p.face(-1.3, -0.4, 0.24, 0.3, 0.95, '#FFFFFF', None, 0, rx=0.03)
    p.face(-1.3, -0.4, 0.34, 0.37, 0.95, '#FFFFFF', None, 0, rx=0.015)
    for x in (-1.35, -0.2):
        X, Y = P(x, 0.16, 0.96)
        r = 0.17 * K * scale(0.96)
        p.ellipse(X, Y, r, r, '#4A3A3A', '#2E2222', 4)
        p.ellipse(X, Y, r * 0.45, r * 0.45, GOLD, GOLD_D, 3)
    X, Y = P(0.0, 0.5, 0.96)
    p.ellipse(X, Y, 16, 12, GOLD, GOLD_D, 3)


def old_bed(p):
    # the bed the room came with: a plain low pine frame, faded and scuffed, a thin mattress and an old blanket
    pine, sheet, cover = mix(WOOD_L, CREAM, 0.45), mix(CREAM, '#E9D9B8', 0.6), mix(SKY, CREAM, 0.55)
    p.shadow(-1.62, -0.1, 0.05, 0.95, strength=0.2)
    for x in (-1.56, -0.2):
        p.box(x, x + 0.06, 0, 0.12, 0.86, 0.92, dark(pine, 0.2), hl=False)
    p.box(-1.6, -0.12, 0.1, 0.26, 0.06, 0.94, pine, rx=0.01)                       # frame
    p.box(-1.57, -0.15, 0.26, 0.38, 0.08, 0.92, sheet, rx=0.04)                    # thin mattress
    p.box(-1.52, -1.22, 0.38, 0.47, 0.18, 0.72, '#FFFFFF', rx=0.05, top=sheet)     # flat pillow
    p.box(-1.12, -0.16, 0.34, 0.42, 0.06, 0.93, cover, rx=0.02)                    # faded blanket
    X, Y = P(-0.5, 0.38, 0.93)
    p.rect(X - 22, Y - 9, 44, 18, mix(GOLD, CREAM, 0.5), dark(cover, 0.3), 2, rx=3)  # a patch
    p.box(-1.66, -1.58, 0, 0.82, 0.04, 0.96, pine, rx=0.02)                        # plain headboard
    p.box(-0.16, -0.08, 0, 0.5, 0.06, 0.96, pine, rx=0.02)                         # low footboard
    X, Y = P(-0.12, 0.3, 0.96)
    p.line((X - 14, Y - 10), (X - 4, Y + 14), dark(pine, 0.3), 3)                   # a scuff


def nightstand_wood(p):
    p.shadow(0.18, 0.62, 0, 0.42)
    for x in (0.21, 0.55):
        p.box(x, x + 0.05, 0, 0.1, 0.34, 0.4, WOOD_D)
    p.box(0.18, 0.62, 0.08, 0.55, 0.0, 0.42, WOOD_L, rx=0.03)
    for y0, y1 in ((0.12, 0.3), (0.33, 0.51)):
        p.face(0.22, 0.58, y0, y1, 0.42, WOOD, dark(WOOD, 0.3), 3, rx=0.02)
        X, Y = P(0.4, (y0 + y1) / 2, 0.42)
        p.ellipse(X, Y, 9, 9, GOLD, GOLD_D, 3)


def nightstand_drum(p):
    p.shadow(0.18, 0.62, 0, 0.42)
    p.cyl(0.4, 0.21, 0.21, 0.0, 0.55, GOLD, 4)
    p.cyl(0.4, 0.21, 0.215, 0.2, 0.3, SKY, 3)
    X, Y = P(0.4, 0.42, 0.42)
    _s = star
    _s(p, X, Y, 14, '#FFFFFF', 2)


def lamp_shade(p):
    p.shadow(0.3, 0.5, 0.14, 0.26, spread=0.03, strength=0.2, y=0.55)
    top = P(0.4, 0.55, 0.2)
    p.cyl(0.4, 0.2, 0.09, 0.55, 0.6, WOOD_D, 3)
    p.cyl(0.4, 0.2, 0.022, 0.6, 0.85, WOOD_L, 3)
    p.cyl(0.4, 0.2, 0.18, 0.82, 1.05, GOLD, 4, r1=0.11, top=light(GOLD, 0.5))
    glow = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    X, Y = P(0.4, 0.95, 0.2)
    p.ellipse(X, Y, 85, 85, glow)


def lamp_rocket(p):
    p.shadow(0.3, 0.5, 0.14, 0.26, spread=0.03, strength=0.2, y=0.55)
    p.cyl(0.4, 0.2, 0.1, 0.55, 0.6, SKY, 3)
    p.cyl(0.4, 0.2, 0.07, 0.6, 0.92, '#FFFFFF', 3)
    a = P(0.4 - 0.07, 0.92, 0.27)
    b = P(0.4 + 0.07, 0.92, 0.27)
    tip = P(0.4, 1.1, 0.27)
    p.poly([a, tip, b], RED, dark(RED, 0.3), 3)
    for s in (-1, 1):
        p.poly([P(0.4 + s * 0.07, 0.6, 0.27), P(0.4 + s * 0.15, 0.6, 0.27), P(0.4 + s * 0.07, 0.75, 0.27)],
               RED, dark(RED, 0.3), 3)
    X, Y = P(0.4, 0.8, 0.28)
    p.ellipse(X, Y, 10, 10, SKY, dark(SKY, 0.35), 3)
    glow = p.gradient('radial', [(0, '#FFF3C0', 0.5), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(X, Y, 70, 70, glow)


def desk_wood(p):
    p.shadow(0.75, 1.72, 0, 0.6)
    p.box(0.78, 0.84, 0, 0.72, 0.05, 0.55, WOOD_D)
    p.box(1.3, 1.7, 0, 0.72, 0.04, 0.56, WOOD, rx=0.02)
    for y0, y1 in ((0.08, 0.32), (0.38, 0.64)):
        p.face(1.34, 1.66, y0, y1, 0.56, WOOD_L, dark(WOOD, 0.3), 3, rx=0.02)
        X, Y = P(1.5, (y0 + y1) / 2, 0.56)
        p.ellipse(X, Y, 8, 8, GOLD, GOLD_D, 3)
    p.box(0.74, 1.74, 0.72, 0.78, 0.0, 0.6, WOOD_L, rx=0.01)


def desk_blue(p):
    p.shadow(0.75, 1.72, 0, 0.6)
    for x in (0.8, 1.62):
        p.box(x, x + 0.06, 0, 0.72, 0.45, 0.52, GREEN)
        p.box(x, x + 0.06, 0, 0.72, 0.06, 0.12, dark(GREEN, 0.1))
    p.box(0.9, 1.6, 0.56, 0.72, 0.05, 0.54, SKY, rx=0.02)
    p.face(0.98, 1.52, 0.6, 0.68, 0.54, SKY_L, dark(SKY, 0.3), 3, rx=0.02)
    p.box(0.74, 1.74, 0.72, 0.8, 0.0, 0.6, '#FFFFFF', rx=0.02, top=CREAM)
    # a small globe on top
    X, Y = P(1.5, 0.98, 0.3)
    p.cyl(1.5, 0.3, 0.06, 0.8, 0.84, WOOD, 3)
    p.ellipse(X, Y, 32, 32, SKY, dark(SKY, 0.35), 3)
    p.ellipse(X - 8, Y - 4, 14, 10, GREEN)


def old_desk(p):
    # a small plain table on four thin legs, faded, one drawer with its knob gone
    c = mix(WOOD_L, CREAM, 0.4)
    p.shadow(0.8, 1.66, 0, 0.55, strength=0.2)
    for x in (0.84, 1.56):
        for d in (0.06, 0.46):
            p.box(x, x + 0.05, 0, 0.66, d, d + 0.05, dark(c, 0.22), hl=False)
    p.box(0.86, 1.6, 0.54, 0.66, 0.06, 0.5, c, rx=0.01)                            # apron
    p.face(1.02, 1.44, 0.56, 0.64, 0.5, light(c, 0.12), dark(c, 0.35), 3, rx=0.01)  # drawer
    X, Y = P(1.23, 0.6, 0.5)
    p.ellipse(X, Y, 4, 4, dark(c, 0.45))                                           # where the knob was
    p.box(0.8, 1.66, 0.66, 0.71, 0.0, 0.56, c, rx=0.01)                            # top
    a, b = P(0.95, 0.71, 0.4), P(1.2, 0.71, 0.3)
    p.line(a, b, dark(c, 0.25), 3)                                                 # an old scratch


def chair_wood(p):
    p.shadow(1.02, 1.44, 0.55, 1.0)
    for x in (1.04, 1.38):
        p.box(x, x + 0.05, 0, 0.44, 0.58, 0.64, WOOD_D)
    p.box(1.02, 1.44, 0.42, 0.48, 0.56, 0.98, WOOD_L)
    for x in (1.04, 1.38):
        p.box(x, x + 0.05, 0, 0.95, 0.92, 0.98, WOOD)
    p.box(1.02, 1.44, 0.68, 0.92, 0.93, 0.97, WOOD_L, rx=0.04)
    p.face(1.1, 1.36, 0.72, 0.88, 0.97, RED, dark(RED, 0.3), 3, rx=0.05)


def chair_swivel(p):
    p.shadow(1.0, 1.46, 0.55, 1.0)
    X0 = 1.23
    for dx, dd in ((-0.2, 0), (0.2, 0), (0, 0.2), (0, -0.18)):
        a = P(X0, 0.06, 0.78)
        b = P(X0 + dx, 0.03, 0.78 + dd)
        p.line(a, b, dark(NAVY, 0.2), 9)
        p.ellipse(b[0], b[1] + 4, 9, 7, '#3A3A4A')
    p.cyl(X0, 0.78, 0.03, 0.06, 0.42, '#B8C0D0', 3)
    p.cyl(X0, 0.78, 0.22, 0.4, 0.48, GREEN, 4)
    p.box(1.04, 1.42, 0.55, 1.0, 0.92, 0.98, GREEN, rx=0.12)
    p.face(1.12, 1.34, 0.63, 0.92, 0.98, light(GREEN, 0.25), None, 0, rx=0.08)


def curtains_yellow(p):
    x0, x1, y0, y1 = WINDOW
    p.box(x0 - 0.3, x1 + 0.3, y1 + 0.18, y1 + 0.22, 0.02, 0.07, WOOD_D)
    for xe in (x0 - 0.3, x1 + 0.3):
        X, Y = P(xe, y1 + 0.2, 0.07)
        p.ellipse(X, Y, 13, 13, GOLD, GOLD_D, 3)
    for a, b, s in ((x0 - 0.28, x0 + 0.12, 1), (x1 - 0.12, x1 + 0.28, -1)):
        top = [P(a, y1 + 0.18, 0.05), P(b, y1 + 0.18, 0.05)]
        mid = P(a + (b - a) * (0.75 if s > 0 else 0.25), y0 + 0.55, 0.05)
        bot = [P(b, y0 - 0.4, 0.05), P(a, y0 - 0.4, 0.05)]
        if s > 0:
            pts = [top[0], top[1], (mid[0] - 6, mid[1]), (bot[0][0] + 0, bot[0][1]), bot[1]]
        else:
            pts = [top[0], top[1], bot[0], (bot[1][0], bot[1][1]), (mid[0] + 6, mid[1])]
        p.poly(pts, GOLD, GOLD_D, 4)
        for i in range(1, 4):
            xa = a + (b - a) * i / 4
            p.line(P(xa, y1 + 0.15, 0.05), P(xa, y0 - 0.35, 0.05), dark(GOLD, 0.12), 4, op=0.7)
        X, Y = P(a + (b - a) * 0.5, y0 + 0.55, 0.06)
        p.rect(X - 28, Y - 8, 56, 16, SKY, dark(SKY, 0.35), 3, rx=8)


def curtains_blind(p):
    x0, x1, y0, y1 = WINDOW
    p.wall_shadow(x0 - 0.06, x1 + 0.06, y0 + 0.5, y1 + 0.12, strength=0.12)
    p.box(x0 - 0.08, x1 + 0.08, y1 + 0.05, y1 + 0.16, 0.02, 0.08, '#FFFFFF', rx=0.02)
    yb = y0 + 0.65
    p.face(x0 - 0.04, x1 + 0.04, yb, y1 + 0.05, 0.05, SKY, dark(SKY, 0.3), 4, rx=0.01)
    n = 5
    for i in range(n):
        y = yb + (y1 + 0.05 - yb) * i / n
        p.face(x0 - 0.04, x1 + 0.04, y, y + 0.06, 0.055, light(SKY, 0.25) if i % 2 else dark(SKY, 0.08), None, 0)
    for i in range(6):
        x = x0 + (x1 - x0) * (i + 0.5) / 6
        X, Y = P(x, yb + 0.25, 0.06)
        _s = star
        _s(p, X, Y, 12, GOLD, 2)
    p.face(x0 - 0.06, x1 + 0.06, yb - 0.05, yb, 0.06, WOOD_L, dark(WOOD_L, 0.3), 3, rx=0.02)
    X, Y = P((x0 + x1) / 2, yb - 0.2, 0.06)
    p.line((X, Y + 30), (X, Y - 10), WOOD_D, 3)
    p.ellipse(X, Y - 12, 9, 12, GOLD, GOLD_D, 3)


def old_curtains(p):
    # plain faded panels hanging straight from a thin wire rod, hems a little uneven
    x0, x1, y0, y1 = WINDOW
    c = mix(CREAM, '#E3D3B4', 0.7)
    edge = dark(c, 0.3)
    p.wall_shadow(x0 - 0.25, x1 + 0.25, y0 - 0.1, y1 + 0.15, strength=0.1)
    for (a, b, hem) in ((x0 - 0.22, x0 + 0.3, y0 - 0.12), (x1 - 0.3, x1 + 0.22, y0 - 0.04)):
        p.poly([P(a, y1 + 0.14, 0.04), P(b, y1 + 0.14, 0.04), P(b + 0.02, hem + 0.04, 0.04),
                P((a + b) / 2, hem, 0.04), P(a - 0.02, hem + 0.03, 0.04)], c, edge, 4)
        for t in (0.33, 0.66):
            x = a + (b - a) * t
            p.line(P(x, y1 + 0.1, 0.04), P(x, hem + 0.1, 0.04), dark(c, 0.1), 4, op=0.8)
    p.line(P(x0 - 0.3, y1 + 0.16, 0.05), P(x1 + 0.3, y1 + 0.16, 0.05), dark(WOOD_D, 0.1), 5)
    for x in (x0 - 0.3, x1 + 0.3):
        X, Y = P(x, y1 + 0.16, 0.05)
        p.ellipse(X, Y, 7, 7, WOOD_D)


def poster_rocket(p):
    x0, x1, y0, y1 = 0.12, 0.72, 1.45, 2.25
    p.wall_shadow(x0, x1, y0, y1, strength=0.16)
    p.face(x0, x1, y0, y1, 0.01, NAVY, dark(NAVY, 0.3), 4, rx=0.03)
    for x, y, r in ((0.22, 2.12, 8), (0.6, 2.15, 10), (0.3, 1.65, 7), (0.64, 1.7, 9), (0.5, 1.95, 6)):
        X, Y = P(x, y, 0.01)
        star(p, X, Y, r, GOLD, 0)
    cx = 0.42
    X0, Y0 = P(cx, 1.95, 0.01)
    p.rect(X0 - 22, Y0 - 40, 44, 90, '#FFFFFF', '#C8D4E6', 3, rx=18)
    p.poly([(X0 - 22, Y0 - 22), (X0, Y0 - 78), (X0 + 22, Y0 - 22)], RED, dark(RED, 0.3), 3)
    p.poly([(X0 - 22, Y0 + 20), (X0 - 44, Y0 + 56), (X0 - 22, Y0 + 48)], RED, dark(RED, 0.3), 3)
    p.poly([(X0 + 22, Y0 + 20), (X0 + 44, Y0 + 56), (X0 + 22, Y0 + 48)], RED, dark(RED, 0.3), 3)
    p.ellipse(X0, Y0 - 4, 11, 11, SKY, dark(SKY, 0.35), 3)
    p.poly([(X0 - 14, Y0 + 52), (X0, Y0 + 96), (X0 + 14, Y0 + 52)], GOLD, '#F08A3A', 3)
    X1, Y1 = P(0.2, 1.55, 0.01)
    p.ellipse(X1 + 10, Y1, 28, 28, '#E8A24A', dark('#E8A24A', 0.3), 3)


def poster_ball(p):
    x0, x1, y0, y1 = 0.1, 0.74, 1.5, 2.2
    p.wall_shadow(x0, x1, y0, y1, strength=0.16)
    p.face(x0, x1, y0, y1, 0.01, '#FFFFFF', dark(CREAM, 0.3), 4, rx=0.25)
    p.face(x0 + 0.06, x1 - 0.06, y0 + 0.06, y1 - 0.06, 0.01, GREEN, dark(GREEN, 0.3), 3, rx=0.2)
    X, Y = P((x0 + x1) / 2, (y0 + y1) / 2, 0.01)
    p.ellipse(X, Y, 60, 60, '#FFFFFF', '#5A3A22', 4)
    import math
    pts = [(X + 22 * math.cos(-math.pi / 2 + i * 2 * math.pi / 5), Y + 22 * math.sin(-math.pi / 2 + i * 2 * math.pi / 5))
           for i in range(5)]
    p.poly(pts, '#5A3A22')
    for (px, py) in pts:
        ex, ey = X + (px - X) * 2.5, Y + (py - Y) * 2.5
        p.line((px, py), (ex, ey), '#5A3A22', 3)
    p.line(P(x0 + 0.06, (y0 + y1) / 2, 0.01), (X - 60, Y), '#FFFFFF', 3, op=0.8)
    p.line((X + 60, Y), P(x1 - 0.06, (y0 + y1) / 2, 0.01), '#FFFFFF', 3, op=0.8)


def shelf_plank(p):
    x0, x1, y = 0.82, 1.66, 1.32
    p.wall_shadow(x0, x1, y - 0.02, y + 0.1, strength=0.15)
    for x in (x0 + 0.1, x1 - 0.14):
        p.poly([P(x, y, 0.01), P(x + 0.04, y, 0.01), P(x + 0.04, y - 0.14, 0.01)], WOOD_D)
    cols = (RED, SKY, GOLD, GREEN, NAVY)
    x = x0 + 0.06
    for i, w in enumerate((0.07, 0.06, 0.08, 0.05, 0.07)):
        h = 0.26 - (i % 3) * 0.04
        p.box(x, x + w, y + 0.04, y + 0.04 + h, 0.04, 0.2, cols[i])
        x += w + 0.005
    p.box(1.3, 1.34, y + 0.04, y + 0.12, 0.1, 0.14, GOLD_D)
    p.cyl(1.32, 0.12, 0.035, y + 0.12, y + 0.2, GOLD_D, 2)
    X, Y = P(1.32, y + 0.27, 0.12)
    p.path('M%s %s Q%s %s %s %s Z' % (X - 22, Y - 14, X, Y + 40, X + 22, Y - 14), GOLD, GOLD_D, 3,
           pts=[(X - 22, Y - 14), (X + 22, Y + 20)])
    p.ellipse(1.52 * 0 + P(1.52, y + 0.12, 0.12)[0], P(1.52, y + 0.12, 0.12)[1], 26, 26, RED, dark(RED, 0.3), 3)
    p.box(x0, x1, y, y + 0.04, 0.0, 0.22, WOOD_L)


def shelf_house(p):
    x0, x1, y0 = 0.92, 1.56, 1.2
    p.wall_shadow(x0, x1, y0, y0 + 0.75, strength=0.15)
    a, b = P(x0, y0 + 0.5, 0.02), P(x1, y0 + 0.5, 0.02)
    roof = P((x0 + x1) / 2, y0 + 0.82, 0.02)
    p.poly([(a[0] - 14, a[1]), roof, (b[0] + 14, b[1])], RED, dark(RED, 0.3), 6)
    p.face(x0, x1, y0, y0 + 0.5, 0.02, SKY, dark(SKY, 0.35), 6, rx=0.02)
    p.face(x0 + 0.05, x1 - 0.05, y0 + 0.05, y0 + 0.225, 0.02, SKY_L, None, 0)
    p.face(x0 + 0.05, x1 - 0.05, y0 + 0.275, y0 + 0.45, 0.02, SKY_L, None, 0)
    p.box(x0 + 0.1, x0 + 0.26, y0 + 0.05, y0 + 0.15, 0.05, 0.12, RED, rx=0.02)
    for xx in (x0 + 0.13, x0 + 0.23):
        X, Y = P(xx, y0 + 0.06, 0.13)
        p.ellipse(X, Y, 7, 7, '#3A3A4A')
    p.cyl(x1 - 0.15, 0.08, 0.07, y0 + 0.05, y0 + 0.06, GOLD, 2)
    X, Y = P(x1 - 0.15, y0 + 0.13, 0.08)
    p.ellipse(X, Y, 17, 17, GREEN, dark(GREEN, 0.3), 3)
    for i, c in enumerate((GOLD, RED, GREEN)):
        p.box(x0 + 0.12 + i * 0.08, x0 + 0.18 + i * 0.08, y0 + 0.275, y0 + 0.41 - i * 0.02, 0.04, 0.14, c)


TBX0, TBX1, TBD0, TBD1 = -1.32, -0.74, 2.05, 2.4


def toybox_chest(p):
    p.shadow(TBX0, TBX1, TBD0, TBD1)
    p.box(TBX0, TBX1, 0, 0.32, TBD0, TBD1, RED, rx=0.04)
    p.face(TBX0 + 0.05, TBX1 - 0.05, 0.05, 0.27, TBD1, dark(RED, 0.08), dark(RED, 0.3), 3, rx=0.03)
    X, Y = P((TBX0 + TBX1) / 2, 0.16, TBD1)
    star(p, X, Y, 20, GOLD, 3)
    p.box(TBX0 - 0.02, TBX1 + 0.02, 0.32, 0.38, TBD0 - 0.02, TBD1 + 0.02, GOLD, rx=0.02)
    # a teddy sitting on the lid
    X, Y = P(TBX1 - 0.2, 0.38, TBD0 + 0.18)
    bear = '#C98A50'
    bd = dark(bear, 0.35)
    p.ellipse(X, Y - 30, 34, 32, bear, bd, 4)
    p.ellipse(X - 26, Y - 6, 12, 10, bear, bd, 3)
    p.ellipse(X + 26, Y - 6, 12, 10, bear, bd, 3)
    p.ellipse(X - 24, Y - 100, 13, 13, bear, bd, 3)
    p.ellipse(X + 24, Y - 100, 13, 13, bear, bd, 3)
    p.ellipse(X, Y - 78, 34, 30, bear, bd, 4)
    p.ellipse(X, Y - 68, 14, 10, light(bear, 0.4))
    for dx in (-12, 12):
        p.ellipse(X + dx, Y - 84, 4, 4, '#3A2414')
    p.ellipse(X, Y - 71, 5, 4, '#3A2414')
    p.rect(X - 20, Y - 54, 40, 10, SKY, dark(SKY, 0.35), 2, rx=5)


def toybox_basket(p):
    p.shadow(TBX0, TBX1, TBD0, TBD1)
    c = '#D8B070'
    p.cyl((TBX0 + TBX1) / 2, (TBD0 + TBD1) / 2, 0.33, 0.0, 0.4, c, 4, r1=0.36, top='#6F4A2C')
    for y in (0.1, 0.2, 0.3):
        a, b = P((TBX0 + TBX1) / 2 - 0.34, y, (TBD0 + TBD1) / 2), P((TBX0 + TBX1) / 2 + 0.34, y, (TBD0 + TBD1) / 2)
        lo = P((TBX0 + TBX1) / 2, y, (TBD0 + TBD1) / 2 + 0.34)
        p.path('M%s %s Q%s %s %s %s' % (a[0], a[1], lo[0], lo[1] + (lo[1] - a[1]), b[0], b[1]), 'none',
               dark(c, 0.2), 3)
    X, Y = P((TBX0 + TBX1) / 2 - 0.1, 0.45, TBD0 + 0.2)
    p.ellipse(X, Y, 34, 34, '#FFFFFF', dark(SKY, 0.5), 3)
    p.ellipse(X - 4, Y - 2, 12, 12, RED)
    p.ellipse(X + 50, Y + 4, 28, 28, GREEN, dark(GREEN, 0.3), 3)
    p.line((X + 22, Y + 4), (X + 78, Y + 4), '#FFFFFF', 3)
    X2, Y2 = P((TBX0 + TBX1) / 2 + 0.15, 0.55, TBD0 + 0.2)
    p.line((X2, Y2 + 20), (X2 + 20, Y2 - 60), WOOD, 8)
    star(p, X2 + 22, Y2 - 64, 18, GOLD, 3)


def beanbag_pear(p):
    x, d = 0.8, 2.25
    p.shadow(x - 0.3, x + 0.3, d - 0.22, d + 0.22, strength=0.26)
    X, Y = P(x, 0.0, d + 0.15)
    top = P(x, 0.44, d)
    w = 0.3 * K * scale(d)
    h = Y - top[1]
    c = GOLD
    p.path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        X - w, Y, X - w * 1.1, Y - h * 0.55, X - w * 0.45, Y - h * 1.05, X, Y - h,
        X + w * 0.45, Y - h * 1.05, X + w * 1.1, Y - h * 0.55, X + w, Y), c, GOLD_D, 6,
        pts=[(X - w * 1.1, Y - h * 1.05), (X + w * 1.1, Y)])
    p.ellipse(X, Y - h * 0.42, w * 0.62, h * 0.2, dark(GOLD, 0.12))
    p.ellipse(X - w * 0.35, Y - h * 0.75, w * 0.22, h * 0.1, '#FFFFFF', op=0.35)
    star(p, X + w * 0.45, Y - h * 0.2, 22, SKY, 3)


def beanbag_ball(p):
    import math
    x, d = 0.8, 2.25
    p.shadow(x - 0.3, x + 0.3, d - 0.22, d + 0.22, strength=0.26)
    X, Y = P(x, 0.27, d + 0.1)
    r = 0.28 * K * scale(d + 0.1)
    p.ellipse(X, Y + r * 0.08, r, r * 0.9, '#FFFFFF', dark(SKY, 0.55), 6)

    def pent(cx, cy, rr, rot=0):
        return [(cx + rr * math.cos(rot - math.pi / 2 + i * 2 * math.pi / 5), cy + rr * math.sin(rot - math.pi / 2 + i * 2 * math.pi / 5))
                for i in range(5)]
    p.poly(pent(X, Y, r * 0.3), RED, dark(RED, 0.3), 3)
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        cx, cy = X + r * 0.72 * math.cos(a), Y + r * 0.66 * math.sin(a) + r * 0.08
        p.poly(pent(cx, cy, r * 0.2, a), RED, dark(RED, 0.3), 3)
        p.line((X + r * 0.3 * math.cos(a), Y + r * 0.3 * math.sin(a)), (cx - r * 0.12 * math.cos(a), cy - r * 0.12 * math.sin(a)), dark(SKY, 0.55), 3)
    p.ellipse(X - r * 0.45, Y - r * 0.5, r * 0.2, r * 0.12, '#FFFFFF', op=0.6)


def pendant_star(p):
    top = P(0, 4.0, 1.0)
    X, Y = P(0, 3.0, 1.0)
    p.line(top, (X, Y - 40), WOOD_D, 4)
    glow = p.gradient('radial', [(0, '#FFF3C0', 0.6), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(X, Y, 150, 150, glow)
    star(p, X, Y, 70, GOLD, 5)
    star(p, X - 6, Y - 6, 36, light(GOLD, 0.55), 0)


def pendant_balloon(p):
    top = P(0, 4.0, 1.0)
    X, Y = P(0, 3.1, 1.0)
    p.line(top, (X, Y - 60), WOOD_D, 4)
    r = 62
    p.path('M%s %s A%s %s 0 1 1 %s %s L%s %s L%s %s Z' % (X - r * 0.9, Y + 20, r, r, X + r * 0.9, Y + 20, X + 22,
                                                       Y + 78, X - 22, Y + 78), RED, dark(RED, 0.3), 4,
           pts=[(X - r, Y - r - 10), (X + r, Y + 80)])
    p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (X, Y - r - 5, X - 34, Y, X - 8, Y + 78, X, Y + 60, X + 8, Y + 78),
           '#FFFFFF', None, 0)
    p.path('M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z' % (X, Y - r - 5, X + 30, Y, X + 8, Y + 78, X + 8, Y + 78,
                                                       X + 34, Y, X, Y - r - 5), SKY, None, 0)
    for dx in (-18, 18):
        p.line((X + dx, Y + 78), (X + dx * 0.8, Y + 106), WOOD_D, 3)
    p.rect(X - 22, Y + 104, 44, 30, WOOD_L, WOOD_D, 3, rx=6)


def build(assets):
    r = Room("Liam's room", 1, assets)
    s = r.spot('Rug', 1, ['Bed', 'Desk'], open_=True)
    r.variant(s, rug_round, 10)
    r.variant(s, rug_road, 10)
    s = r.spot('Bed', 3, ['Curtains', 'Nightstand'])
    r.variant(s, bed_wood, 40)
    r.variant(s, bed_car, 40)
    r.variant(s, old_bed, 40, preplaced=True)
    s = r.spot('Desk', 5, ['Chair', 'Shelf'])
    r.variant(s, desk_wood, 44)
    r.variant(s, desk_blue, 44)
    r.variant(s, old_desk, 44, preplaced=True)
    s = r.spot('Curtains', 8)
    r.variant(s, curtains_yellow, 22)
    r.variant(s, curtains_blind, 22)
    r.variant(s, old_curtains, 22, preplaced=True)
    s = r.spot('Nightstand', 11, ['Lamp'])
    r.variant(s, nightstand_wood, 42)
    r.variant(s, nightstand_drum, 42)
    s = r.spot('Chair', 14, ['ToyBox'])
    r.variant(s, chair_wood, 50)
    r.variant(s, chair_swivel, 50)
    s = r.spot('Lamp', 17, ['Pendant'])
    r.variant(s, lamp_shade, 46)
    r.variant(s, lamp_rocket, 46)
    s = r.spot('Shelf', 20, ['Poster'])
    r.variant(s, shelf_plank, 26)
    r.variant(s, shelf_house, 26)
    s = r.spot('Poster', 24)
    r.variant(s, poster_rocket, 24)
    r.variant(s, poster_ball, 24)
    s = r.spot('ToyBox', 26, ['Beanbag'])
    r.variant(s, toybox_chest, 60)
    r.variant(s, toybox_basket, 60)
    s = r.spot('Beanbag', 29)
    r.variant(s, beanbag_pear, 64)
    r.variant(s, beanbag_ball, 64)
    s = r.spot('Pendant', 32)
    r.variant(s, pendant_star, 90)
    r.variant(s, pendant_balloon, 90)
    b = backdrop('bd1', '#DDE9F2', '#FBF4EA', '#D9A877', '#FFFFFF', WINDOW, paper='stripes',
                 paper_c='#C7DAEC', frame='#FFFFFF', planks=0.28)
    r.write(b)


if __name__ == '__main__':
    import sys
    build(sys.argv[1])
