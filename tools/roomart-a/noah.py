"""Noah's room: a cosy study for reading, in sage green, dark wood and brass."""
import math
from roomkit import P, K, Room, light, dark, mix, scale
from backdrop import backdrop

SAGE, SAGE_D = '#A9C9A4', '#6E9A6A'
FOREST = '#4F8A4A'
WOOD, WOOD_L, WOOD_D = '#9E6D44', '#B98356', '#6F4A2C'
GOLD, GOLD_D, GOLD_L = '#FFD34D', '#C8962A', '#FFE7A3'
BRASS = '#D8A840'
RED, RED_D = '#E8505B', '#A8323B'
CREAM = '#FAF1E3'
TERRA = '#D9784A'
WINDOW = (-0.45, 0.45, 1.2, 2.55)
BOOK_COLOURS = (RED, FOREST, GOLD, '#747AB9', CREAM, TERRA, '#3FA7E0', RED_D)


def books(p, x0, x1, y, d0, d1, seed, hmax=0.3, lean=True):
    x = x0
    i = seed
    while x < x1 - 0.04:
        w = 0.04 + ((i * 37) % 5) * 0.01
        h = hmax * (0.7 + ((i * 53) % 4) * 0.1)
        if x + w > x1:
            break
        c = BOOK_COLOURS[(i * 3) % len(BOOK_COLOURS)]
        p.box(x, x + w, y, y + h, d0, d1, c, sw=2.5, hl=False)
        a, b = P(x, y + h * 0.75, d1), P(x + w, y + h * 0.7, d1)
        p.rect(a[0] + 2, a[1], b[0] - a[0] - 4, 4, light(c, 0.4), rx=2)
        x += w + 0.004
        i += 1
        if lean and i % 7 == 3 and x < x1 - 0.2:
            x += 0.06


# ---------------------------------------------------------------- rugs
def rug_persian(p):
    # kept inside the room's framing: the near corners stop short of the screen's left edge
    p.floor_quad(-1.3, 0.2, 1.15, 2.5, RED_D, dark(RED_D, 0.3), 5)
    p.floor_quad(-1.2, 0.1, 1.22, 2.42, GOLD_L)
    p.floor_quad(-1.12, 0.02, 1.28, 2.35, RED)
    X, Y = P(-0.55, 0, 1.84)
    w = 0.45 * K * scale(1.84)
    h = (P(0, 0, 2.2)[1] - P(0, 0, 1.5)[1]) / 2
    p.poly([(X - w, Y), (X, Y - h), (X + w, Y), (X, Y + h)], GOLD_L, dark(GOLD, 0.2), 3)
    p.poly([(X - w * 0.5, Y), (X, Y - h * 0.5), (X + w * 0.5, Y), (X, Y + h * 0.5)], FOREST)
    for x in (-1.02, -0.08):
        for d in (1.36, 2.26):
            Xc, Yc = P(x, 0, d)
            p.ellipse(Xc, Yc, 12, 6, GOLD_L)


def rug_braided(p):
    for i, c in enumerate((FOREST, GOLD, SAGE_D, GOLD_L, FOREST, light(SAGE, 0.3))):
        p.floor_ellipse(-0.55, 1.85, 0.98 - i * 0.15, 0.7 - i * 0.11, c, dark(c, 0.3) if i == 0 else None, 4)


# ---------------------------------------------------------------- bookcase
def bookcase_wood(p):
    x0, x1 = -1.75, -0.78
    p.shadow(x0, x1, 0, 0.38)
    p.box(x0, x1, 0, 2.1, 0.0, 0.38, WOOD_D, rx=0.01)
    p.face(x0 + 0.05, x1 - 0.05, 0.1, 2.0, 0.38, dark(WOOD_D, 0.25), None, 0)
    for k, y in enumerate((0.1, 0.58, 1.06, 1.54)):
        books(p, x0 + 0.06, x1 - 0.06, y + 0.03, 0.06, 0.32, k * 5 + 1, hmax=0.34)
        p.box(x0 + 0.03, x1 - 0.03, y, y + 0.04, 0.04, 0.38, WOOD, hl=False)
    p.box(x0 + 0.03, x1 - 0.03, 2.0, 2.04, 0.04, 0.38, WOOD, hl=False)
    p.box(x0 - 0.03, x1 + 0.03, 2.1, 2.16, 0.0, 0.42, WOOD, rx=0.01)
    p.box(x0, x1, 0, 0.1, 0.0, 0.4, WOOD, hl=False)


