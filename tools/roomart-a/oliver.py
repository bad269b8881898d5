"""Oliver's Room: a sunny living room in lilac, coral and gold."""
import math
from roomkit import P, K, Room, light, dark, mix, scale
from backdrop import backdrop

LILAC, LILAC_L = '#747AB9', '#A9ADD8'
CORAL, CORAL_D = '#EC6A6A', '#B04848'
GOLD, GOLD_D, GOLD_L = '#FFD34D', '#C8962A', '#FFE7A3'
WOOD, WOOD_L, WOOD_D = '#9E6D44', '#B98356', '#6F4A2C'
CREAM = '#FAF1E3'
GREEN, GREEN_D = '#5DBB4A', '#3E8A32'
WINDOW = (-1.55, -0.6, 1.05, 2.45)
SX0, SX1 = -0.42, 1.3   # the sofa along the back wall


# ---------------------------------------------------------------- rugs
def rug_round(p):
    cx, cd = 0.45, 1.55
    for k in range(18):
        a = k * 2 * math.pi / 18
        x, d = cx + 1.05 * math.cos(a), cd + 0.72 * math.sin(a)
        X, Y = P(x, 0, d)
        p.ellipse(X, Y, 0.16 * K * scale(d), 0.07 * K * scale(d), CORAL, CORAL_D, 3)
    p.floor_ellipse(cx, cd, 1.05, 0.72, CORAL, None)
    p.floor_ellipse(cx, cd, 0.86, 0.58, CREAM, None)
    p.floor_ellipse(cx, cd, 0.72, 0.48, CORAL, None)
    p.floor_ellipse(cx, cd, 0.3, 0.2, GOLD, None)


def rug_checks(p):
    x0, x1, d0, d1 = -0.72, 1.28, 1.0, 2.2
    p.floor_quad(x0, x1, d0, d1, LILAC, dark(LILAC, 0.3), 5)
    n, m = 6, 4
    for i in range(n):
        for j in range(m):
            if (i + j) % 2 == 0:
                xa = x0 + 0.08 + (x1 - x0 - 0.16) * i / n
                da = d0 + 0.08 + (d1 - d0 - 0.16) * j / m
                p.floor_quad(xa, xa + (x1 - x0 - 0.16) / n, da, da + (d1 - d0 - 0.16) / m, CREAM)
    for x in (x0, x1):
        for k in range(6):
            d = d0 + 0.1 + k * (d1 - d0 - 0.2) / 5
            a, b = P(x, 0, d), P(x + (0.08 if x > 0 else -0.08), 0, d)
            p.line(a, b, CREAM, 4)


def old_rug(p):
    c = '#CDB59A'
    p.floor_quad(0.0, 0.9, 1.35, 1.85, c, dark(c, 0.3), 4)
    p.floor_quad(0.08, 0.82, 1.4, 1.8, dark(c, 0.08))
    for x in (0.0, 0.9):
        for k in range(4):
            d = 1.42 + k * 0.12
            p.line(P(x, 0, d), P(x + (0.05 if x > 0 else -0.05), 0, d), dark(c, 0.2), 3)


# ---------------------------------------------------------------- sofa and cushions
def sofa_lilac(p):
    c = LILAC
    p.shadow(SX0, SX1, 0, 0.88)
    for x in (SX0 + 0.06, SX1 - 0.1):
        p.box(x, x + 0.05, 0, 0.1, 0.76, 0.82, WOOD_D, hl=False)
    p.box(SX0 + 0.05, SX1 - 0.05, 0.4, 0.95, 0.0, 0.24, c, rx=0.06)
    p.box(SX0 + 0.14, SX1 - 0.14, 0.1, 0.34, 0.2, 0.84, dark(c, 0.05), rx=0.04)
    for k in range(3):
        w = (SX1 - SX0 - 0.28) / 3
        xa = SX0 + 0.14 + k * w
        p.box(xa + 0.005, xa + w - 0.005, 0.34, 0.46, 0.22, 0.86, light(c, 0.12), rx=0.04)
    for x0, x1 in ((SX0, SX0 + 0.16), (SX1 - 0.16, SX1)):
        p.box(x0, x1, 0.1, 0.64, 0.02, 0.88, c, rx=0.06)


