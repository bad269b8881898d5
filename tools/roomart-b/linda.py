# Linda's room: a cosy sitting room in rose, sage and warm wood.
import math
import sys

from kit import *
from leo import room_shell, window, loc, GOLD, GOLD_D, RED, GREEN, WOOD, WOOD_L, WOOD_D, CREAM, SKY, SKY_L

ROOM = "Linda's Room"
WALL, WALL_D, SAGE, SAGE_D, ROSE, ROSE_D, RED_D = '#F4DDC6', '#E6C6A8', '#8CC27C', '#4F8F44', '#EE8A8F', '#B0525A', '#A8323B'
GREEN_D = '#3E8A32'


def star(cx, cy, r, n=5, k=0.45):
    return [(cx + (r if i % 2 == 0 else r * k) * math.sin(i * math.pi / n),
             cy - (r if i % 2 == 0 else r * k) * math.cos(i * math.pi / n)) for i in range(2 * n)]


def backdrop(p):
    room_shell(p, back=WALL, left='#E5C7AA', right='#F8E6D3', ceil='#FAF1E3', floor_a='#A8744A', floor_b='#8A5A34',
               plank='#5E3D22', base=CREAM)
    # wallpaper: small diamonds on the back and side walls
    for j in range(10):
        for i in range(13):
            X = -2 + 0.16 + i * 0.31 + (0.155 if j % 2 else 0)
            Y = 1.3 + j * 0.27
            if X > 1.95:
                continue
            cx, cy = proj(X, Y, 0)
            p.poly([(cx, cy - 9), (cx + 6, cy), (cx, cy + 9), (cx - 6, cy)], '#E9C4A6', track=False)
    # sage wainscot with panels under a wooden rail
    p.poly([proj(-2, 1.0, 0), proj(2, 1.0, 0), proj(2, 0.12, 0), proj(-2, 0.12, 0)], SAGE, track=False)
    p.poly([proj(-2, 1.0, 0), proj(-2, 0.12, 0), proj(-2, 0.12, 4.8), proj(-2, 1.0, 4.8)], '#7BAF6C', track=False)
    p.poly([proj(2, 1.0, 0), proj(2, 1.0, 4.8), proj(2, 0.12, 4.8), proj(2, 0.12, 0)], '#9ACB8B', track=False)
    for i in range(6):
        X0 = -1.9 + i * 0.65
        a, b = proj(X0, 0.85, 0), proj(X0 + 0.5, 0.25, 0)
        p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], None, '#6FA562', 3, r=6)
        p.line([(a[0] + 4, a[1] + 3), (b[0] - 4, a[1] + 3)], '#B5DDA8', 3)
    p.poly([proj(-2, 1.07, 0), proj(2, 1.07, 0), proj(2, 0.99, 0), proj(-2, 0.99, 0)], WOOD_L, WOOD, 2, track=False)
    p.poly([proj(-2, 1.07, 0), proj(-2, 0.99, 0), proj(-2, 0.99, 4.8), proj(-2, 1.07, 4.8)], WOOD, track=False)
    p.poly([proj(2, 1.07, 0), proj(2, 1.07, 4.8), proj(2, 0.99, 4.8), proj(2, 0.99, 0)], '#C79467', track=False)
    # cornice
    p.poly([proj(-2, 4.0, 0), proj(2, 4.0, 0), proj(2, 3.8, 0), proj(-2, 3.8, 0)], CREAM, '#E6DFD5', 2, track=False)
    # tall window with a garden view
    sky = p.lin([(0, '#9CD3EE'), (1, '#E6F2F4')])
    x0, y0, w, h = window(p, -1.78, -0.82, 1.12, 2.72, '#FFFDF6', sky)
    p.ellipse(x0 + w * 0.7, y0 + h * 0.2, 34, 14, '#FFFFFF', extra='fill-opacity="0.85"', track=False)
    p.ellipse(x0 + w * 0.25, y0 + h * 0.58, 46, 70, '#6DB35A', track=False)
    p.rect(x0 + w * 0.25 - 5, y0 + h * 0.62, 10, h * 0.3, WOOD)
    p.path('M%s %s q%s %s %s 0 v%s h%s z' % (fmt(x0), fmt(y0 + h * 0.8), fmt(w * 0.5), fmt(-h * 0.12), fmt(w), fmt(h * 0.2), fmt(-w)),
           '#5DA64B')
    for fx, fy, c in ((0.2, 0.9, ROSE), (0.5, 0.86, '#FFFFFF'), (0.8, 0.9, GOLD)):
        p.ellipse(x0 + w * fx, y0 + h * fy, 6, 6, c, track=False)
    p.rect(x0 + w / 2 - 5, y0, 10, h, '#FFFDF6', '#E6DFD5', 2)
    for t in (0.33, 0.66):
        p.rect(x0, y0 + h * t - 4, w, 8, '#FFFDF6', '#E6DFD5', 2)
    p.line([(x0 + 14, y0 + 20), (x0 + 40, y0 + 12)], '#FFFFFF', 6, 'stroke-opacity="0.7"')
    p.box(-1.9, -0.7, 1.04, 1.12, 0, 0.12, '#FFFDF6', 3)
    # warm light from the window on the floor
    p.floor_shape([(-1.7, 0.2), (-0.85, 0.2), (-0.2, 1.9), (-1.05, 1.9)], '#FFF1C4', extra='fill-opacity="0.2"')
    cx, cy = proj(0, 4.0, 1.0)
    p.ellipse(cx, cy + 4, 34, 10, CREAM, '#D9CDB8', 3, track=False)


# ---------------------------------------------------------------- pieces
def rug_oval(p):
    p.shadow(-1.3, 1.1, 1.0, 2.5, a=0.1, grow=-0.05)
    cx, cz = -0.1, 1.75
    for r, c, sc in [(1.0, ROSE_D, None), (0.97, ROSE, ROSE_D), (0.82, CREAM, None), (0.74, '#F7B8B5', None), (0.4, CREAM, None)]:
        ring = circle3(cx, cz, 1.2 * r, 0.72 * r, 0.01)
        if r == 1.0:
            ring = [(x, y + 6) for x, y in ring]
        p.poly(ring, c, sc, 3)
    for k in range(8):
        t = k * math.pi / 4
        a = proj(cx + 1.2 * 0.58 * math.cos(t), 0.01, cz + 0.72 * 0.58 * math.sin(t))
        p.ellipse(a[0], a[1], 16, 8, SAGE, SAGE_D, 2)
    c = proj(cx, 0.01, cz)
    for k in range(5):
        t = k * 2 * math.pi / 5
        p.ellipse(c[0] + 26 * math.cos(t), c[1] + 12 * math.sin(t), 18, 9, ROSE, ROSE_D, 2)
    p.ellipse(c[0], c[1], 10, 6, GOLD, GOLD_D, 2)