def bookcase_cubby(p):
    x0, x1 = -1.72, -0.82
    p.shadow(x0, x1, 0, 0.36)
    c = CREAM
    p.box(x0, x1, 0.05, 1.75, 0.0, 0.36, c, rx=0.01)
    cw = (x1 - x0 - 0.04) / 3
    ch = (1.75 - 0.1) / 4
    for r in range(4):
        for q in range(3):
            cx0 = x0 + 0.02 + q * cw
            cy0 = 0.08 + r * ch
            p.face(cx0 + 0.02, cx0 + cw - 0.02, cy0 + 0.02, cy0 + ch - 0.02, 0.36, dark(c, 0.14), dark(c, 0.3), 2.5, rx=0.02)
            k = r * 3 + q
            if k % 4 == 0:
                books(p, cx0 + 0.04, cx0 + cw - 0.04, cy0 + 0.03, 0.1, 0.32, k, hmax=ch * 0.7, lean=False)
            elif k % 4 == 1:
                X, Y = P(cx0 + cw / 2, cy0 + 0.03, 0.24)
                p.cyl(cx0 + cw / 2, 0.22, 0.06, cy0 + 0.03, cy0 + 0.13, TERRA, 2.5)
                for dx, dy, rr in ((-10, -40, 13), (10, -44, 13), (0, -58, 13)):
                    p.blob(X + dx, Y + dy, rr, FOREST, 2)
            elif k % 4 == 2:
                p.box(cx0 + 0.05, cx0 + cw - 0.05, cy0 + 0.03, cy0 + ch * 0.55, 0.12, 0.32,
                      (GOLD, '#747AB9', RED)[k % 3], rx=0.02)
    for x in (x0 + 0.04, x1 - 0.08):
        p.box(x, x + 0.04, 0, 0.06, 0.3, 0.34, GOLD_D, hl=False)


def old_bookcase(p):
    # a plain narrow bookcase, faded pine, one shelf sagging, a few books leaning; tall enough that its
    # upper shelves show above the armchair in front of it
    x0, x1 = -1.7, -0.9
    c = mix(WOOD_L, CREAM, 0.4)
    p.shadow(x0, x1, 0, 0.34, strength=0.2)
    p.box(x0, x1, 0, 2.0, 0.0, 0.34, c, rx=0.01)
    p.face(x0 + 0.05, x1 - 0.05, 0.06, 1.94, 0.34, dark(c, 0.3), None, 0)
    for k, y in enumerate((0.06, 0.5, 0.94, 1.38)):
        if k in (1, 3):
            books(p, x0 + 0.08, x0 + 0.42, y + 0.04, 0.08, 0.3, k * 3 + 2, hmax=0.28)
        p.box(x0 + 0.04, x1 - 0.04, y, y + 0.04, 0.04, 0.34, c, hl=False)
    a, m, b = P(x0 + 0.05, 0.98, 0.34), P((x0 + x1) / 2, 0.95, 0.34), P(x1 - 0.05, 0.98, 0.34)
    p.path('M%s %s Q%s %s %s %s' % (a[0], a[1], m[0], m[1] + 6, b[0], b[1]), 'none', dark(c, 0.4), 4, pts=[a, b])
    p.box(x0 - 0.02, x1 + 0.02, 1.96, 2.02, 0.0, 0.36, c, rx=0.01)
    X, Y = P(x1 - 0.15, 0.3, 0.34)
    p.line((X - 6, Y - 18), (X + 4, Y + 16), dark(c, 0.35), 3)                       # a scuff


# ---------------------------------------------------------------- desk and chair
def desk_pedestal(p):
    p.shadow(0.65, 1.75, 0, 0.62)
    for x0 in (0.68, 1.37):
        p.box(x0, x0 + 0.36, 0, 0.7, 0.03, 0.58, WOOD_D, rx=0.01)
        for y0 in (0.06, 0.27, 0.48):
            p.face(x0 + 0.03, x0 + 0.33, y0, y0 + 0.18, 0.58, WOOD, dark(WOOD, 0.35), 2.5, rx=0.015)
            X, Y = P(x0 + 0.18, y0 + 0.09, 0.58)
            p.rect(X - 12, Y - 3, 24, 6, BRASS, dark(BRASS, 0.3), 2, rx=3)
    p.box(0.64, 1.76, 0.7, 0.77, 0.0, 0.62, WOOD, rx=0.01, top=FOREST)