def sofa_coral(p):
    c = CORAL
    p.shadow(SX0, SX1, 0, 0.88)
    for x in (SX0 + 0.12, SX1 - 0.16, (SX0 + SX1) / 2):
        p.box(x, x + 0.04, 0, 0.14, 0.74, 0.8, GOLD_D, hl=False)
    a, b = P(SX0 + 0.02, 0.55, 0.12), P(SX1 - 0.02, 0.55, 0.12)
    top = P(0, 1.05, 0.12)[1]
    w = b[0] - a[0]
    p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (a[0], a[1], a[0], top - 30, a[0] + w / 2, top, b[0], top - 30, b[0], b[1]),
           c, CORAL_D, 6, pts=[(a[0], top), b])
    for k in range(4):
        X, Y = a[0] + w * (k + 0.5) / 4, top + (a[1] - top) * 0.45
        p.ellipse(X, Y, 5, 5, CORAL_D)
    p.box(SX0 + 0.08, SX1 - 0.08, 0.14, 0.46, 0.16, 0.86, c, rx=0.16)
    p.face(SX0 + 0.16, SX1 - 0.16, 0.38, 0.43, 0.86, light(c, 0.3), None, 0, rx=0.02)
    for xx in (SX0 + 0.02, SX1 - 0.02):
        X, Y = P(xx, 0.42, 0.6)
        p.ellipse(X, Y, 0.13 * K * scale(0.6), 0.26 * K * scale(0.6), c, CORAL_D, 5)


def old_sofa(p):
    c = '#B9A58E'
    p.shadow(SX0, SX1, 0, 0.86, strength=0.2)
    p.box(SX0 + 0.05, SX1 - 0.05, 0.38, 0.82, 0.0, 0.22, c, rx=0.02)
    p.box(SX0 + 0.14, SX1 - 0.14, 0.06, 0.42, 0.2, 0.82, dark(c, 0.06), rx=0.02)
    for x0, x1 in ((SX0, SX0 + 0.15), (SX1 - 0.15, SX1)):
        p.box(x0, x1, 0.06, 0.58, 0.02, 0.86, c, rx=0.02)
    # an old throw over one end
    a, b = P(0.55, 0.46, 0.25), P(1.12, 0.46, 0.25)
    lo = P(1.1, 0.12, 0.84)
    p.poly([a, b, (b[0], lo[1] - 10), (lo[0] - 30, lo[1]), (a[0] + 20, lo[1] - 30)], '#D8C7A6', dark('#D8C7A6', 0.3), 3)
    X, Y = P(-0.05, 0.25, 0.83)
    p.line((X - 20, Y - 10), (X + 10, Y + 20), dark(c, 0.35), 3)


def cushions_square(p):
    y, d = 0.46, 0.26
    for x, c, tilt in ((-0.12, GOLD, -0.12), (0.4, CORAL, 0.0), (0.92, GOLD, 0.12)):
        X, Y = P(x, y + 0.17, d)
        s = 0.19 * K * scale(d)
        pts = []
        for (u, v) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            uu, vv = u * math.cos(tilt) - v * math.sin(tilt), u * math.sin(tilt) + v * math.cos(tilt)
            pts.append((X + uu * s, Y + vv * s))
        mids = [((pts[i][0] + pts[(i + 1) % 4][0]) / 2, (pts[i][1] + pts[(i + 1) % 4][1]) / 2) for i in range(4)]
        d_ = 'M%s %s' % pts[0]
        for i in range(4):
            n = pts[(i + 1) % 4]
            m = mids[i]
            cx, cy = X + (m[0] - X) * 0.82, Y + (m[1] - Y) * 0.82
            d_ += ' Q%s %s %s %s' % (cx, cy, n[0], n[1])
        p.path(d_ + ' Z', c, dark(c, 0.35), 4, pts=pts)
        p.ellipse(X, Y, 5, 5, dark(c, 0.3))
        p.ellipse(X - s * 0.4, Y - s * 0.45, s * 0.3, s * 0.12, '#FFFFFF', op=0.3)