def rug_square(p):
    X0, X1, Z0, Z1 = -1.2, 1.0, 1.05, 2.5
    p.poly([(x, y + 6) for x, y in [proj(X0, 0.01, Z0), proj(X1, 0.01, Z0), proj(X1, 0.01, Z1), proj(X0, 0.01, Z1)]], '#6E2228')
    p.poly([proj(X0, 0.01, Z0), proj(X1, 0.01, Z0), proj(X1, 0.01, Z1), proj(X0, 0.01, Z1)], '#B8434C', '#6E2228', 4)
    m = 0.12
    p.poly([proj(X0 + m, 0.01, Z0 + m), proj(X1 - m, 0.01, Z0 + m), proj(X1 - m, 0.01, Z1 - m), proj(X0 + m, 0.01, Z1 - m)], GOLD,
           GOLD_D, 3)
    m = 0.2
    p.poly([proj(X0 + m, 0.01, Z0 + m), proj(X1 - m, 0.01, Z0 + m), proj(X1 - m, 0.01, Z1 - m), proj(X0 + m, 0.01, Z1 - m)], '#7C2B33')
    cx, cz = (X0 + X1) / 2, (Z0 + Z1) / 2
    p.poly([proj(cx, 0.01, Z0 + 0.3), proj(X1 - 0.35, 0.01, cz), proj(cx, 0.01, Z1 - 0.3), proj(X0 + 0.35, 0.01, cz)], CREAM, GOLD_D, 3)
    p.poly([proj(cx, 0.01, Z0 + 0.45), proj(X1 - 0.6, 0.01, cz), proj(cx, 0.01, Z1 - 0.45), proj(X0 + 0.6, 0.01, cz)], '#2A78A8')
    for X in (X0 + 0.35, X1 - 0.35):
        for Z in (Z0 + 0.32, Z1 - 0.32):
            a = proj(X, 0.01, Z)
            p.ellipse(a[0], a[1], 12, 7, GOLD)
    for i in range(15):
        X = X0 + 0.05 + (X1 - X0 - 0.1) * i / 14
        p.line([proj(X, 0.01, Z1), proj(X, 0.01, Z1 + 0.07)], CREAM, 3)


def fireplace_stone(p):
    p.shadow(-0.62, 0.62, 0.0, 0.42)
    p.box(-0.6, 0.6, 0, 1.1, 0.0, 0.3, '#EFE3CF', 4, outline='#A99C86')
    a, b = proj(-0.34, 0.78, 0.3), proj(0.34, 0.08, 0.3)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], '#4A301C', '#A99C86', 4, r=6)
    # glowing fire
    glow = p.rad([(0, '#FFD34D', 0.6), (1, '#FFD34D', 0)])
    cx, cy = (a[0] + b[0]) / 2, b[1] - 20
    p.ellipse(cx, cy - 20, 90, 60, glow)
    for dx, hgt, c in ((-26, 60, '#E8505B'), (22, 52, '#E8505B'), (0, 80, '#FF8A3D'), (-12, 46, GOLD), (14, 40, GOLD)):
        p.path('M%s %s q-18 -%s %s -%s q%s %s %s %s z' % (fmt(cx + dx - 16), fmt(cy), fmt(hgt * 0.5), fmt(16), fmt(hgt), fmt(18),
                                                       fmt(hgt * 0.5), fmt(16), fmt(hgt)), c)
    p.rect(cx - 50, cy - 6, 100, 14, WOOD, WOOD_D, 3, r=6)
    for X in (-0.6, 0.46):
        a2, b2 = proj(X + 0.04, 1.0, 0.3), proj(X + 0.1, 0.1, 0.3)
        p.rect(a2[0], a2[1], b2[0] - a2[0], b2[1] - a2[1], '#F8F0E2', '#D9CDB8', 2, r=4)
    p.box(-0.7, 0.7, 1.1, 1.2, -0.0, 0.38, '#F8F0E2', 4, outline='#A99C86')     # mantel
    # a pair of candles on the mantel
    for X in (-0.52, 0.52):
        c = proj(X, 1.2, 0.2)
        p.rect(c[0] - 8, c[1] - 44, 16, 44, CREAM, '#D9CDB8', 3, r=4)
        p.path('M%s %s q-7 -10 0 -20 q7 10 0 20 z' % (fmt(c[0]), fmt(c[1] - 46)), GOLD, GOLD_D, 2)
        p.ellipse(c[0] + 2, c[1] + 2, 16, 5, '#000000', extra='fill-opacity="0.15"')


def fireplace_brick(p):
    p.shadow(-0.62, 0.62, 0.0, 0.42)
    f = p.box(-0.6, 0.6, 0, 1.1, 0.0, 0.3, '#B8574A', 4, outline='#7A3328')
    # bricks on the front
    x0, y0 = f['ftl']; x1, y1 = f['fbr']
    rows = 9
    for r in range(1, rows):
        y = y0 + (y1 - y0) * r / rows
        p.line([(x0 + 2, y), (x1 - 2, y)], '#D9826F', 2.5)
        off = 0 if r % 2 else 0.5
        for k in range(6):
            x = x0 + (x1 - x0) * (k + off) / 6
            if x0 < x < x1:
                p.line([(x, y), (x, y - (y1 - y0) / rows)], '#D9826F', 2.5)
    a, b = proj(-0.32, 0.82, 0.3), proj(0.32, 0.08, 0.3)
    w = b[0] - a[0]
    d = 'M%s %s V%s A%s %s 0 0 1 %s %s V%s Z' % (fmt(a[0]), fmt(b[1]), fmt(a[1] + w / 2), fmt(w / 2), fmt(w / 2), fmt(b[0]),
                                               fmt(a[1] + w / 2), fmt(b[1]))
    p.path(d, '#E8D2B8', '#7A3328', 8)
    p.path(d, '#4A301C', None)
    cx, cy = (a[0] + b[0]) / 2, b[1] - 14
    glow = p.rad([(0, '#FFB347', 0.7), (1, '#FFB347', 0)])
    p.ellipse(cx, cy - 30, 80, 60, glow)
    for dx, hgt, c in ((-18, 58, '#E8505B'), (18, 50, '#E8505B'), (0, 72, '#FF8A3D'), (0, 40, GOLD)):
        p.path('M%s %s q-16 -%s %s -%s q%s %s %s %s z' % (fmt(cx + dx - 14), fmt(cy), fmt(hgt * 0.5), fmt(14), fmt(hgt), fmt(16),
                                                       fmt(hgt * 0.5), fmt(14), fmt(hgt)), c)
    for i in range(3):
        p.ellipse(cx - 30 + i * 30, cy + 2, 20, 8, WOOD, WOOD_D, 2)
    p.box(-0.7, 0.7, 1.1, 1.18, 0.0, 0.36, WOOD, 4)   # mantel
    # a small vase and a photo frame on the mantel
    c = proj(-0.45, 1.18, 0.18)
    p.path('M%s %s q-16 -20 -6 -40 h12 q10 20 -6 40 z' % (fmt(c[0]), fmt(c[1])), SKY, '#2A78A8', 3,
           bounds=[(c[0] - 20, c[1] - 40), (c[0] + 20, c[1])])
    for dx, c2 in ((-8, ROSE), (6, GOLD)):
        p.line([(c[0] + dx / 2, c[1] - 38), (c[0] + dx, c[1] - 60)], GREEN_D, 3)
        p.ellipse(c[0] + dx, c[1] - 64, 8, 8, c2)
    c = proj(0.45, 1.18, 0.18)
    p.rect(c[0] - 20, c[1] - 48, 40, 48, GOLD, GOLD_D, 3, r=3)
    p.rect(c[0] - 13, c[1] - 41, 26, 34, SKY_L)