def desk_trestle(p):
    p.shadow(0.7, 1.7, 0, 0.6)
    c = '#D7B48A'
    for x in (0.82, 1.58):
        a, b = P(x - 0.09, 0, 0.06), P(x + 0.09, 0, 0.06)
        t = P(x, 0.72, 0.08)
        p.poly([a, (t[0] - 5, t[1]), (t[0] + 5, t[1]), (a[0] + 12, a[1])], dark(c, 0.15), dark(c, 0.4), 3)
        p.poly([(b[0] - 12, b[1]), (t[0] - 5, t[1]), (t[0] + 5, t[1]), b], dark(c, 0.15), dark(c, 0.4), 3)
        a, b = P(x - 0.09, 0, 0.54), P(x + 0.09, 0, 0.54)
        t = P(x, 0.72, 0.52)
        p.poly([a, (t[0] - 6, t[1]), (t[0] + 6, t[1]), (a[0] + 14, a[1])], c, dark(c, 0.4), 3)
        p.poly([(b[0] - 14, b[1]), (t[0] - 6, t[1]), (t[0] + 6, t[1]), b], c, dark(c, 0.4), 3)
    p.box(0.68, 1.72, 0.72, 0.77, 0.0, 0.6, CREAM, top='#FFFFFF')
    books(p, 0.74, 1.0, 0.77, 0.1, 0.3, 2, hmax=0.22, lean=False)


def deskchair_leather(p):
    c = '#8A4B32'
    p.shadow(0.78, 1.28, 0.62, 1.06)
    for x in (0.81, 1.21):
        p.box(x, x + 0.05, 0, 0.44, 0.64, 0.7, WOOD_D, hl=False)
    p.box(0.78, 1.28, 0.42, 0.5, 0.62, 1.02, c, rx=0.03)
    p.box(0.76, 1.3, 0.46, 1.02, 0.96, 1.06, c, rx=0.1)
    for x in (0.88, 1.03, 1.18):
        for y in (0.66, 0.84):
            X, Y = P(x, y, 1.06)
            p.ellipse(X, Y, 5, 5, dark(c, 0.3))
    for x in (0.81, 1.21):
        p.box(x, x + 0.05, 0, 0.46, 0.81, 1.04, WOOD_D, hl=False)


def deskchair_windsor(p):
    c = WOOD_L
    p.shadow(0.81, 1.25, 0.62, 1.04)
    for x in (0.83, 1.19):
        p.box(x, x + 0.04, 0, 0.44, 0.64, 0.68, WOOD, hl=False)
    p.box(0.81, 1.25, 0.42, 0.48, 0.62, 1.02, c, rx=0.02)
    X0, Y0 = P(1.03, 0.48, 1.0)
    top = P(1.03, 1.0, 1.0)
    r = 0.24 * K * scale(1.0)
    p.path('M%s %s A%s %s 0 0 1 %s %s' % (X0 - r, Y0 - 20, r, r * 0.9, X0 + r, Y0 - 20), 'none', WOOD_D, 14,
           pts=[(X0 - r, top[1]), (X0 + r, Y0)])
    p.path('M%s %s A%s %s 0 0 1 %s %s' % (X0 - r, Y0 - 20, r, r * 0.9, X0 + r, Y0 - 20), 'none', c, 8)
    for k in range(5):
        x = 1.03 + (k - 2) * 0.085
        a = P(x, 0.48, 1.0)
        yy = Y0 - 20 - math.sqrt(max(0, r * r - (a[0] - X0) ** 2)) * 0.9
        p.line((a[0], a[1]), (a[0], yy), c, 6)
    for x in (0.83, 1.19):
        p.box(x, x + 0.04, 0, 0.44, 0.96, 1.0, WOOD, hl=False)
    p.face(1.02, 1.21, 0.3, 0.33, 1.0, WOOD)


def desklamp_banker(p):
    p.shadow(1.43, 1.73, 0.16, 0.34, spread=0.03, strength=0.2, y=0.77)
    p.cyl(1.58, 0.25, 0.1, 0.77, 0.8, BRASS, 3)
    p.cyl(1.58, 0.25, 0.015, 0.8, 1.0, BRASS, 3)
    a = P(1.4, 1.0, 0.25)
    b = P(1.76, 1.0, 0.25)
    t = P(1.58, 1.1, 0.25)
    h = t[1] - a[1]
    p.path('M%s %s Q%s %s %s %s Z' % (a[0], a[1], t[0], a[1] + h * 2.2, b[0], b[1]), FOREST, dark(FOREST, 0.35), 4,
           pts=[(a[0], a[1] + h * 1.2), b])
    p.rect(a[0], a[1] - 4, b[0] - a[0], 8, dark(FOREST, 0.2), dark(FOREST, 0.4), 2, rx=4)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(t[0], a[1] + 18, 80, 44, g)