def cushions_round(p):
    y, d = 0.46, 0.26
    for x, c in ((-0.1, GREEN), (0.3, CREAM), (0.95, LILAC_L)):
        X, Y = P(x, y + 0.16, d)
        r = 0.16 * K * scale(d)
        p.ellipse(X, Y, r, r, c, dark(c, 0.35), 4)
        for k in range(6):
            a = k * math.pi / 3
            p.line((X, Y), (X + r * 0.8 * math.cos(a), Y + r * 0.8 * math.sin(a)), dark(c, 0.15), 2)
        p.ellipse(X, Y, 6, 6, GOLD, GOLD_D, 2)
    # a knitted throw folded over the seat front
    a, b = P(0.45, 0.46, 0.5), P(1.15, 0.46, 0.5)
    lo = P(0.5, 0.2, 0.87)
    c = GOLD
    p.poly([a, b, P(1.15, 0.46, 0.87), P(1.1, 0.2, 0.88), (lo[0] + 10, lo[1])], c, GOLD_D, 4)
    for k in range(1, 6):
        xa = 0.45 + k * 0.12
        p.line(P(xa, 0.44, 0.86), P(xa - 0.02, 0.23, 0.88), GOLD_D, 2.5, op=0.7)


# ---------------------------------------------------------------- tables
CTX0, CTX1, CTD0, CTD1 = 0.0, 0.9, 1.25, 1.72


def coffeetable_wood(p):
    p.shadow(CTX0, CTX1, CTD0, CTD1)
    for x in (CTX0 + 0.05, CTX1 - 0.1):
        for d in (CTD0 + 0.04, CTD1 - 0.09):
            p.box(x, x + 0.05, 0, 0.38, d, d + 0.05, WOOD_D, hl=False)
    p.box(CTX0 + 0.05, CTX1 - 0.05, 0.1, 0.14, CTD0 + 0.04, CTD1 - 0.04, WOOD, hl=False)
    for k, c in enumerate((CORAL, LILAC, GOLD)):
        p.box(CTX0 + 0.15 + k * 0.02, CTX0 + 0.45 - k * 0.03, 0.14 + k * 0.04, 0.18 + k * 0.04, CTD0 + 0.12, CTD1 - 0.12, c,
              sw=2.5, hl=False)
    p.box(CTX0, CTX1, 0.38, 0.43, CTD0, CTD1, WOOD_L, rx=0.02)


def coffeetable_round(p):
    cx, cd = (CTX0 + CTX1) / 2, (CTD0 + CTD1) / 2
    p.shadow(CTX0, CTX1, CTD0, CTD1)
    for dx, dd in ((-0.28, 0.06), (0.28, 0.06), (0, 0.2), (0, -0.16)):
        a = P(cx + dx * 0.8, 0.38, cd + dd * 0.8)
        b = P(cx + dx, 0, cd + dd)
        p.line(a, b, GOLD_D, 9)
        p.line(a, b, GOLD, 5)
    p.cyl(cx, cd, 0.47, 0.38, 0.43, CREAM, 4, top='#FFFFFF')
    X, Y = P(cx, 0.43, cd)
    p.ellipse(X - 40, Y - 4, 60, 8, LILAC_L, op=0.35)


def sidetable_drum(p):
    x, d = 1.56, 0.22
    p.shadow(x - 0.2, x + 0.2, d - 0.2, d + 0.2)
    p.cyl(x, d, 0.19, 0.0, 0.6, GOLD, 4, top=GOLD_L)
    for y in (0.15, 0.45):
        p.cyl(x, d, 0.195, y, y + 0.03, GOLD_D, 2)


def sidetable_nest(p):
    x0, x1, d0, d1 = 1.36, 1.76, 0.02, 0.42
    p.shadow(x0, x1, d0, d1)
    for x in (x0 + 0.03, x1 - 0.07):
        p.box(x, x + 0.04, 0, 0.56, d1 - 0.06, d1 - 0.02, WOOD_D, hl=False)
    p.box(x0 + 0.03, x1 - 0.03, 0.2, 0.24, d0 + 0.04, d1 - 0.04, WOOD, hl=False)
    X, Y = P((x0 + x1) / 2, 0.24, (d0 + d1) / 2)
    p.ellipse(X, Y - 14, 20, 16, GREEN, GREEN_D, 3)
    p.box(x0, x1, 0.56, 0.6, d0, d1, WOOD_L, rx=0.01)