def painting_landscape(p):
    a, b = proj(-0.48, 2.45, 0), proj(0.48, 1.58, 0)
    x0, y0, x1, y1 = a[0], a[1], b[0], b[1]
    w, h = x1 - x0, y1 - y0
    p.wall_shadow(x0 - 16, y0 - 16, w + 32, h + 32, 12, r=4)
    p.rect(x0 - 16, y0 - 16, w + 32, h + 32, GOLD, GOLD_D, 4, r=4)
    p.rect(x0 - 6, y0 - 6, w + 12, h + 12, '#FFE7A3', GOLD_D, 2)
    skyg = p.lin([(0, '#F7C9A0'), (1, '#FDE8D0')])
    p.rect(x0, y0, w, h, skyg)
    p.ellipse(x0 + w * 0.7, y0 + h * 0.4, 20, 20, '#FFF3D6')
    p.path('M%s %s l%s %s l%s %s l%s %s l%s %s V%s H%s Z' % (fmt(x0), fmt(y0 + h * 0.7), fmt(w * 0.3), fmt(-h * 0.35), fmt(w * 0.2),
                                                       fmt(h * 0.2), fmt(w * 0.2), fmt(-h * 0.25), fmt(w * 0.3), fmt(h * 0.4),
                                                       fmt(y1), fmt(x0)), '#8C7BB8')
    p.path('M%s %s q%s %s %s 0 V%s H%s Z' % (fmt(x0), fmt(y0 + h * 0.8), fmt(w * 0.5), fmt(-h * 0.2), fmt(w), fmt(y1), fmt(x0)), '#7DBB6A')
    p.path('M%s %s q%s %s %s %s' % (fmt(x0 + w * 0.3), fmt(y1), fmt(w * 0.1), fmt(-h * 0.15), fmt(w * 0.25), fmt(-h * 0.22)), None,
           '#DDE9F2', 8)
    p.line([(x0 - 10, y0 - 10), (x0 + w * 0.4, y0 - 10)], '#FFFFFF', 4, 'stroke-opacity="0.6"')


def painting_mirror(p):
    c = proj(0, 2.02, 0)
    R = 0.36 * PXM
    rays = star(c[0] + 8, c[1] + 10, R * 1.5, 16, 0.72)
    p.poly(rays, '#000000', extra='fill-opacity="0.12"')
    p.poly(star(c[0], c[1], R * 1.5, 16, 0.72), GOLD, GOLD_D, 3)
    p.ellipse(c[0], c[1], R * 1.08, R * 1.08, GOLD_D)
    g = p.lin([(0, '#E6F2F8'), (1, '#A9C9DE')], 0, 0, 1, 1)
    p.ellipse(c[0], c[1], R, R, g, '#8A6418', 4)
    p.line([(c[0] - R * 0.5, c[1] - R * 0.1), (c[0] - R * 0.1, c[1] - R * 0.5)], '#FFFFFF', 10, 'stroke-opacity="0.7"')
    p.line([(c[0] - R * 0.3, c[1] + R * 0.2), (c[0] + R * 0.2, c[1] - R * 0.3)], '#FFFFFF', 6, 'stroke-opacity="0.5"')


def sofa(p, X0, X1, Z0, Z1, col, dark, cushions, round_arms=False, worn=False):
    p.shadow(X0, X1, Z0, Z1)
    for X in (X0 + 0.06, X1 - 0.12):
        p.box(X, X + 0.06, 0, 0.1, Z1 - 0.12, Z1 - 0.06, WOOD_D, 3)
    p.box(X0 + 0.08, X1 - 0.08, 0.08, 0.95, Z0, Z0 + 0.22, col, 4, outline=dark)      # back
    if round_arms:
        for X in (X0 + 0.32, X0 + 0.62, X0 + 0.92):
            if X < X1 - 0.2:
                c = proj(X, 0.75, Z0 + 0.22)
                p.ellipse(c[0], c[1], 5, 5, dark)
    p.box(X0 + 0.12, X1 - 0.12, 0.08, 0.46, Z0 + 0.18, Z1, col, 4, outline=dark)        # seat base
    p.box(X0 + 0.14, X1 - 0.14, 0.4, 0.52, Z0 + 0.2, Z1 - 0.02, shade(col, 0.12), 4, outline=dark)  # seat cushion
    mid = (X0 + X1) / 2
    a, b = proj(mid, 0.52, Z1 - 0.02), proj(mid, 0.4, Z1 - 0.02)
    p.line([a, b], dark, 3, 'stroke-opacity="0.6"')
    for i, c in enumerate(cushions):
        cx = X0 + 0.3 + i * 0.36
        m = proj(cx, 0.56, Z0 + 0.3)
        s = 38
        p.raw('<g transform="rotate(%d %s %s)">' % (-8 if i % 2 == 0 else 8, fmt(m[0]), fmt(m[1])))
        p.rect(m[0] - s, m[1] - s * 1.6, s * 2, s * 1.6, c, shade(c, -0.38), 4, r=16)
        p.ellipse(m[0], m[1] - s * 0.8, 6, 6, shade(c, -0.25))
        p.raw('</g>')
    for X, side in ((X0, 1), (X1 - 0.16, -1)):
        if round_arms:
            bx = p.box(X, X + 0.16, 0.08, 0.62, Z0 + 0.05, Z1, col, 4, outline=dark)
            ft = bx['ftl'] if side > 0 else bx['ftl']
            fr = ((bx['ftl'][0] + bx['ftr'][0]) / 2, bx['ftl'][1])
            p.ellipse(fr[0], fr[1] + 2, (bx['ftr'][0] - bx['ftl'][0]) / 2 + 8, 16, shade(col, 0.12), dark, 4)
        else:
            p.box(X, X + 0.16, 0.08, 0.66, Z0 + 0.05, Z1, col, 4, outline=dark)
    if worn:
        a = proj(X0 + 0.55, 0.3, Z1)
        # a darned patch and a seat worn flat: old, but still the sofa
        patch = shade(SAGE, 0.35)
        p.rect(a[0] - 22, a[1] - 14, 44, 30, patch, shade(SAGE, -0.3), 2, r=8)
        for dx in (-12, 0, 12):
            p.line([(a[0] + dx, a[1] - 20), (a[0] + dx, a[1] - 8)], shade(SAGE, -0.4), 2)
        b = proj(X1 - 0.45, 0.52, Z1 - 0.1)
        p.ellipse(b[0], b[1] - 2, 30, 8, shade(dark, 0.2), extra='fill-opacity="0.5"')


def sofa_green(p):
    sofa(p, -1.96, -0.78, 0.12, 0.95, SAGE, SAGE_D, [ROSE, CREAM, GOLD])


def sofa_rose(p):
    sofa(p, -1.96, -0.78, 0.12, 0.95, ROSE, ROSE_D, [CREAM, SAGE], round_arms=True)


def old_sofa(p):
    # the room's first sofa: square arms, no cushions, its blue faded pale; the new ones are green or rose
    sofa(p, -1.96, -0.78, 0.12, 0.95, shade('#8FB8DE', 0.25), shade('#8FB8DE', -0.42), [], worn=True)


def table_round(p):
    X, Z = -0.15, 1.62
    p.shadow(X - 0.42, X + 0.42, Z - 0.3, Z + 0.3)
    for dx, dz in ((-0.25, 0.12), (0.25, 0.12), (-0.18, -0.16), (0.18, -0.16)):
        a, b = proj(X + dx * 0.8, 0.4, Z + dz * 0.8), proj(X + dx, 0, Z + dz)
        p.line([a, b], WOOD_D, 14)
        p.line([a, b], WOOD, 8)
    top = circle3(X, Z, 0.45, 0.32, 0.45)
    bot = circle3(X, Z, 0.45, 0.32, 0.39)
    p.poly(bot, WOOD, WOOD_D, 4)
    l, r = min(top, key=lambda q: q[0]), max(top, key=lambda q: q[0])
    p.poly([l, r, (r[0], r[1] + (bot[0][1] - top[0][1])), (l[0], l[1] + (bot[0][1] - top[0][1]))], WOOD, None)
    p.poly(top, WOOD_L, WOOD_D, 4)
    p.poly(circle3(X, Z, 0.34, 0.24, 0.45), None, shade(WOOD_L, -0.12), 3)