def desklamp_arm(p):
    p.shadow(1.46, 1.7, 0.18, 0.32, spread=0.03, strength=0.2, y=0.77)
    p.cyl(1.58, 0.25, 0.09, 0.77, 0.8, RED, 3)
    j = P(1.46, 1.12, 0.25)
    b = P(1.58, 0.8, 0.25)
    h = P(1.3, 1.02, 0.25)
    p.line(b, j, RED_D, 10)
    p.line(j, h, RED_D, 10)
    p.line(b, j, RED, 6)
    p.line(j, h, RED, 6)
    p.ellipse(j[0], j[1], 8, 8, GOLD, GOLD_D, 2)
    p.poly([(h[0] - 6, h[1] - 18), (h[0] + 18, h[1] - 2), (h[0] + 4, h[1] + 40), (h[0] - 38, h[1] + 22)], RED, RED_D, 4)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(h[0] - 10, h[1] + 46, 60, 34, g)


# ---------------------------------------------------------------- the reading corner
AX0, AX1, AD0, AD1 = -1.5, -0.62, 1.3, 1.95


def armchair_wing(p):
    c = FOREST
    p.shadow(AX0, AX1, AD0, AD1)
    for x in (AX0 + 0.06, AX1 - 0.1):
        p.box(x, x + 0.05, 0, 0.12, AD1 - 0.1, AD1 - 0.04, WOOD_D, hl=False)
    p.box(AX0 + 0.06, AX1 - 0.06, 0.4, 1.12, AD0, AD0 + 0.2, c, rx=0.14)
    p.box(AX0 + 0.16, AX1 - 0.16, 0.12, 0.5, AD0 + 0.1, AD1 - 0.06, c, rx=0.05)
    p.box(AX0 + 0.16, AX1 - 0.16, 0.44, 0.52, AD0 + 0.2, AD1 - 0.08, light(c, 0.15), rx=0.05)
    for (x0, x1) in ((AX0, AX0 + 0.18), (AX1 - 0.18, AX1)):
        p.box(x0, x1, 0.12, 0.68, AD0 + 0.05, AD1, c, rx=0.07)
    X, Y = P((AX0 + AX1) / 2, 0.82, AD0 + 0.22)
    p.rect(X - 50, Y - 32, 100, 64, GOLD, GOLD_D, 3, rx=22)


def armchair_tub(p):
    c = GOLD
    cx, cd = (AX0 + AX1) / 2, (AD0 + AD1) / 2
    p.shadow(AX0, AX1, AD0, AD1)
    for dx in (-0.3, 0.3):
        p.box(cx + dx - 0.03, cx + dx + 0.03, 0, 0.15, cd + 0.2, cd + 0.26, WOOD_D, hl=False)
    tx, ty, trx, try_ = p.cyl(cx, cd, 0.44, 0.12, 0.82, c, 5, top=dark(c, 0.2))
    p.floor_ellipse(cx, cd + 0.04, 0.34, 0.26, light(c, 0.2), dark(c, 0.35), 4, y=0.5)
    X, Y = P(cx, 0.5, cd + 0.3)
    bx, by = P(cx, 0.12, cd)
    p.rect(bx - trx * 0.95, Y - 4, trx * 1.9, by + 16 - Y, c, dark(c, 0.38), 5, rx=40)
    p.rect(bx - trx * 0.7, Y + 14, trx * 1.4, 10, light(c, 0.3), rx=5, op=0.6)
    p.ellipse(X - 40, Y - 30, 30, 24, RED, RED_D, 3)