# ---------------------------------------------------------------- lamps
def tablelamp_gourd(p):
    x, d, y = 1.56, 0.22, 0.6
    p.shadow(x - 0.12, x + 0.12, d - 0.08, d + 0.08, spread=0.03, strength=0.2, y=y)
    X, Y = P(x, y, d + 0.05)
    r = 0.11 * K * scale(d)
    p.ellipse(X, Y - r * 0.9, r, r * 0.9, LILAC, dark(LILAC, 0.35), 4)
    p.ellipse(X, Y - r * 2.1, r * 0.55, r * 0.5, LILAC, dark(LILAC, 0.35), 4)
    p.ellipse(X - r * 0.35, Y - r * 1.2, r * 0.25, r * 0.18, '#FFFFFF', op=0.35)
    p.cyl(x, d, 0.022, y + 0.28, y + 0.4, GOLD_D, 2)
    p.cyl(x, d, 0.17, y + 0.38, y + 0.62, CREAM, 4, top=GOLD_L)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    X2, Y2 = P(x, y + 0.5, d)
    p.ellipse(X2, Y2, 100, 90, g)


def tablelamp_mushroom(p):
    x, d, y = 1.56, 0.22, 0.6
    p.shadow(x - 0.1, x + 0.1, d - 0.08, d + 0.08, spread=0.03, strength=0.2, y=y)
    p.cyl(x, d, 0.09, y, y + 0.03, GOLD_D, 3)
    p.cyl(x, d, 0.035, y + 0.03, y + 0.3, GOLD, 3)
    X, Y = P(x, y + 0.3, d)
    r = 0.2 * K * scale(d)
    p.path('M%s %s A%s %s 0 0 1 %s %s Q%s %s %s %s Z' % (X - r, Y, r, r * 0.8, X + r, Y, X, Y + 14, X - r, Y), CORAL, CORAL_D, 4,
           pts=[(X - r, Y - r * 0.8), (X + r, Y + 10)])
    p.ellipse(X - r * 0.4, Y - r * 0.5, r * 0.22, r * 0.1, '#FFFFFF', op=0.4)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(X, Y + 20, 90, 50, g)