def table_cream(p):
    X, Z = -0.15, 1.62
    p.shadow(X - 0.5, X + 0.5, Z - 0.28, Z + 0.28)
    for dx in (-0.44, 0.38):
        for dz in (-0.22, 0.18):
            p.box(X + dx, X + dx + 0.06, 0, 0.4, Z + dz, Z + dz + 0.05, '#F8F0E2', 3, outline='#A99C86')
    p.box(X - 0.45, X + 0.45, 0.12, 0.16, Z - 0.22, Z + 0.22, '#F8F0E2', 3, outline='#A99C86')
    for i, c in enumerate((SKY, ROSE)):
        p.box(X - 0.3 + i * 0.22, X - 0.12 + i * 0.22, 0.16, 0.22, Z - 0.1, Z + 0.12, c, 3)
    f = p.box(X - 0.5, X + 0.5, 0.34, 0.45, Z - 0.27, Z + 0.27, '#F8F0E2', 4, outline='#A99C86')
    a, b = proj(X - 0.12, 0.42, Z + 0.27), proj(X + 0.12, 0.37, Z + 0.27)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], GOLD, GOLD_D, 2, r=3)


def teaset_pot(p):
    X, Z = -0.15, 1.6
    c = proj(X, 0.45, Z)
    tray = circle3(X, Z, 0.28, 0.18, 0.455)
    p.poly([(x, y + 4) for x, y in tray], '#000000', extra='fill-opacity="0.15"')
    p.poly(tray, '#DDE9F2', '#8FA9C4', 3)
    pot = proj(X - 0.06, 0.46, Z - 0.02)
    px, py = pot
    p.path('M%s %s q-44 -2 -40 -34 q4 -26 40 -26 q36 0 40 26 q4 32 -40 34 z' % (fmt(px), fmt(py)), CREAM, '#A99C86', 4,
           bounds=[(px - 44, py - 62), (px + 44, py)])
    p.path('M%s %s q22 -6 30 -30' % (fmt(px + 36), fmt(py - 22)), None, '#A99C86', 8)
    p.path('M%s %s q22 -6 30 -30' % (fmt(px + 36), fmt(py - 22)), None, CREAM, 4)
    p.path('M%s %s q-22 2 -18 26' % (fmt(px - 38), fmt(py - 44)), None, '#A99C86', 5, bounds=[(px - 62, py - 44)])
    p.ellipse(px, py - 62, 16, 6, ROSE, ROSE_D, 3)
    p.ellipse(px, py - 70, 6, 6, ROSE, ROSE_D, 3)
    p.path('M%s %s q40 12 80 0' % (fmt(px - 38), fmt(py - 34)), None, ROSE, 5)
    for dx in (-0.22, 0.14):
        cx, cy = proj(X + dx + 0.06, 0.46, Z + 0.08)
        p.ellipse(cx, cy, 22, 7, CREAM, '#A99C86', 3)
        p.path('M%s %s h28 q-2 22 -14 22 q-12 0 -14 -22 z' % (fmt(cx - 14), fmt(cy - 24)), CREAM, '#A99C86', 3,
               bounds=[(cx - 16, cy - 26), (cx + 24, cy)])
        p.ellipse(cx, cy - 24, 14, 4, '#B9784A')
        p.path('M%s %s q10 2 6 12' % (fmt(cx + 13), fmt(cy - 20)), None, '#A99C86', 3)


def teaset_flowers(p):
    X, Z = -0.15, 1.6
    # a stack of books and a vase of flowers
    b = proj(X + 0.12, 0.45, Z + 0.04)
    for i, (w, c) in enumerate(((120, SAGE), (104, ROSE), (110, SKY))):
        p.rect(b[0] - w / 2 + i * 4, b[1] - 14 * (i + 1), w, 14, c, shade(c, -0.38), 3, r=3)
        p.line([(b[0] - w / 2 + i * 4 + 8, b[1] - 14 * i - 7), (b[0] + w / 2 + i * 4 - 8, b[1] - 14 * i - 7)], '#FFFFFF', 2,
               'stroke-opacity="0.6"')
    v = proj(X - 0.2, 0.45, Z - 0.02)
    vx, vy = v
    for dx, dy, c in ((-34, -104, ROSE), (0, -122, GOLD), (30, -100, '#FFFFFF'), (-16, -86, '#E8505B'), (18, -84, ROSE)):
        p.line([(vx, vy - 50), (vx + dx * 0.9, vy + dy + 8)], GREEN_D, 3)
    for dx, dy in ((-22, -70), (22, -66)):
        p.ellipse(vx + dx, vy + dy, 12, 6, GREEN, GREEN_D, 2, extra='transform="rotate(%d %s %s)"' % (
            -30 if dx < 0 else 30, fmt(vx + dx), fmt(vy + dy)))
    for dx, dy, c in ((-34, -104, ROSE), (0, -122, GOLD), (30, -100, '#FFFFFF'), (-16, -86, '#E8505B'), (18, -84, ROSE)):
        p.poly(star(vx + dx, vy + dy, 14, 5, 0.6), c, shade(c, -0.35), 2)
        p.ellipse(vx + dx, vy + dy, 4, 4, GOLD_D if c != GOLD else '#E8505B')
    p.path('M%s %s q-30 -4 -26 -30 q4 -14 14 -20 v-8 h24 v8 q10 6 14 20 q4 26 -26 30 z' % (fmt(vx), fmt(vy)), SKY, '#2A78A8', 4,
           bounds=[(vx - 30, vy - 60), (vx + 30, vy)])
    p.path('M%s %s q-6 10 -4 22' % (fmt(vx - 14), fmt(vy - 40)), None, '#FFFFFF', 4, 'stroke-opacity="0.6"')


def armchair_wing(p):
    X0, X1, Z0, Z1 = 0.82, 1.58, 1.3, 2.0
    col, dark = GOLD, GOLD_D
    p.shadow(X0, X1, Z0, Z1)
    for X in (X0 + 0.06, X1 - 0.12):
        p.box(X, X + 0.06, 0, 0.14, Z1 - 0.1, Z1 - 0.04, WOOD_D, 3)
    # wing back
    a, b = proj(X0 + 0.08, 1.25, Z0), proj(X1 - 0.08, 0.2, Z0)
    w = b[0] - a[0]
    d = 'M%s %s V%s Q%s %s %s %s Q%s %s %s %s V%s Z' % (fmt(a[0]), fmt(b[1]), fmt(a[1] + 40), fmt(a[0]), fmt(a[1]), fmt(a[0] + w / 2),
                                                      fmt(a[1]), fmt(b[0]), fmt(a[1]), fmt(b[0]), fmt(a[1] + 40), fmt(b[1]))
    p.path(d, col, dark, 4, bounds=[a, b])
    p.path('M%s %s q%s %s %s 0' % (fmt(a[0] + 16), fmt(a[1] + 40), fmt(w / 2 - 16), fmt(-34), fmt(w - 32)), None, '#FFFFFF', 5,
           'stroke-opacity="0.45"')
    p.box(X0 + 0.1, X1 - 0.1, 0.14, 0.5, Z0 + 0.05, Z1, col, 4, outline=dark)
    p.box(X0 + 0.12, X1 - 0.12, 0.46, 0.58, Z0 + 0.08, Z1 - 0.02, shade(col, 0.25), 4, outline=dark)
    for X in (X0, X1 - 0.14):
        bx = p.box(X, X + 0.14, 0.14, 0.72, Z0 + 0.02, Z1, col, 4, outline=dark)
        m = ((bx['ftl'][0] + bx['ftr'][0]) / 2, bx['ftl'][1])
        p.ellipse(m[0], m[1] + 4, (bx['ftr'][0] - bx['ftl'][0]) / 2 + 6, 14, shade(col, 0.25), dark, 4)
    c = proj((X0 + X1) / 2, 0.6, Z0 + 0.12)
    p.rect(c[0] - 40, c[1] - 56, 80, 56, ROSE, ROSE_D, 4, r=16, extra='transform="rotate(-6 %s %s)"' % (fmt(c[0]), fmt(c[1])))