def old_armchair(p):
    # a faded, sagging armchair on stubby legs, a darned patch on the back
    c = mix(TERRA, CREAM, 0.45)
    p.shadow(AX0, AX1, AD0, AD1, strength=0.2)
    for x in (AX0 + 0.04, AX1 - 0.09):
        p.box(x, x + 0.05, 0, 0.1, AD1 - 0.09, AD1 - 0.04, WOOD_D, hl=False)
    p.box(AX0 + 0.06, AX1 - 0.06, 0.4, 0.98, AD0, AD0 + 0.2, c, rx=0.12)
    p.box(AX0 + 0.14, AX1 - 0.14, 0.1, 0.44, AD0 + 0.1, AD1 - 0.06, dark(c, 0.06), rx=0.04)
    p.box(AX0 + 0.15, AX1 - 0.15, 0.38, 0.46, AD0 + 0.2, AD1 - 0.08, light(c, 0.12), rx=0.05)  # flat cushion
    for (x0, x1) in ((AX0, AX0 + 0.16), (AX1 - 0.16, AX1)):
        p.box(x0, x1, 0.08, 0.6, AD0 + 0.05, AD1, c, rx=0.06)
    X, Y = P(AX0 + 0.5, 0.74, AD0 + 0.21)
    patch = mix(SAGE, CREAM, 0.3)
    p.rect(X - 24, Y - 18, 48, 36, patch, dark(patch, 0.3), 3, rx=8)
    for dx in (-14, 0, 14):
        p.line((X + dx, Y - 24), (X + dx, Y - 12), dark(patch, 0.45), 2)
    X, Y = P(AX1 - 0.26, 0.3, AD1)
    p.line((X - 8, Y - 26), (X + 5, Y + 26), dark(c, 0.3), 3)


def sidetable_round(p):
    x, d = -0.28, 1.72
    p.shadow(x - 0.22, x + 0.22, d - 0.2, d + 0.2)
    p.cyl(x, d, 0.14, 0.0, 0.04, WOOD_D, 3)
    p.cyl(x, d, 0.035, 0.04, 0.52, WOOD, 3)
    p.cyl(x, d, 0.24, 0.52, 0.57, WOOD_L, 4, top=light(WOOD_L, 0.25))


def sidetable_cube(p):
    x0, x1, d0, d1 = -0.5, -0.06, 1.5, 1.92
    p.shadow(x0, x1, d0, d1)
    p.box(x0, x1, 0.0, 0.57, d0, d1, CREAM, rx=0.02)
    p.face(x0 + 0.05, x1 - 0.05, 0.06, 0.3, d1, dark(CREAM, 0.16), dark(CREAM, 0.35), 3, rx=0.02)
    books(p, x0 + 0.07, x1 - 0.08, 0.07, d0 + 0.1, d1 - 0.04, 4, hmax=0.2, lean=False)
    p.face(x0 + 0.05, x1 - 0.05, 0.36, 0.51, d1, GOLD, GOLD_D, 3, rx=0.02)
    X, Y = P((x0 + x1) / 2, 0.435, d1)
    p.ellipse(X, Y, 8, 8, WOOD_D)


def tea_pot(p):
    x, d, y = -0.28, 1.72, 0.57
    p.shadow(x - 0.15, x + 0.12, d - 0.1, d + 0.1, spread=0.03, strength=0.2, y=y)
    X, Y = P(x - 0.03, y + 0.11, d)
    r = 0.11 * K * scale(d)
    p.path('M%s %s Q%s %s %s %s' % (X + r * 0.8, Y - r * 0.1, X + r * 1.7, Y - r * 0.5, X + r * 1.8, Y - r * 1.1), 'none',
           RED_D, 10, pts=[(X + r * 1.8, Y - r * 1.2)])
    p.path('M%s %s Q%s %s %s %s' % (X - r * 0.8, Y - r * 0.5, X - r * 1.6, Y - r * 0.3, X - r * 0.8, Y + r * 0.5), 'none',
           RED_D, 8, pts=[(X - r * 1.6, Y)])
    p.ellipse(X, Y, r, r * 0.92, RED, RED_D, 4)
    p.ellipse(X, Y - r * 0.9, r * 0.5, r * 0.16, light(RED, 0.2), RED_D, 3)
    p.ellipse(X, Y - r * 1.1, r * 0.16, r * 0.14, GOLD, GOLD_D, 2)
    p.ellipse(X - r * 0.35, Y - r * 0.35, r * 0.25, r * 0.15, '#FFFFFF', op=0.4)
    cx, cy = P(x + 0.13, y + 0.04, d + 0.06)
    p.rect(cx - 16, cy - 18, 32, 26, CREAM, dark(CREAM, 0.35), 3, rx=8)
    p.ellipse(cx, cy + 10, 24, 6, CREAM, dark(CREAM, 0.35), 2)