def floorlamp_arc(p):
    x, d = -0.52, 0.3
    p.shadow(x - 0.18, x + 0.18, d - 0.15, d + 0.15)
    p.cyl(x, d, 0.16, 0.0, 0.05, '#FFFFFF', 3)
    base = P(x, 0.05, d)
    tip = P(x + 0.55, 1.65, d + 0.1)
    top = P(x - 0.05, 2.05, d)
    p.path('M%s %s Q%s %s %s %s' % (base[0], base[1], top[0] - 30, top[1] - 80, tip[0], tip[1]), 'none', GOLD_D, 9,
           pts=[base, (top[0] - 10, top[1] - 40), tip])
    p.path('M%s %s Q%s %s %s %s' % (base[0], base[1], top[0] - 30, top[1] - 80, tip[0], tip[1]), 'none', GOLD, 5)
    r = 0.17 * K * scale(d)
    p.path('M%s %s A%s %s 0 0 1 %s %s Z' % (tip[0] - r, tip[1] + r * 0.7, r, r, tip[0] + r, tip[1] + r * 0.7), GOLD, GOLD_D, 4,
           pts=[(tip[0] - r, tip[1] - r * 0.3), (tip[0] + r, tip[1] + r * 0.7)])
    g = p.gradient('radial', [(0, '#FFF3C0', 0.55), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    p.ellipse(tip[0], tip[1] + r, 90, 60, g)


def floorlamp_column(p):
    x, d = -0.52, 0.3
    p.shadow(x - 0.14, x + 0.14, d - 0.12, d + 0.12)
    p.cyl(x, d, 0.13, 0.0, 0.04, WOOD_D, 3)
    p.cyl(x, d, 0.025, 0.04, 1.2, WOOD_D, 3)
    p.cyl(x, d, 0.13, 1.15, 1.75, CREAM, 4, r1=0.13, top=GOLD_L)
    for y in (1.3, 1.45, 1.6):
        p.cyl(x, d, 0.132, y, y + 0.02, dark(CREAM, 0.15), 1)
    g = p.gradient('radial', [(0, '#FFF3C0', 0.5), (1, '#FFF3C0', 0)], cx='50%', cy='50%', r='50%')
    X, Y = P(x, 1.45, d)
    p.ellipse(X, Y, 110, 150, g)


# ---------------------------------------------------------------- window and wall
def curtains_coral(p):
    x0, x1, y0, y1 = WINDOW
    d = 0.05
    for a, b in ((x0 - 0.22, x0 + 0.1), (x1 - 0.1, x1 + 0.22)):
        A, B = P(a, y1 + 0.2, d), P(b, 0.04, d)
        w = B[0] - A[0]
        d_ = 'M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z' % (
            A[0], A[1], B[0], A[1], B[0] + 6, (A[1] + B[1]) / 2, B[0] - 4, B[1], A[0] + w / 2, B[1] + 8, A[0] + 4, B[1],
            A[0] - 6, (A[1] + B[1]) / 2)
        p.path(d_, CORAL, CORAL_D, 4, pts=[(A[0] - 6, A[1]), (B[0] + 6, B[1] + 8)])
        for k in range(1, 4):
            xx = A[0] + w * k / 4
            p.line((xx, A[1] + 20), (xx, B[1] - 6), CORAL_D, 3, op=0.5)
    A, B = P(x0 - 0.28, y1 + 0.34, d + 0.02), P(x1 + 0.28, y1 + 0.12, d + 0.02)
    w = B[0] - A[0]
    d_ = 'M%s %s L%s %s L%s %s' % (A[0], A[1], B[0], A[1], B[0], B[1])
    for k in range(5, 0, -1):
        xa = A[0] + w * (k - 1) / 5
        xb = A[0] + w * k / 5
        d_ += ' Q%s %s %s %s' % ((xa + xb) / 2, B[1] + 30, xa, B[1])
    p.path(d_ + ' Z', GOLD, GOLD_D, 4, pts=[A, (B[0], B[1] + 20)])
    p.line((A[0] + 8, A[1] + 14), (B[0] - 8, A[1] + 14), CORAL, 5)


def curtains_sheer(p):
    x0, x1, y0, y1 = WINDOW
    d = 0.05
    A, B = P(x0 - 0.3, y1 + 0.22, d), P(x1 + 0.3, y1 + 0.22, d)
    p.line(A, B, LILAC, 8)
    for X in (A[0], B[0]):
        p.ellipse(X, A[1], 13, 13, LILAC, dark(LILAC, 0.3), 3)
    for a, b in ((x0 - 0.26, x0 + 0.3), (x1 - 0.3, x1 + 0.26)):
        T, Bt = P(a, y1 + 0.2, d), P(b, 0.05, d)
        w = Bt[0] - T[0]
        p.rect(T[0], T[1], w, Bt[1] - T[1], '#FFFFFF', dark(LILAC_L, 0.1), 3, rx=6, op=0.55)
        for k in range(1, 5):
            xx = T[0] + w * k / 5
            p.line((xx, T[1] + 8), (xx, Bt[1] - 4), LILAC_L, 3, op=0.5)
        for k in range(5):
            X = T[0] + w * (k + 0.5) / 5
            p.ellipse(X, T[1] + 2, 7, 7, GOLD, GOLD_D, 2)
    T, Bt = P(x0 - 0.26, y1 + 0.2, d), P(x1 + 0.26, y1 - 0.1, d)
    p.rect(T[0], T[1], Bt[0] - T[0], Bt[1] - T[1], LILAC_L, dark(LILAC_L, 0.3), 3, rx=4, op=0.9)


def painting_circles(p):
    x0, x1, y0, y1 = 0.0, 0.9, 1.32, 2.0
    p.wall_shadow(x0, x1, y0, y1)
    p.face(x0, x1, y0, y1, 0.02, WOOD_L, WOOD_D, 4, rx=0.02)
    p.face(x0 + 0.05, x1 - 0.05, y0 + 0.05, y1 - 0.05, 0.02, CREAM, dark(CREAM, 0.3), 2)
    for (x, y, r, c) in ((0.3, 1.72, 0.17, CORAL), (0.58, 1.55, 0.2, LILAC_L), (0.66, 1.8, 0.08, GOLD), (0.2, 1.45, 0.07, GREEN)):
        X, Y = P(x, y, 0.02)
        p.ellipse(X, Y, r * K, r * K, c, op=0.95)
    a, b = P(x0 + 0.1, 1.5, 0.02), P(x1 - 0.1, 1.68, 0.02)
    p.path('M%s %s Q%s %s %s %s' % (a[0], a[1], (a[0] + b[0]) / 2, a[1] - 80, b[0], b[1]), 'none', LILAC, 5)


def painting_trio(p):
    p.wall_shadow(-0.02, 0.36, 1.3, 1.9)
    p.face(-0.02, 0.36, 1.3, 1.9, 0.02, GOLD, GOLD_D, 4, rx=0.02)
    p.face(0.03, 0.31, 1.35, 1.85, 0.02, LILAC_L, dark(LILAC_L, 0.3), 2)
    X, Y = P(0.17, 1.56, 0.02)
    for k in range(5):
        a = k * 2 * math.pi / 5
        p.ellipse(X + 16 * math.cos(a), Y + 16 * math.sin(a), 11, 11, CORAL)
    p.ellipse(X, Y, 8, 8, GOLD)
    p.line((X, Y + 20), (X, Y + 70), GREEN_D, 4)
    for (x0, x1, y0, y1, c) in ((0.48, 0.92, 1.62, 2.0, CORAL), (0.48, 0.92, 1.3, 1.54, GREEN)):
        p.wall_shadow(x0, x1, y0, y1)
        p.face(x0, x1, y0, y1, 0.02, '#FFFFFF', dark(CREAM, 0.35), 4, rx=0.02)
        p.face(x0 + 0.05, x1 - 0.05, y0 + 0.05, y1 - 0.05, 0.02, c, dark(c, 0.3), 2)
    A = P(0.56, 1.7, 0.02)
    p.poly([A, (A[0] + 35, A[1] - 45), (A[0] + 70, A[1])], GOLD_L)
    B = P(0.7, 1.42, 0.02)
    p.ellipse(B[0], B[1], 22, 14, GOLD_L)


# ---------------------------------------------------------------- little things
def vase_tulips(p):
    x, d, y = 0.45, 1.45, 0.43
    p.shadow(x - 0.08, x + 0.08, d - 0.06, d + 0.06, spread=0.03, strength=0.2, y=y)
    X, Y = P(x, y, d)
    s = scale(d) * 0.72
    for dx, h, c in ((-26, 150, CORAL), (0, 175, GOLD), (24, 145, CORAL), (-10, 130, LILAC_L), (14, 160, CORAL)):
        tx, ty = X + dx * s, Y - h * s
        p.line((X, Y - 40 * s), (tx, ty), GREEN_D, 4)
        p.path('M%s %s Q%s %s %s %s L%s %s L%s %s L%s %s L%s %s Q%s %s %s %s Z' % (
            tx - 12 * s, ty, tx - 14 * s, ty + 26 * s, tx, ty + 26 * s, tx, ty + 26 * s, tx + 0.1, ty + 26 * s, tx, ty + 26 * s,
            tx, ty + 26 * s, tx + 14 * s, ty + 26 * s, tx + 12 * s, ty), c, dark(c, 0.35), 3,
            pts=[(tx - 14 * s, ty), (tx + 14 * s, ty + 26 * s)])
        p.poly([(tx - 12 * s, ty), (tx - 5 * s, ty + 8 * s), (tx, ty - 4 * s), (tx + 5 * s, ty + 8 * s), (tx + 12 * s, ty)], c, dark(c, 0.35), 3)
    p.path('M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z' % (X - 14 * s, Y - 70 * s, X - 42 * s, Y - 30 * s, X - 22 * s, Y,
                                                       X + 22 * s, Y, X + 42 * s, Y - 30 * s, X + 14 * s, Y - 70 * s),
           '#3FA7E0', '#2A78A8', 4, pts=[(X - 42 * s, Y - 70 * s), (X + 42 * s, Y)])
    p.ellipse(X - 16 * s, Y - 34 * s, 6 * s, 12 * s, '#FFFFFF', op=0.4)


def vase_fruit(p):
    x, d, y = 0.45, 1.45, 0.43
    p.shadow(x - 0.18, x + 0.18, d - 0.08, d + 0.08, spread=0.03, strength=0.2, y=y)
    X, Y = P(x, y, d)
    s = scale(d) * 0.6
    for dx, dy, r, c in ((-30, -46, 24, CORAL), (8, -56, 26, GOLD), (40, -44, 22, GREEN), (-8, -76, 20, CORAL_D)):
        p.ellipse(X + dx * s, Y + dy * s, r * s, r * s, c, dark(c, 0.3), 3)
        p.ellipse(X + (dx - r * 0.3) * s, Y + (dy - r * 0.4) * s, r * 0.3 * s, r * 0.2 * s, '#FFFFFF', op=0.4)
    p.path('M%s %s A%s %s 0 0 0 %s %s Z' % (X - 70 * s, Y - 40 * s, 70 * s, 40 * s, X + 70 * s, Y - 40 * s),
           CREAM, dark(CREAM, 0.4), 4, pts=[(X - 70 * s, Y - 40 * s), (X + 70 * s, Y)])
    p.line((X - 50 * s, Y - 24 * s), (X + 50 * s, Y - 24 * s), LILAC, 4)


def plant_monstera(p):
    x, d = -1.5, 0.45
    p.shadow(x - 0.22, x + 0.22, d - 0.2, d + 0.2)
    c = '#D8B070'
    p.cyl(x, d, 0.2, 0.0, 0.36, c, 4, top=WOOD_D)
    for y in (0.1, 0.2, 0.3):
        p.cyl(x, d, 0.205, y, y + 0.015, dark(c, 0.2), 1)
    X, Y = P(x, 0.36, d)
    for dx, dy, L, rot in ((-70, -80, 95, -1.0), (70, -100, 95, 1.0), (-40, -190, 100, -0.45), (50, -210, 100, 0.5),
                           (0, -150, 95, 0.05), (-10, -280, 90, -0.1)):
        lx, ly = X + dx * 0.3, Y + dy * 0.55
        ex, ey = lx + math.sin(rot) * L, ly - math.cos(rot) * L
        mx, my = (lx + ex) / 2, (ly + ey) / 2
        nx, ny = math.cos(rot) * L * 0.55, math.sin(rot) * L * 0.55
        p.line((X, Y - 6), (lx, ly), GREEN_D, 5)
        col = GREEN if rot > 0 else light(GREEN, 0.12)
        p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (lx, ly, mx - nx, my - ny, ex, ey, mx + nx, my + ny, lx, ly),
               col, GREEN_D, 4, pts=[(lx, ly), (ex, ey), (mx - nx * 0.6, my - ny * 0.6), (mx + nx * 0.6, my + ny * 0.6)])
        p.line((lx, ly), (ex * 0.9 + lx * 0.1, ey * 0.9 + ly * 0.1), GREEN_D, 3)
        for t in (0.35, 0.6):
            qx, qy = lx + (ex - lx) * t, ly + (ey - ly) * t
            for k in (-1, 1):
                p.line((qx, qy), (qx + k * nx * 0.55, qy + k * ny * 0.55), light(GREEN, 0.4), 3)


def plant_palm(p):
    x, d = -1.5, 0.45
    p.shadow(x - 0.2, x + 0.2, d - 0.18, d + 0.18)
    p.cyl(x, d, 0.17, 0.0, 0.4, CORAL, 4, r1=0.2, top=WOOD_D)
    X, Y = P(x, 0.4, d)
    p.line((X, Y), (X + 4, Y - 300), WOOD, 10)
    top = (X + 4, Y - 300)
    for k in range(9):
        a = -math.pi * 0.95 + k * math.pi * 0.9 / 8 + 0.05
        L = 150
        ex, ey = top[0] + L * math.cos(a), top[1] + L * math.sin(a) * 0.6 + 40
        mx, my = (top[0] + ex) / 2, (top[1] + ey) / 2 - 40
        p.path('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (top[0], top[1], mx, my - 14, ex, ey, mx, my + 18, top[0], top[1]),
               GREEN if k % 2 else light(GREEN, 0.15), GREEN_D, 3, pts=[top, (ex, ey), (mx, my - 14)])


def pouf_knit(p):
    x, d = 0.9, 2.0
    p.shadow(x - 0.3, x + 0.3, d - 0.26, d + 0.26)
    X, Y = P(x, 0.0, d + 0.28)
    T = P(x, 0.38, d + 0.28)
    w = 0.32 * K * scale(d + 0.1)
    h = Y - T[1]
    p.rect(X - w, T[1], 2 * w, h, GOLD, GOLD_D, 5, rx=h * 0.45)
    tp = P(x, 0.38, d)
    p.ellipse(X, T[1] + 4, w * 0.86, (Y - tp[1]) * 0.22, GOLD_L, GOLD_D, 3)
    for k in range(-3, 4):
        xx = X + k * w * 0.27
        bend = k * w * 0.06
        p.path('M%s %s Q%s %s %s %s' % (xx, T[1] + 14, xx + bend, T[1] + h * 0.55, xx, Y - 8), 'none', GOLD_D, 3,
               pts=[(xx, T[1]), (xx, Y)])
    for k in range(-3, 3):
        xx = X + (k + 0.5) * w * 0.27
        for j in range(3):
            yy = T[1] + h * (0.3 + j * 0.2)
            p.path('M%s %s L%s %s L%s %s' % (xx - 8, yy, xx, yy + 8, xx + 8, yy), 'none', light(GOLD, 0.4), 3)


def pouf_stool(p):
    x0, x1, d0, d1 = 0.6, 1.2, 1.75, 2.22
    p.shadow(x0, x1, d0, d1)
    for x in (x0 + 0.05, x1 - 0.09):
        p.box(x, x + 0.04, 0, 0.14, d1 - 0.08, d1 - 0.04, WOOD_D, hl=False)
    p.box(x0, x1, 0.12, 0.4, d0, d1, CORAL, rx=0.08)
    for xx in (x0 + 0.15, (x0 + x1) / 2, x1 - 0.15):
        X, Y = P(xx, 0.4, (d0 + d1) / 2)
        p.ellipse(X, Y, 6, 3.5, CORAL_D)
    p.face(x0 + 0.04, x1 - 0.04, 0.15, 0.19, d1, GOLD, None, 0, rx=0.02)


def build(assets):
    r = Room("Oliver's Room", 3, assets)
    s = r.spot('Rug', 69, ['Sofa', 'Curtains'], open_=True)
    r.variant(s, rug_round, 10)
    r.variant(s, rug_checks, 10)
    r.variant(s, old_rug, 10, preplaced=True)
    s = r.spot('Sofa', 71, ['CoffeeTable', 'Cushions', 'SideTable'])
    r.variant(s, sofa_lilac, 40)
    r.variant(s, sofa_coral, 40)
    r.variant(s, old_sofa, 40, preplaced=True)
    s = r.spot('CoffeeTable', 74, ['Vase'])
    r.variant(s, coffeetable_wood, 60)
    r.variant(s, coffeetable_round, 60)
    s = r.spot('Curtains', 77, ['Painting', 'FloorLamp'])
    r.variant(s, curtains_coral, 22)
    r.variant(s, curtains_sheer, 22)
    s = r.spot('Cushions', 80, ['Pouf'])
    r.variant(s, cushions_square, 42)
    r.variant(s, cushions_round, 42)
    s = r.spot('SideTable', 83, ['TableLamp'])
    r.variant(s, sidetable_drum, 44)
    r.variant(s, sidetable_nest, 44)
    s = r.spot('Painting', 86)
    r.variant(s, painting_circles, 24)
    r.variant(s, painting_trio, 24)
    s = r.spot('FloorLamp', 89, ['Plant'])
    r.variant(s, floorlamp_arc, 36)
    r.variant(s, floorlamp_column, 36)
    s = r.spot('Vase', 92)
    r.variant(s, vase_tulips, 62)
    r.variant(s, vase_fruit, 62)
    s = r.spot('TableLamp', 95)
    r.variant(s, tablelamp_gourd, 46)
    r.variant(s, tablelamp_mushroom, 46)
    s = r.spot('Plant', 98)
    r.variant(s, plant_monstera, 34)
    r.variant(s, plant_palm, 34)
    s = r.spot('Pouf', 101)
    r.variant(s, pouf_knit, 70)
    r.variant(s, pouf_stool, 70)
    b = backdrop('bd3', '#DCD7EE', '#FBF5EC', '#E0B98A', '#FAF1E3', WINDOW, paper='dots', paper_c='#C4BCE2',
                 frame='#FFFFFF', planks=0.34)
    r.write(b)