def armchair_tub(p):
    m, u = loc(1.2, 1.75)
    p.shadow(0.8, 1.6, 1.45, 2.05)
    bx, by = m(0, 0)
    for lx in (-0.3, 0.3):
        a, b = m(lx, 0.14), m(lx * 1.15, 0)
        p.line([a, b], GOLD_D, 9)
        p.line([a, b], GOLD, 4)
    X = lambda v: fmt(bx + v * u)
    Y = lambda v: fmt(by - v * u)
    p.path('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (X(-0.44), Y(0.4), X(-0.46), Y(1.02), X(0.46), Y(1.02), X(0.44), Y(0.4),
                                                         X(0.3), Y(0.36), X(-0.3), Y(0.36), X(-0.44), Y(0.4)), ROSE, ROSE_D, 5,
           bounds=[m(-0.46, 0.9), m(0.46, 0.36)])
    p.path('M%s %s C%s %s %s %s %s %s Z' % (X(-0.32), Y(0.5), X(-0.32), Y(0.9), X(0.32), Y(0.9), X(0.32), Y(0.5)), '#D86F76', ROSE_D, 4)
    for k in (-0.16, 0, 0.16):
        p.line([m(k, 0.52), m(k * 1.1, 0.8 - abs(k) * 0.5)], ROSE_D, 3, 'stroke-opacity="0.5"')
    p.rect(bx - 0.45 * u, by - 0.58 * u, 0.9 * u, 0.46 * u, ROSE, ROSE_D, 5, r=0.16 * u)
    p.ellipse(bx, by - 0.52 * u, 0.3 * u, 0.07 * u, '#F7B8B5', ROSE_D, 4)
    for sx in (-1, 1):
        p.ellipse(bx + sx * 0.36 * u, by - 0.56 * u, 0.09 * u, 0.045 * u, '#F49CA1', ROSE_D, 3)
    p.line([m(-0.36, 0.42), m(-0.36, 0.2)], '#FFFFFF', 5, 'stroke-opacity="0.4"')
    p.line([m(-0.3, 0.8), m(-0.1, 0.92)], '#FFFFFF', 6, 'stroke-opacity="0.45"')
    c = m(0.02, 0.62)
    p.rect(c[0] - 34, c[1] - 40, 68, 40, CREAM, '#A99C86', 3, r=14, extra='transform="rotate(5 %s %s)"' % (fmt(c[0]), fmt(c[1])))

def bookcase_wood(p):
    X0, X1, Z0, Z1 = 0.96, 1.92, 0.0, 0.38
    p.shadow(X0, X1, Z0, Z1)
    f = p.box(X0, X1, 0, 2.15, Z0, Z1, WOOD_L, 4, outline=WOOD_D)
    a, b = proj(X0 + 0.06, 2.08, Z1), proj(X1 - 0.06, 0.1, Z1)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], '#7F5633', WOOD_D, 3)
    cols = [ROSE, SAGE, SKY, GOLD, '#E8505B', CREAM, '#8C7BB8']
    n = 4
    k = 0
    for s in range(n):
        Yb = 0.1 + s * 0.5
        sy = proj(X0, Yb, Z1)[1]
        p.rect(a[0], sy - 8, b[0] - a[0], 12, WOOD_L, WOOD_D, 3)
        x = a[0] + 8
        while x < b[0] - 30:
            k += 1
            if (k + s) % 5 == 4:
                # a small plant or a vase
                p.path('M%s %s h30 l-4 -34 h-22 z' % (fmt(x), fmt(sy - 8)), '#E58A5A', '#A8553A', 3)
                for dx in (4, 15, 26):
                    p.ellipse(x + dx, sy - 50, 8, 14, GREEN, GREEN_D, 2)
                x += 40
                continue
            bw = 16 + (k * 7) % 10
            bh = 58 + (k * 13) % 26
            c = cols[k % len(cols)]
            p.rect(x, sy - 8 - bh, bw, bh, c, shade(c, -0.38), 2.5, r=2)
            p.line([(x + 4, sy - bh), (x + bw - 4, sy - bh)], shade(c, -0.2), 2)
            x += bw + 2
    p.box(X0 - 0.03, X1 + 0.03, 2.15, 2.22, Z0, Z1 + 0.04, WOOD, 4, outline=WOOD_D)


def bookcase_ladder(p):
    X0, X1 = 1.0, 1.85
    p.shadow(X0, X1, 0.1, 0.55)
    lt, rt = proj(X0 + 0.12, 2.1, 0.02), proj(X1 - 0.12, 2.1, 0.02)
    lb, rb = proj(X0, 0, 0.55), proj(X1, 0, 0.55)
    p.line([lt, lb], SAGE_D, 16)
    p.line([rt, rb], SAGE_D, 16)
    p.line([lt, lb], SAGE, 10)
    p.line([rt, rb], SAGE, 10)
    items = [('books', ), ('plant', ), ('basket', ), ('books2', )]
    for i in range(4):
        Y = 0.25 + i * 0.5
        Z = 0.55 - (0.53 * Y / 2.1)
        depth = 0.3 - i * 0.05
        inset = 0.12 * Y / 2.1
        sx0, sx1 = X0 + inset + 0.02, X1 - inset - 0.02
        it = items[i][0]
        top = proj((sx0 + sx1) / 2, Y + 0.04, Z)
        if it in ('books', 'books2'):
            x = proj(sx0 + 0.06, Y, Z)[0]
            for j, c in enumerate((ROSE, SKY, GOLD, CREAM) if it == 'books' else (GOLD, ROSE, SAGE)):
                h = 46 + (j * 11) % 18
                p.rect(x, top[1] - h, 15, h, c, shade(c, -0.38), 2.5, r=2)
                x += 17
            if it == 'books2':
                p.ellipse(x + 30, top[1] - 20, 20, 20, CREAM, '#A99C86', 3)
                p.ellipse(x + 30, top[1] - 20, 8, 8, SKY)
        elif it == 'plant':
            c = top
            p.path('M%s %s h40 l-6 -34 h-28 z' % (fmt(c[0] - 20), fmt(c[1])), CREAM, '#A99C86', 3)
            for dx, dy in ((-26, -44), (-10, -62), (10, -64), (26, -46), (0, -40)):
                p.ellipse(c[0] + dx, c[1] + dy, 10, 16, GREEN, GREEN_D, 2,
                          extra='transform="rotate(%d %s %s)"' % (dx, fmt(c[0] + dx), fmt(c[1] + dy)))
        else:
            c = top
            p.path('M%s %s h70 l-8 -40 h-54 z' % (fmt(c[0] - 35), fmt(c[1])), '#D9B27A', '#9C7A46', 3)
            for k in range(3):
                p.line([(c[0] - 34 + k * 2, c[1] - 12 - k * 12), (c[0] + 34 - k * 2, c[1] - 12 - k * 12)], '#9C7A46', 2)
            p.ellipse(c[0] - 10, c[1] - 44, 16, 10, ROSE, ROSE_D, 2)
            p.ellipse(c[0] + 14, c[1] - 42, 16, 10, SKY, '#2A78A8', 2)
        p.box(sx0, sx1, Y - 0.04, Y, Z - depth / 2, Z + depth / 2 - 0.05, WOOD_L, 3, outline=WOOD_D)