def tea_books(p):
    x, d, y = -0.28, 1.72, 0.57
    p.shadow(x - 0.17, x + 0.17, d - 0.1, d + 0.1, spread=0.03, strength=0.2, y=y)
    yy = y
    for i, (w, c) in enumerate(((0.34, '#747AB9'), (0.3, GOLD), (0.32, FOREST))):
        off = (-0.02, 0.02, -0.01)[i]
        p.box(x - w / 2 + off, x + w / 2 + off, yy, yy + 0.06, d - 0.1, d + 0.1, c, sw=3)
        a, b = P(x - w / 2 + off + 0.02, yy + 0.01, d + 0.1), P(x + w / 2 + off - 0.02, yy + 0.05, d + 0.1)
        p.rect(a[0], b[1], b[0] - a[0], a[1] - b[1], '#FFFFFF', rx=2, op=0.8)
        yy += 0.06
    p.cyl(x + 0.06, d, 0.045, yy, yy + 0.1, CREAM, 3, top='#8A5A36')
    X, Y = P(x + 0.11, yy + 0.05, d)
    p.ellipse(X + 4, Y, 8, 10, 'none', dark(CREAM, 0.35), 3)


def floorlamp_brass(p):
    x, d = -1.5, 1.1
    p.shadow(x - 0.16, x + 0.16, d - 0.14, d + 0.14)
    p.cyl(x, d, 0.15, 0.0, 0.04, BRASS, 3)
    p.cyl(x, d, 0.02, 0.04, 1.45, BRASS, 3)
    p.cyl(x, d, 0.24, 1.4, 1.72, CREAM, 4, r1=0.15, top=GOLD_L)
    for k in range(5):
        a = P(x - 0.2 + k * 0.1, 1.42, d + 0.25)
        b = P(x - 0.12 + k * 0.06, 1.7, d + 0.16)
        p.line(a, b, dark(CREAM, 0.12), 2, op=0.8)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.5), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    X, Y = P(x, 1.55, d)
    p.ellipse(X, Y, 104, 110, g)


def floorlamp_tripod(p):
    x, d = -1.5, 1.1
    p.shadow(x - 0.26, x + 0.26, d - 0.2, d + 0.2)
    top = P(x, 1.3, d)
    for dx, dd in ((-0.24, 0.1), (0.24, 0.1), (0, -0.2)):
        p.line(P(x + dx, 0, d + dd), top, WOOD_D, 9)
        p.line(P(x + dx, 0, d + dd), top, WOOD_L, 5)
    p.cyl(x, d, 0.02, 1.25, 1.36, BRASS, 2)
    p.cyl(x, d, 0.22, 1.34, 1.62, FOREST, 4, top=GOLD_L)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.5), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    X, Y = P(x, 1.45, d)
    p.ellipse(X, Y + 40, 104, 96, g)


# ---------------------------------------------------------------- walls
def painting_landscape(p):
    x0, x1, y0, y1 = 0.78, 1.62, 1.2, 1.82
    p.wall_shadow(x0, x1, y0, y1)
    p.face(x0, x1, y0, y1, 0.02, BRASS, dark(BRASS, 0.35), 4, rx=0.02)
    sky = p.gradient('linear', [(0, '#DDE9F2', 1), (1, '#FFE7A3', 1)], x1='0%', y1='0%', x2='0%', y2='100%')
    p.face(x0 + 0.06, x1 - 0.06, y0 + 0.06, y1 - 0.06, 0.02, sky, dark(BRASS, 0.2), 2)
    a, b = P(x0 + 0.06, y0 + 0.06, 0.02), P(x1 - 0.06, y0 + 0.06, 0.02)
    h = P(0, y0 + 0.35, 0.02)[1]
    p.poly([a, (a[0] + (b[0] - a[0]) * 0.35, h), (a[0] + (b[0] - a[0]) * 0.6, h + 40), (a[0] + (b[0] - a[0]) * 0.8, h + 10), b],
           FOREST)
    p.poly([a, (a[0] + (b[0] - a[0]) * 0.3, h + 50), (b[0], h + 60), b], SAGE_D)
    sx, sy = a[0] + (b[0] - a[0]) * 0.75, h - 40
    p.ellipse(sx, sy, 18, 18, TERRA)


def painting_mirror(p):
    x, y, d = 1.2, 1.55, 0.02
    p.wall_shadow(x - 0.4, x + 0.4, y - 0.4, y + 0.4, round_=True)
    X, Y = P(x, y, d)
    r = 0.36 * K * scale(d)
    for k in range(16):
        a = k * math.pi / 8
        p.ellipse(X + r * 1.06 * math.cos(a), Y + r * 1.06 * math.sin(a), 16, 16, GOLD, GOLD_D, 3)
    p.ellipse(X, Y, r, r, BRASS, dark(BRASS, 0.35), 5)
    g = p.gradient('linear', [(0, '#E6F0F6', 1), (1, '#9FC2DE', 1)], x1='0%', y1='0%', x2='100%', y2='100%')
    p.ellipse(X, Y, r * 0.84, r * 0.84, g, dark(BRASS, 0.2), 3)
    p.poly([(X - r * 0.5, Y - r * 0.2), (X - r * 0.2, Y - r * 0.55), (X - r * 0.05, Y - r * 0.45), (X - r * 0.4, Y - r * 0.05)],
           '#FFFFFF', op=0.6)