def old_bookcase(p):
    # a plain low bookcase, faded pine, a sagging shelf and a few books leaning
    X0, X1, Z0, Z1 = 1.02, 1.86, 0.02, 0.36
    c, ol = shade(WOOD_L, 0.38), shade(WOOD_L, -0.32)
    p.shadow(X0, X1, Z0, Z1, a=0.2)
    p.box(X0, X1, 0, 1.3, Z0, Z1, c, 4, outline=ol)
    a, b = proj(X0 + 0.06, 1.24, Z1), proj(X1 - 0.06, 0.06, Z1)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], shade(c, -0.3), ol, 3)
    for k, Y in enumerate((0.44, 0.84)):
        l, r = proj(X0 + 0.06, Y, Z1), proj(X1 - 0.06, Y, Z1)
        sag = 8 if k == 0 else 0
        p.path('M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z' % (
            fmt(l[0]), fmt(l[1] - 8), fmt((l[0] + r[0]) / 2), fmt(l[1] - 8 + 2 * sag), fmt(r[0]), fmt(r[1] - 8),
            fmt(r[0]), fmt(r[1] + 4), fmt((l[0] + r[0]) / 2), fmt(r[1] + 4 + 2 * sag), fmt(l[0]), fmt(l[1] + 4)),
            c, ol, 3, bounds=[(l[0], l[1] - 8), (r[0], r[1] + 4 + sag)])
    for k, Y in enumerate((0.06, 0.86)):
        base = proj(X0 + 0.12, Y + 0.02, Z1 - 0.04)
        for i in range(3):
            col = ('#C9B58E', shade(ROSE, 0.3), shade(SAGE, 0.3))[(i + k) % 3]
            h = 64 - i * 6
            p.rect(base[0] + i * 20, base[1] - h, 18, h, col, shade(col, -0.35), 2, r=2)
    top = proj(X0 + 0.5, 1.3, Z1)
    p.ellipse(top[0], top[1] - 4, 3, 3, ol)
    e = proj(X1 - 0.16, 0.3, Z1)
    p.line([(e[0] - 6, e[1] - 16), (e[0] + 4, e[1] + 14)], ol, 3)                          # a scuff


def floorlamp_brass(p):
    X, Z = -0.66, 0.55
    p.shadow(X - 0.16, X + 0.16, Z - 0.14, Z + 0.14)
    p.poly(circle3(X, Z, 0.16, 0.12, 0.02), GOLD, GOLD_D, 3)
    a, b = proj(X, 0.02, Z), proj(X, 1.45, Z)
    p.line([a, b], GOLD_D, 10)
    p.line([a, b], GOLD, 5)
    glow = p.rad([(0, '#FFF1C4', 0.75), (1, '#FFF1C4', 0)])
    c = proj(X, 1.55, Z)
    p.ellipse(c[0], c[1] + 30, 130, 110, glow)
    t1, t2 = proj(X - 0.13, 1.82, Z), proj(X + 0.13, 1.82, Z)
    b1, b2 = proj(X - 0.22, 1.42, Z), proj(X + 0.22, 1.42, Z)
    p.poly([t1, t2, b2, b1], CREAM, '#C8962A', 4)
    for k in range(1, 8):
        t = k / 8
        p.line([(t1[0] + (t2[0] - t1[0]) * t, t1[1] + 4), (b1[0] + (b2[0] - b1[0]) * t, b1[1] - 4)], '#E6D5B2', 2.5)
    p.line([(b1[0] + 4, b1[1]), (b2[0] - 4, b2[1])], '#FFE7A3', 5)


def floorlamp_tripod(p):
    X, Z = -0.66, 0.55
    p.shadow(X - 0.25, X + 0.25, Z - 0.2, Z + 0.2)
    top = proj(X, 1.3, Z)
    for dx, dz in ((-0.24, 0.16), (0.24, 0.16), (0.0, -0.22)):
        p.line([top, proj(X + dx, 0, Z + dz)], WOOD_D, 12)
        p.line([top, proj(X + dx, 0, Z + dz)], WOOD_L, 6)
    glow = p.rad([(0, '#FFE1E0', 0.7), (1, '#FFE1E0', 0)])
    c = proj(X, 1.45, Z)
    p.ellipse(c[0], c[1] + 20, 120, 100, glow)
    l, r = proj(X - 0.22, 1.3, Z), proj(X + 0.22, 1.62, Z)
    w, h = r[0] - l[0], l[1] - r[1]
    p.rect(l[0], r[1], w, h, ROSE, ROSE_D, 4, r=8)
    p.ellipse(l[0] + w / 2, l[1], w / 2, 10, '#D86F76', ROSE_D, 3)
    p.line([(l[0] + 10, r[1] + 10), (r[0] - 10, r[1] + 10)], '#FFFFFF', 4, 'stroke-opacity="0.5"')
    p.line([(l[0] + 10, l[1] - 14), (r[0] - 10, l[1] - 14)], GOLD, 4)


def plant_fig(p):
    bx, by = proj(-1.3, 1.12, 0.07)
    u = 0.62 * PXM * D / (D - 0.07)
    p.ellipse(bx + 4, by, 0.24 * u, 0.05 * u, '#000000', extra='fill-opacity="0.18"')
    pw, ph = 0.18 * u, 0.34 * u
    p.path('M%s %s h%s l%s %s h%s z' % (fmt(bx - pw), fmt(by - ph), fmt(pw * 2), fmt(-pw * 0.25), fmt(ph), fmt(-pw * 1.5)),
           '#E07A4F', '#A8553A', 5, bounds=[(bx - pw, by - ph), (bx + pw, by)])
    p.rect(bx - pw - 6, by - ph - 12, pw * 2 + 12, 20, '#E58A5A', '#A8553A', 4, r=6)
    p.line([(bx, by - ph), (bx - 4, by - 1.15 * u)], WOOD, 10)
    leaves = [(-0.22, 0.88, -30), (0.2, 0.84, 30), (-0.15, 1.1, -20), (0.16, 1.06, 25), (0, 1.26, 0), (-0.24, 0.64, -40),
              (0.23, 0.62, 40), (0.04, 0.96, 10), (-0.07, 0.76, -10)]
    for lx, ly, rot in leaves:
        cx, cy = bx + lx * u, by - ly * u
        g = p.lin([(0, '#7FD06C'), (1, '#3E8A32')], 0, 0, 1, 1)
        p.line([(bx - 4, cy + 0.1 * u), (cx, cy)], GREEN_D, 4)
        p.ellipse(cx, cy, 0.09 * u, 0.13 * u, g, GREEN_D, 4, extra='transform="rotate(%d %s %s)"' % (rot, fmt(cx), fmt(cy)))
        p.line([(cx, cy + 0.09 * u), (cx, cy - 0.08 * u)], GREEN_D, 2.5,
               'transform="rotate(%d %s %s)"' % (rot, fmt(cx), fmt(cy)))


def plant_topiary(p):
    bx, by = proj(-1.3, 1.12, 0.07)
    u = 0.62 * PXM * D / (D - 0.07)
    p.ellipse(bx + 4, by, 0.24 * u, 0.05 * u, '#000000', extra='fill-opacity="0.18"')
    pw, ph = 0.2 * u, 0.36 * u
    p.path('M%s %s q%s %s %s 0 l%s %s q%s %s %s 0 z' % (fmt(bx - pw), fmt(by - ph), fmt(pw), fmt(-0.04 * u), fmt(2 * pw),
                                                    fmt(-pw * 0.3), fmt(ph), fmt(-pw * 0.7), fmt(0.03 * u), fmt(-pw * 1.4)),
           '#FFFDF6', '#A99C86', 5, bounds=[(bx - pw, by - ph), (bx + pw, by)])
    p.line([(bx - pw * 0.8, by - ph * 0.55), (bx + pw * 0.8, by - ph * 0.55)], SKY, 6)
    p.line([(bx, by - ph), (bx, by - 0.9 * u)], WOOD, 10)
    for cy_m, r in ((0.95, 0.26), (0.56, 0.0)):
        if r == 0:
            continue
        cx, cy = bx, by - cy_m * u - r * u * 0.6
        g = p.lin([(0, '#86D474'), (1, '#3E8A32')], 0, 0, 1, 1)
        p.ellipse(cx, cy, r * u, r * u, g, GREEN_D, 5)
        for k in range(7):
            t = k * 2 * math.pi / 7
            p.ellipse(cx + math.cos(t) * r * u * 0.55, cy + math.sin(t) * r * u * 0.55, 9, 6, '#9BE087',
                      extra='fill-opacity="0.7"')
        for dx, dy in ((-0.1, -0.05), (0.12, 0.08), (0.02, 0.14)):
            p.ellipse(cx + dx * u, cy + dy * u, 6, 6, ROSE, ROSE_D, 2)