def clock_round(p):
    x, y = 0.0, 3.0
    X, Y = P(x, y, 0.02)
    r = 0.2 * K
    p.wall_shadow(x - 0.2, x + 0.2, y - 0.2, y + 0.2, round_=True)
    p.ellipse(X, Y, r, r, WOOD, WOOD_D, 5)
    p.ellipse(X, Y, r * 0.8, r * 0.8, CREAM, dark(CREAM, 0.3), 3)
    for k in range(12):
        a = k * math.pi / 6
        p.ellipse(X + r * 0.66 * math.cos(a), Y + r * 0.66 * math.sin(a), 3.5, 3.5, WOOD_D)
    p.line((X, Y), (X + r * 0.1, Y - r * 0.45), WOOD_D, 6)
    p.line((X, Y), (X + r * 0.5, Y + r * 0.1), WOOD_D, 4)
    p.ellipse(X, Y, 6, 6, GOLD, GOLD_D, 2)


def clock_cuckoo(p):
    x, y = 0.0, 3.0
    X, Y = P(x, y, 0.02)
    w = 0.19 * K
    p.wall_shadow(x - 0.17, x + 0.17, y - 0.13, y + 0.12)
    p.line((X - 20, Y + 60), (X - 20, Y + 96), BRASS, 3)
    p.line((X + 20, Y + 60), (X + 20, Y + 80), BRASS, 3)
    p.ellipse(X - 20, Y + 104, 8, 15, GOLD, GOLD_D, 3)
    p.ellipse(X + 20, Y + 88, 8, 15, GOLD, GOLD_D, 3)
    p.rect(X - w * 0.8, Y - w * 0.5, w * 1.6, w * 1.3, WOOD_L, WOOD_D, 4, rx=8)
    p.poly([(X - w * 1.05, Y - w * 0.4), (X, Y - w * 1.25), (X + w * 1.05, Y - w * 0.4)], FOREST, dark(FOREST, 0.35), 5)
    p.ellipse(X, Y + w * 0.15, w * 0.45, w * 0.45, CREAM, dark(CREAM, 0.35), 3)
    p.line((X, Y + w * 0.15), (X, Y - w * 0.12), WOOD_D, 4)
    p.line((X, Y + w * 0.15), (X + w * 0.25, Y + w * 0.15), WOOD_D, 3)
    p.rect(X - 10, Y - w * 0.82, 20, 18, WOOD_D, None, 0, rx=4)
    p.ellipse(X, Y - w * 0.78, 7, 6, GOLD)


def plant_leafy(p):
    x, d = 0.4, 0.3
    p.shadow(x - 0.2, x + 0.2, d - 0.16, d + 0.16)
    p.cyl(x, d, 0.13, 0.0, 0.28, TERRA, 4, r1=0.17, top='#6F4A2C')
    X, Y = P(x, 0.28, d)
    s = scale(d) * 0.62
    leaves = ((-70, -90, -0.5), (60, -110, 0.45), (-20, -160, -0.15), (30, -60, 0.9), (-90, -30, -1.1),
              (90, -40, 1.1), (0, -210, 0.05), (-55, -180, -0.35), (55, -190, 0.3))
    for dx, dy, rot in leaves:
        lx, ly = X + dx * s, Y + dy * s
        L = 70 * s
        c = FOREST if (dx + dy) % 3 else light(FOREST, 0.15)
        ex, ey = lx + math.sin(rot) * L, ly - math.cos(rot) * L
        p.line((X, Y), (lx, ly), dark(FOREST, 0.3), 4)
        mx, my = (lx + ex) / 2, (ly + ey) / 2
        nx, ny = math.cos(rot) * L * 0.35, math.sin(rot) * L * 0.35
        p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (lx, ly, mx - nx, my - ny, ex, ey, mx + nx, my + ny, lx, ly),
               c, dark(FOREST, 0.35), 3, pts=[(lx, ly), (ex, ey), (mx - nx, my - ny), (mx + nx, my + ny)])


def plant_cactus(p):
    x, d = 0.4, 0.3
    p.shadow(x - 0.17, x + 0.17, d - 0.14, d + 0.14)
    p.cyl(x, d, 0.14, 0.0, 0.24, CREAM, 4, top='#8A5A36')
    X, Y = P(x, 0.24, d)
    s = scale(d) * 0.58
    c = '#6BAF5E'
    p.rect(X - 24 * s, Y - 230 * s, 48 * s, 236 * s, c, dark(c, 0.35), 4, rx=24 * s)
    p.path('M%s %s L%s %s Q%s %s %s %s' % (X - 20 * s, Y - 100 * s, X - 60 * s, Y - 100 * s, X - 74 * s, Y - 110 * s,
                                            X - 74 * s, Y - 160 * s), 'none', dark(c, 0.35), 30 * s,
           pts=[(X - 90 * s, Y - 170 * s)])
    p.path('M%s %s L%s %s Q%s %s %s %s' % (X - 20 * s, Y - 100 * s, X - 60 * s, Y - 100 * s, X - 74 * s, Y - 110 * s,
                                            X - 74 * s, Y - 160 * s), 'none', c, 22 * s)
    p.path('M%s %s L%s %s Q%s %s %s %s' % (X + 20 * s, Y - 140 * s, X + 56 * s, Y - 140 * s, X + 68 * s, Y - 150 * s,
                                            X + 68 * s, Y - 190 * s), 'none', dark(c, 0.35), 28 * s,
           pts=[(X + 84 * s, Y - 200 * s)])
    p.path('M%s %s L%s %s Q%s %s %s %s' % (X + 20 * s, Y - 140 * s, X + 56 * s, Y - 140 * s, X + 68 * s, Y - 150 * s,
                                            X + 68 * s, Y - 190 * s), 'none', c, 20 * s)
    p.line((X - 6 * s, Y - 220 * s), (X - 6 * s, Y - 20 * s), light(c, 0.3), 5 * s)
    for dx, dy in ((0, -236), (-74, -166), (68, -196)):
        p.ellipse(X + dx * s, Y + dy * s, 10 * s, 8 * s, RED, RED_D, 2)


def build(assets):
    r = Room("Noah's room", 2, assets)
    s = r.spot('Rug', 35, ['Bookcase', 'Armchair'], open_=True)
    r.variant(s, rug_persian, 10)
    r.variant(s, rug_braided, 10)
    s = r.spot('Bookcase', 37, ['Desk', 'Painting'])
    r.variant(s, bookcase_wood, 30)
    r.variant(s, bookcase_cubby, 30)
    r.variant(s, old_bookcase, 30, preplaced=True)
    s = r.spot('Armchair', 40, ['SideTable', 'FloorLamp'])
    r.variant(s, armchair_wing, 60)
    r.variant(s, armchair_tub, 60)
    r.variant(s, old_armchair, 60, preplaced=True)
    s = r.spot('Desk', 43, ['DeskChair', 'DeskLamp'])
    r.variant(s, desk_pedestal, 40)
    r.variant(s, desk_trestle, 40)
    s = r.spot('SideTable', 46, ['TeaSet'])
    r.variant(s, sidetable_round, 62)
    r.variant(s, sidetable_cube, 62)
    s = r.spot('DeskChair', 49)
    r.variant(s, deskchair_leather, 50)
    r.variant(s, deskchair_windsor, 50)
    s = r.spot('FloorLamp', 52, ['Clock'])
    r.variant(s, floorlamp_brass, 55)
    r.variant(s, floorlamp_tripod, 55)
    s = r.spot('Painting', 55)
    r.variant(s, painting_landscape, 24)
    r.variant(s, painting_mirror, 24)
    s = r.spot('DeskLamp', 58)
    r.variant(s, desklamp_banker, 44)
    r.variant(s, desklamp_arm, 44)
    s = r.spot('TeaSet', 61)
    r.variant(s, tea_pot, 64)
    r.variant(s, tea_books, 64)
    s = r.spot('Clock', 64, ['Plant'])
    r.variant(s, clock_round, 22)
    r.variant(s, clock_cuckoo, 22)
    s = r.spot('Plant', 67)
    r.variant(s, plant_leafy, 70)
    r.variant(s, plant_cactus, 70)
    b = backdrop('bd2', '#BCD6B4', '#F7F1E4', '#8E6040', '#F3E6CF', WINDOW, paper='panels', paper_c='#A57650',
                 frame='#F3E6CF', planks=0.22, arch=True)
    r.write(b)