def clock_round(p):
    c = proj(1.42, 2.72, 0)
    R = 0.2 * PXM
    p.ellipse(c[0] + 6, c[1] + 9, R, R, '#000000', extra='fill-opacity="0.15"')
    p.ellipse(c[0], c[1], R, R, WOOD_L, WOOD_D, 4)
    p.ellipse(c[0], c[1], R * 0.8, R * 0.8, CREAM, WOOD_D, 3)
    for k in range(12):
        t = k * math.pi / 6
        r1 = R * (0.6 if k % 3 else 0.55)
        p.line([(c[0] + math.cos(t) * r1, c[1] + math.sin(t) * r1), (c[0] + math.cos(t) * R * 0.7, c[1] + math.sin(t) * R * 0.7)],
               '#5A3A22', 3 if k % 3 else 5)
    p.line([c, (c[0] + R * 0.1, c[1] - R * 0.45)], '#5A3A22', 5)
    p.line([c, (c[0] + R * 0.42, c[1] + R * 0.12)], '#5A3A22', 4)
    p.ellipse(c[0], c[1], 5, 5, RED)
    p.path('M%s %s a%s %s 0 0 1 %s %s' % (fmt(c[0] - R * 0.7), fmt(c[1] - R * 0.3), fmt(R * 0.8), fmt(R * 0.8), fmt(R * 0.5), fmt(-R * 0.5)),
           None, '#FFFFFF', 4, 'stroke-opacity="0.7"')


def clock_house(p):
    c = proj(1.42, 2.7, 0)
    w, h = 0.3 * PXM, 0.3 * PXM
    x0, y0 = c[0] - w / 2, c[1] - h / 2
    # pendulum
    p.line([(c[0], y0 + h), (c[0], y0 + h + 70)], GOLD_D, 4)
    p.ellipse(c[0], y0 + h + 78, 12, 12, GOLD, GOLD_D, 3)
    for dx in (-12, 12):
        p.line([(c[0] + dx, y0 + h), (c[0] + dx, y0 + h + 40 + (10 if dx > 0 else 0))], '#6F4A2C', 3)
        p.rect(c[0] + dx - 5, y0 + h + 40 + (10 if dx > 0 else 0), 10, 20, WOOD_D, r=3)
    p.rect(x0 + 6, y0 + 9, w, h, '#000000', extra='fill-opacity="0.15"')
    p.rect(x0, y0, w, h, WOOD_L, WOOD_D, 4, r=6)
    p.path('M%s %s L%s %s L%s %s Z' % (fmt(x0 - 14), fmt(y0 + 6), fmt(c[0]), fmt(y0 - 40), fmt(x0 + w + 14), fmt(y0 + 6)), SAGE, SAGE_D, 4)
    p.ellipse(c[0], y0 - 10, 8, 8, '#4A301C')
    p.ellipse(c[0], y0 + h * 0.55, w * 0.36, w * 0.36, CREAM, WOOD_D, 3)
    for k in range(4):
        t = k * math.pi / 2
        p.ellipse(c[0] + math.cos(t) * w * 0.27, y0 + h * 0.55 + math.sin(t) * w * 0.27, 2.5, 2.5, '#5A3A22')
    p.line([(c[0], y0 + h * 0.55), (c[0], y0 + h * 0.55 - w * 0.22)], '#5A3A22', 4)
    p.line([(c[0], y0 + h * 0.55), (c[0] + w * 0.16, y0 + h * 0.55 + 4)], '#5A3A22', 3)
    for dx in (-w * 0.35, w * 0.35):
        p.ellipse(c[0] + dx, y0 + h * 0.88, 6, 6, ROSE)


def curtains_rose(p):
    a, b = proj(-1.96, 2.9, 0), proj(-0.64, 2.9, 0)
    y0 = a[1]
    y1 = proj(0, 0.98, 0)[1]
    for x0, mirror in ((a[0], False), (b[0] - 70, True)):
        x1 = x0 + 70
        w = x1 - x0
        yt = y0 + (y1 - y0) * 0.55
        p.rect(x0 + 8, y0 + 8, w, y1 - y0, '#000000', r=12, extra='fill-opacity="0.12"')
        if not mirror:
            d = 'M%s %s H%s Q%s %s %s %s Q%s %s %s %s H%s Z' % (fmt(x0), fmt(y0), fmt(x1 + 16), fmt(x1 - 6), fmt(yt - 110), fmt(x1 - 20),
                                                              fmt(yt), fmt(x1 + 4), fmt(yt + 90), fmt(x1 + 10), fmt(y1), fmt(x0))
        else:
            d = 'M%s %s H%s Q%s %s %s %s Q%s %s %s %s H%s Z' % (fmt(x1), fmt(y0), fmt(x0 - 16), fmt(x0 + 6), fmt(yt - 110), fmt(x0 + 20),
                                                              fmt(yt), fmt(x0 - 4), fmt(yt + 90), fmt(x0 - 10), fmt(y1), fmt(x1))
        p.path(d, ROSE, ROSE_D, 4, bounds=[(x0 - 18, y0), (x1 + 18, y1)])
        for k in (0.3, 0.62):
            xx = x0 + w * k
            p.line([(xx, y0 + 40), (xx + (6 if not mirror else -6), yt), (xx, y1 - 6)], ROSE_D, 3, 'stroke-opacity="0.45"')
        tx = x1 - 20 if not mirror else x0 + 20
        p.ellipse(tx, yt, 18, 10, GOLD, GOLD_D, 3)
    # scalloped pelmet
    x0, x1 = a[0] - 10, b[0] + 10
    n = 6
    sw = (x1 - x0) / n
    d = 'M%s %s H%s V%s' % (fmt(x0), fmt(y0 - 16), fmt(x1), fmt(y0 + 36))
    for i in range(n):
        d += ' q%s %s %s 0' % (fmt(-sw / 2), fmt(30), fmt(-sw))
    d += ' Z'
    p.path(d, ROSE, ROSE_D, 4, bounds=[(x0, y0 - 16), (x1, y0 + 66)])
    p.line([(x0 + 6, y0 + 30), (x1 - 6, y0 + 30)], CREAM, 4, 'stroke-dasharray="2 10"')
    p.line([(x0 + 6, y0 - 8), (x1 - 6, y0 - 8)], '#FFFFFF', 4, 'stroke-opacity="0.5"')


def curtains_cafe(p):
    a, b = proj(-1.78, 2.75, 0), proj(-0.82, 2.75, 0)
    mid = proj(-1.3, 1.9, 0)
    low = proj(-1.3, 1.12, 0)
    x0, x1 = a[0], b[0]
    # cafe curtain over the lower half
    p.rect(x0 - 12, mid[1] - 8, x1 - x0 + 24, 10, GOLD, GOLD_D, 3, r=5)
    d = 'M%s %s H%s V%s' % (fmt(x0 - 4), fmt(mid[1]), fmt(x1 + 4), fmt(low[1]))
    n = 8
    sw = (x1 - x0 + 8) / n
    for i in range(n):
        d += ' q%s %s %s 0' % (fmt(-sw / 2), fmt(14), fmt(-sw))
    d += ' Z'
    p.path(d, '#FFFDF6', SAGE_D, 3, extra='fill-opacity="0.92"', bounds=[(x0 - 4, mid[1]), (x1 + 4, low[1] + 14)])
    for i in range(1, n):
        xx = x0 - 4 + sw * i
        p.line([(xx, mid[1] + 6), (xx, low[1] - 4)], SAGE, 3)
    for i in range(n):
        p.ellipse(x0 - 4 + sw * (i + 0.5), mid[1] + 26, 7, 7, SAGE)
    # a gathered valance on top
    p.rect(x0 - 16, a[1] - 10, x1 - x0 + 32, 12, WOOD, WOOD_D, 3, r=6)
    d = 'M%s %s H%s V%s' % (fmt(x0 - 12), fmt(a[1]), fmt(x1 + 12), fmt(a[1] + 50))
    n = 5
    sw = (x1 - x0 + 24) / n
    for i in range(n):
        d += ' q%s %s %s 0' % (fmt(-sw / 2), fmt(26), fmt(-sw))
    d += ' Z'
    p.path(d, SAGE, SAGE_D, 4, bounds=[(x0 - 12, a[1]), (x1 + 12, a[1] + 76)])
    for i in range(n):
        p.ellipse(x0 - 12 + sw * (i + 0.5), a[1] + 46, 8, 8, CREAM)


def chandelier_brass(p):
    top = proj(0, 4.0, 1.0)
    u = PXM * D / (D - 1.0)
    c = proj(0, 3.05, 1.0)
    glow = p.rad([(0, '#FFF1C4', 0.55), (1, '#FFF1C4', 0)])
    p.ellipse(c[0], c[1], 200, 120, glow)
    p.line([top, (c[0], c[1] - 40)], GOLD_D, 5)
    p.ellipse(c[0], c[1] - 30, 12, 16, GOLD, GOLD_D, 3)
    arms = [(-1.0, 0.0), (-0.5, 0.35), (0.5, 0.35), (1.0, 0.0), (0.0, 0.5)]
    W2 = 0.42 * u
    for ax, lift in sorted(arms, key=lambda a: -a[1]):
        ex, ey = c[0] + ax * W2, c[1] - 8 + lift * 16
        p.path('M%s %s Q%s %s %s %s' % (fmt(c[0]), fmt(c[1] - 14), fmt(c[0] + ax * W2 * 0.6), fmt(c[1] + 40 - lift * 10), fmt(ex), fmt(ey)),
               None, GOLD_D, 8, bounds=[(ex, ey), (c[0], c[1] + 40)])
        p.path('M%s %s Q%s %s %s %s' % (fmt(c[0]), fmt(c[1] - 14), fmt(c[0] + ax * W2 * 0.6), fmt(c[1] + 40 - lift * 10), fmt(ex), fmt(ey)),
               None, GOLD, 4)
        p.ellipse(ex, ey, 16, 6, GOLD, GOLD_D, 3)
        p.rect(ex - 6, ey - 34, 12, 30, CREAM, '#D9CDB8', 2, r=3)
        p.path('M%s %s q-7 -10 0 -20 q7 10 0 20 z' % (fmt(ex), fmt(ey - 36)), GOLD, GOLD_D, 2, bounds=[(ex, ey - 58)])
    p.ellipse(c[0], c[1] + 30, 14, 18, GOLD, GOLD_D, 3)
    for dx in (-30, 30):
        p.ellipse(c[0] + dx, c[1] + 36, 5, 8, '#DDE9F2', '#8FA9C4', 2)


def chandelier_rattan(p):
    top = proj(0, 4.0, 1.0)
    u = PXM * D / (D - 1.0)
    c = proj(0, 3.0, 1.0)
    glow = p.rad([(0, '#FFF1C4', 0.65), (1, '#FFF1C4', 0)])
    p.ellipse(c[0], c[1] + 50, 170, 110, glow)
    p.line([top, (c[0], c[1] - 60)], '#5A3A22', 3)
    R = 0.32 * u
    d = 'M%s %s A%s %s 0 0 1 %s %s Z' % (fmt(c[0] - R), fmt(c[1]), fmt(R), fmt(R * 0.8), fmt(c[0] + R), fmt(c[1]))
    p.path(d, '#E2BE86', '#9C7A46', 5, bounds=[(c[0] - R, c[1] - R * 0.8), (c[0] + R, c[1] + 16)])
    for k in range(1, 6):
        t = k / 6
        p.path('M%s %s Q%s %s %s %s' % (fmt(c[0] - R + 2 * R * t), fmt(c[1]), fmt(c[0] - R * 0.6 + 1.2 * R * t), fmt(c[1] - R * 0.7),
                                        fmt(c[0]), fmt(c[1] - R * 0.8)), None, '#B8955C', 3)
    for k in range(1, 4):
        y = c[1] - R * 0.8 * k / 4
        half = R * math.sqrt(max(0.0, 1 - (k / 4) ** 2))
        p.line([(c[0] - half, y), (c[0] + half, y)], '#B8955C', 3)
    p.ellipse(c[0], c[1], R, 12, '#FFF1C4', '#9C7A46', 4)
    p.ellipse(c[0], c[1] + 8, 22, 16, '#FFF8E0')
    p.line([(c[0] - R * 0.6, c[1] - R * 0.4), (c[0] - R * 0.3, c[1] - R * 0.65)], '#FFFFFF', 5, 'stroke-opacity="0.5"')


SPOTS = [
    dict(key='Rug', minLevel=137, canBuild=True, children=['Sofa', 'CoffeeTable'], order=10,
         variants=[(rug_oval, False), (rug_square, False)]),
    dict(key='Fireplace', minLevel=140, canBuild=True, children=['Painting', 'Bookcase'], order=30,
         variants=[(fireplace_stone, False), (fireplace_brick, False)]),
    dict(key='Sofa', minLevel=142, canBuild=False, children=['FloorLamp', 'Armchair'], order=40,
         variants=[(sofa_green, False), (sofa_rose, False), (old_sofa, True)]),
    dict(key='CoffeeTable', minLevel=145, canBuild=False, children=['TeaSet'], order=50,
         variants=[(table_round, False), (table_cream, False)]),
    dict(key='Curtains', minLevel=147, canBuild=True, children=['Chandelier'], order=22,
         variants=[(curtains_rose, False), (curtains_cafe, False)]),
    dict(key='Painting', minLevel=150, canBuild=False, children=['Clock'], order=24,
         variants=[(painting_landscape, False), (painting_mirror, False)]),
    dict(key='Armchair', minLevel=153, canBuild=False, children=[], order=60,
         variants=[(armchair_wing, False), (armchair_tub, False)]),
    dict(key='TeaSet', minLevel=155, canBuild=False, children=[], order=55,
         variants=[(teaset_pot, False), (teaset_flowers, False)]),
    dict(key='Bookcase', minLevel=158, canBuild=False, children=['Plant'], order=32,
         variants=[(bookcase_wood, False), (bookcase_ladder, False), (old_bookcase, True)]),
    dict(key='FloorLamp', minLevel=160, canBuild=False, children=[], order=44,
         variants=[(floorlamp_brass, False), (floorlamp_tripod, False)]),
    dict(key='Chandelier', minLevel=163, canBuild=False, children=[], order=70,
         variants=[(chandelier_brass, False), (chandelier_rattan, False)]),
    dict(key='Plant', minLevel=165, canBuild=False, children=[], order=28,
         variants=[(plant_fig, False), (plant_topiary, False)]),
    dict(key='Clock', minLevel=168, canBuild=False, children=[], order=26,
         variants=[(clock_round, False), (clock_house, False)]),
]

def make(root):
    write_room(root, ROOM, 5, 501, SPOTS, backdrop, (0, 520, 1080))
