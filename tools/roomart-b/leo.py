# Leo's room: a teenager's bedroom in lilac, sky blue and gold.
import math
import sys

from kit import *

ROOM = "Leo's Room"
LILAC, LILAC_D, SKY, SKY_L, GOLD, GOLD_D, RED, GREEN, WOOD, WOOD_L, WOOD_D, CREAM = (
    '#8E93CC', '#747AB9', '#8FB8DE', '#DDE9F2', '#FFD34D', '#C8962A', '#E8505B', '#5DBB4A', '#9E6D44', '#B98356',
    '#6F4A2C', '#FAF1E3')
BLUE, BLUE_D = '#3FA7E0', '#2A78A8'


def loc(X, Z):
    bx, by = proj(X, 0, Z)
    u = PXM * D / (D - Z)
    return (lambda x, y: (bx + x * u, by - y * u)), u


def room_shell(p, back, left, right, ceil, floor_a, floor_b, plank, base):
    L, R, T, Zf = -2.0, 2.0, 4.0, 4.8
    bw = [proj(L, T, 0), proj(R, T, 0), proj(R, 0, 0), proj(L, 0, 0)]
    cg = p.lin([(0, shade(ceil, -0.06)), (0.2, ceil), (1, shade(ceil, 0.3))])
    p.poly([(0, 0), (W, 0), (W, 2000), (0, 2000)], cg, track=False)
    p.poly([proj(L, T, 0), proj(L, 0, 0), proj(L, 0, Zf), proj(L, T, Zf)], left, track=False)
    p.poly([proj(R, T, 0), proj(R, T, Zf), proj(R, 0, Zf), proj(R, 0, 0)], right, track=False)
    fl = p.lin([(0, floor_a), (1, floor_b)])
    p.poly([proj(L, 0, 0), proj(R, 0, 0), proj(R, 0, Zf), proj(L, 0, Zf)], fl, track=False)
    p.poly(bw, back, track=False)
    # planks toward the vanishing point, with staggered seams
    X = L + 0.3
    k = 0
    while X < R:
        p.raw('<polyline points="%s" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.55"/>' %
              (pts([proj(X, 0, 0), proj(X, 0, Zf)]), plank))
        for Z in [0.5 + (k % 3) * 0.45, 1.8 + (k % 2) * 0.6]:
            a, b = proj(X - 0.3, 0, Z), proj(X, 0, Z)
            p.raw('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-opacity="0.45"/>' % (pts([a, b]), plank))
        X += 0.3
        k += 1
    # skirting boards
    p.poly([proj(L, 0.12, 0), proj(R, 0.12, 0), proj(R, 0, 0), proj(L, 0, 0)], base, shade(base, -0.25), 2, track=False)
    p.poly([proj(L, 0.12, 0), proj(L, 0, 0), proj(L, 0, Zf), proj(L, 0.12, Zf)], shade(base, -0.08), shade(base, -0.25), 2, track=False)
    p.poly([proj(R, 0.12, 0), proj(R, 0.12, Zf), proj(R, 0, Zf), proj(R, 0, 0)], shade(base, -0.03), shade(base, -0.25), 2, track=False)
    # room corners
    for a, b in [((L, 0, 0), (L, T, 0)), ((R, 0, 0), (R, T, 0)), ((L, T, 0), (R, T, 0)), ((L, T, 0), (L, T, Zf)),
                 ((R, T, 0), (R, T, Zf))]:
        p.raw('<polyline points="%s" fill="none" stroke="#000000" stroke-opacity="0.10" stroke-width="4"/>' % pts([proj(*a), proj(*b)]))


def window(p, X0, X1, Y0, Y1, frame, view):
    (x0, y1), (x1, y0) = proj(X0, Y0, 0), proj(X1, Y1, 0)
    w, h = x1 - x0, y1 - y0
    p.rect(x0 - 16 + 8, y0 - 16 + 12, w + 32, h + 32, '#000000', r=10, extra='fill-opacity="0.12"')
    p.rect(x0 - 16, y0 - 16, w + 32, h + 32, frame, shade(frame, -0.3), 4, r=10)
    p.rect(x0, y0, w, h, view, shade(frame, -0.35), 3, r=4)
    return x0, y0, w, h


def backdrop(p):
    room_shell(p, back=LILAC, left='#7E84C0', right='#9CA1D4', ceil='#E4E3F3', floor_a='#C8925F', floor_b='#B07A4A',
               plank='#8A5A34', base=CREAM)
    # two-tone wall: deeper lilac under a cream rail
    p.poly([proj(-2, 1.05, 0), proj(2, 1.05, 0), proj(2, 0.12, 0), proj(-2, 0.12, 0)], LILAC_D, track=False)
    p.poly([proj(-2, 1.05, 0), proj(-2, 0.12, 0), proj(-2, 0.12, 3.6), proj(-2, 1.05, 3.6)], '#6A70AD', track=False)
    p.poly([proj(2, 1.05, 0), proj(2, 1.05, 3.6), proj(2, 0.12, 3.6), proj(2, 0.12, 0)], '#8187C4', track=False)
    p.poly([proj(-2, 1.1, 0), proj(2, 1.1, 0), proj(2, 1.03, 0), proj(-2, 1.03, 0)], CREAM, '#D9CDB8', 2, track=False)
    p.poly([proj(-2, 1.1, 0), proj(-2, 1.03, 0), proj(-2, 1.03, 3.6), proj(-2, 1.1, 3.6)], '#EDE2D0', track=False)
    p.poly([proj(2, 1.1, 0), proj(2, 1.1, 3.6), proj(2, 1.03, 3.6), proj(2, 1.03, 0)], '#F3EADC', track=False)
    # soft stencilled stars on the upper wall
    for (X, Y, r) in [(-0.1, 3.3, 16), (0.55, 2.9, 11), (1.3, 3.45, 14), (1.8, 2.75, 9), (-1.85, 3.35, 10), (0.15, 2.55, 8),
                      (-0.6, 3.05, 9)]:
        cx, cy = proj(X, Y, 0)
        star = [(cx + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5),
                 cy - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
        p.poly(star, GOLD, extra='fill-opacity="0.55"', track=False)
    # window with sky and a cloud
    sky = p.lin([(0, '#8FCFEA'), (1, SKY_L)])
    x0, y0, w, h = window(p, -1.5, -0.3, 1.3, 2.6, CREAM, sky)
    p.ellipse(x0 + w * 0.3, y0 + h * 0.32, 38, 16, '#FFFFFF', extra='fill-opacity="0.9"', track=False)
    p.ellipse(x0 + w * 0.4, y0 + h * 0.27, 28, 20, '#FFFFFF', extra='fill-opacity="0.9"', track=False)
    p.ellipse(x0 + w * 0.75, y0 + h * 0.55, 26, 10, '#FFFFFF', extra='fill-opacity="0.7"', track=False)
    p.poly([(x0, y0 + h), (x0 + w * 0.35, y0 + h * 0.72), (x0 + w * 0.7, y0 + h * 0.85), (x0 + w, y0 + h * 0.7), (x0 + w, y0 + h)],
           '#8CCB7A', track=False)
    p.rect(x0 + w / 2 - 5, y0, 10, h, CREAM, '#D9CDB8', 2)
    p.rect(x0, y0 + h * 0.45 - 5, w, 10, CREAM, '#D9CDB8', 2)
    p.line([(x0 + 14, y0 + 20), (x0 + 40, y0 + 12)], '#FFFFFF', 6, 'stroke-opacity="0.7"')
    p.box(-1.62, -0.18, 1.22, 1.3, 0, 0.12, CREAM, 3)
    # sunlight from the window on the floor and a ceiling light
    p.floor_shape([(-1.45, 0.15), (-0.3, 0.15), (0.25, 1.6), (-0.9, 1.6)], '#FFF3C8', extra='fill-opacity="0.22"')
    cx, cy = proj(0, 4.0, 1.0)
    p.ellipse(cx, cy + 4, 34, 10, '#F7F3FF', '#BDB8DC', 3, track=False)


# ---------------------------------------------------------------- pieces
def rug_round(p):
    p.shadow(-1.0, 0.9, 1.38, 2.62, a=0.12, grow=-0.05)
    for r, c in [(1.0, '#3F6FB0'), (0.96, SKY), (0.78, CREAM), (0.7, BLUE), (0.5, GOLD), (0.34, '#FFE7A3'), (0.16, RED)]:
        ring = circle3(-0.05, 2.0, r * 0.95, r * 0.62, 0.01)
        if r == 1.0:
            ring = [(x, y + 6) for x, y in ring]
        p.poly(ring, c, shade(c, -0.3) if r > 0.9 else None, 3)
    p.line(circle3(-0.05, 2.0, 0.62 * 0.95, 0.62 * 0.62, 0.01) + [circle3(-0.05, 2.0, 0.62 * 0.95, 0.62 * 0.62, 0.01)[0]],
           '#FFFFFF', 3, 'stroke-dasharray="10 10" stroke-opacity="0.8"')


def rug_stripes(p):
    X0, X1, Z0, Z1 = -1.05, 0.95, 1.4, 2.6
    p.shadow(X0, X1, Z0, Z1, a=0.12, grow=-0.05)
    p.poly([(x, y + 6) for x, y in [proj(X0, 0.01, Z0), proj(X1, 0.01, Z0), proj(X1, 0.01, Z1), proj(X0, 0.01, Z1)]],
           '#4E5393')
    cols = [LILAC_D, GOLD, CREAM, GREEN, CREAM, GOLD, LILAC_D]
    n = len(cols)
    for i, c in enumerate(cols):
        za, zb = Z0 + (Z1 - Z0) * i / n, Z0 + (Z1 - Z0) * (i + 1) / n
        p.poly([proj(X0, 0.01, za), proj(X1, 0.01, za), proj(X1, 0.01, zb), proj(X0, 0.01, zb)], c)
    p.poly([proj(X0, 0.01, Z0), proj(X1, 0.01, Z0), proj(X1, 0.01, Z1), proj(X0, 0.01, Z1)], None, '#4E5393', 4)
    for i in range(13):
        z = Z0 + 0.05 + (Z1 - Z0 - 0.1) * i / 12
        for X, dx in ((X0, -0.07), (X1, 0.07)):
            p.line([proj(X, 0.01, z), proj(X + dx, 0.01, z)], CREAM, 3)


def bed_wood(p):
    p.shadow(0.1, 2.0, 0.0, 1.05)
    p.box(1.86, 1.98, 0, 1.12, 0.0, 1.04, WOOD_L, 4)                    # headboard against the side wall
    for X in (0.2, 1.76):
        p.box(X, X + 0.08, 0, 0.14, 0.9, 0.98, WOOD_D, 3)
    p.box(0.15, 1.86, 0.12, 0.36, 0.02, 1.0, WOOD_L, 4)                  # frame
    p.box(0.18, 1.84, 0.36, 0.5, 0.05, 0.97, CREAM, 4)                   # mattress
    p.box(1.42, 1.82, 0.5, 0.64, 0.15, 0.85, '#FFFFFF', 4, outline='#B9B3A8')  # pillow
    p.box(0.16, 1.4, 0.46, 0.6, 0.04, 0.99, SKY, 4, outline=BLUE_D)       # duvet
    ftl, ftr = proj(0.16, 0.6, 0.99), proj(1.4, 0.6, 0.99)
    fbl, fbr = proj(0.16, 0.46, 0.99), proj(1.4, 0.46, 0.99)
    for t in (0.3, 0.6):
        a = (ftl[0] + (ftr[0] - ftl[0]) * t, ftl[1])
        b = (fbl[0] + (fbr[0] - fbl[0]) * t, fbl[1])
        p.line([a, b], BLUE_D, 3, 'stroke-opacity="0.5"')
    p.box(0.15, 0.24, 0, 0.62, 0.0, 1.02, WOOD_L, 4)                      # footboard


def bed_platform(p):
    p.shadow(0.1, 2.0, 0.0, 1.0)
    # tall rounded headboard against the back wall
    x0, y0 = proj(0.5, 1.25, 0)
    x1, y1 = proj(1.75, 0.3, 0)
    p.rect(x0 + 6, y0 + 8, x1 - x0, y1 - y0, '#000000', r=40, extra='fill-opacity="0.15"')
    p.rect(x0, y0, x1 - x0, y1 - y0, GOLD, GOLD_D, 4, r=40)
    for i in range(4):
        xx = x0 + (x1 - x0) * (i + 0.5) / 4
        p.line([(xx, y0 + 18), (xx, y1 - 8)], GOLD_D, 3, 'stroke-opacity="0.6"')
    p.box(0.1, 1.95, 0, 0.26, 0.05, 1.0, GREEN, 4)                        # platform
    p.box(0.18, 1.88, 0.26, 0.44, 0.1, 0.94, CREAM, 4)                    # mattress
    p.box(0.55, 1.7, 0.44, 0.58, 0.12, 0.35, '#FFFFFF', 4, outline='#B9B3A8')  # pillows along the wall
    p.box(0.16, 1.92, 0.4, 0.54, 0.4, 0.97, RED, 4)                       # blanket
    l, r = proj(0.16, 0.54, 0.97), proj(1.92, 0.54, 0.97)
    p.line([(l[0] + 10, l[1] + 18), (r[0] - 10, r[1] + 18)], '#FFFFFF', 5, 'stroke-opacity="0.75" stroke-dasharray="16 12"')


def old_bed(p):
    # the bed the room came with: a plain pine frame with a rail headboard, a thin mattress, a faded blanket
    pine, ol = shade(WOOD_L, 0.4), shade(WOOD_L, -0.3)
    p.shadow(0.2, 1.92, 0.06, 1.0, a=0.2)
    for X in (0.26, 1.8):
        p.box(X, X + 0.07, 0, 0.12, 0.88, 0.95, shade(pine, -0.25), 3, outline=ol, hl=False)
    p.box(0.22, 1.88, 0.1, 0.26, 0.08, 1.0, pine, 4, outline=ol)                        # frame
    p.box(0.25, 1.85, 0.26, 0.38, 0.1, 0.98, '#EFE6D2', 4, outline='#A99C86')           # thin mattress
    p.box(1.5, 1.8, 0.38, 0.46, 0.25, 0.8, '#FFFFFF', 3, outline='#A99C86')             # flat pillow
    cover = shade(SKY, 0.45)
    p.box(0.24, 1.36, 0.34, 0.43, 0.09, 0.99, cover, 4, outline=shade(SKY, -0.3))        # faded blanket
    a = proj(0.62, 0.38, 0.99)
    patch = shade(GOLD, 0.5)
    p.rect(a[0] - 24, a[1] - 10, 48, 20, patch, shade(GOLD, -0.3), 2, r=4)            # a patch
    for X in (1.86, 1.96):                                                              # rail headboard
        p.box(X - 0.04, X + 0.02, 0, 0.86, 0.06, 0.12, pine, 3, outline=ol, hl=False)
        p.box(X - 0.04, X + 0.02, 0, 0.86, 0.94, 1.0, pine, 3, outline=ol, hl=False)
    for Y in (0.58, 0.8):
        p.box(1.88, 1.94, Y, Y + 0.06, 0.1, 0.96, pine, 3, outline=ol, hl=False)
    p.box(0.18, 0.26, 0, 0.48, 0.06, 1.02, pine, 4, outline=ol)                          # low footboard
    b = proj(0.22, 0.3, 1.02)
    p.line([(b[0] - 6, b[1] - 14), (b[0] + 4, b[1] + 12)], ol, 3)                        # a scuff


def desk_wood(p):
    p.shadow(-1.68, -0.12, 0.0, 0.72)
    p.box(-1.6, -1.12, 0, 0.72, 0.04, 0.68, WOOD_L, 4)                  # drawers
    for y0, y1 in ((0.08, 0.3), (0.34, 0.5), (0.54, 0.68)):
        a, b = proj(-1.56, y1, 0.68), proj(-1.16, y0, 0.68)
        p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], shade(WOOD_L, 0.1), WOOD_D, 3, r=4)
        m = proj(-1.36, (y0 + y1) / 2, 0.68)
        p.rect(m[0] - 14, m[1] - 3, 28, 7, GOLD, GOLD_D, 2, r=3)
    p.box(-0.3, -0.2, 0, 0.72, 0.06, 0.66, WOOD, 4)                      # leg panel
    p.box(-1.66, -0.14, 0.72, 0.8, 0.0, 0.72, WOOD_L, 4)                 # top


def desk_metal(p):
    p.shadow(-1.68, -0.12, 0.0, 0.72)
    for X in (-1.6, -0.25):
        for Z in (0.08, 0.6):
            p.box(X, X + 0.06, 0, 0.74, Z, Z + 0.06, BLUE, 3, outline=BLUE_D)
    p.box(-1.58, -0.2, 0.22, 0.26, 0.1, 0.64, SKY_L, 3, outline=BLUE_D)   # low shelf
    for i, c in enumerate([RED, GOLD, GREEN]):
        p.box(-1.5 + i * 0.12, -1.4 + i * 0.12, 0.26, 0.42, 0.2, 0.45, c, 3)
    p.box(-1.66, -0.14, 0.74, 0.8, 0.0, 0.72, CREAM, 4, outline='#A99C86')
    a, b = proj(-1.66, 0.77, 0.72), proj(-0.14, 0.77, 0.72)
    p.line([a, b], BLUE, 4)


def old_desk(p):
    # a plain old table desk on four thin legs, faded, one drawer with its knob gone
    c, ol = shade(WOOD_L, 0.35), shade(WOOD_L, -0.35)
    p.shadow(-1.66, -0.14, 0.02, 0.7, a=0.2)
    for X in (-1.6, -0.26):
        for Z in (0.06, 0.6):
            p.box(X, X + 0.06, 0, 0.74, Z, Z + 0.06, shade(c, -0.22), 3, outline=ol, hl=False)
    f = p.box(-1.58, -0.22, 0.6, 0.74, 0.08, 0.66, c, 4, outline=ol)                     # apron
    a, b = proj(-1.2, 0.72, 0.66), proj(-0.62, 0.62, 0.66)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], shade(c, 0.12), ol, 3, r=4)            # drawer
    m = proj(-0.91, 0.67, 0.66)
    p.ellipse(m[0], m[1], 4, 4, ol)                                                     # where the knob was
    p.box(-1.66, -0.14, 0.74, 0.8, 0.0, 0.72, c, 4, outline=ol)                          # top
    s0, s1 = proj(-1.4, 0.8, 0.5), proj(-1.1, 0.8, 0.4)
    p.line([s0, s1], ol, 3, 'stroke-opacity="0.6"')                                      # an old scratch


def chair_gaming(p):
    X, Z = -0.12, 1.25
    p.shadow(X - 0.3, X + 0.3, Z - 0.3, Z + 0.3)
    c = proj(X, 0.08, Z)
    for ang in range(5):
        t = ang * 2 * math.pi / 5 + 0.3
        e = proj(X + 0.3 * math.cos(t), 0.05, Z + 0.26 * math.sin(t))
        p.line([c, e], '#4E5393', 8)
        p.ellipse(e[0], e[1] + 4, 9, 7, '#4E5393')
    p.box(X - 0.03, X + 0.03, 0.05, 0.44, Z - 0.03, Z + 0.03, '#6B6FA8', 3)
    p.box(X - 0.24, X + 0.24, 0.5, 1.36, Z - 0.3, Z - 0.2, RED, 4, outline='#A8323B')      # backrest
    a, b = proj(X - 0.07, 1.3, Z - 0.2), proj(X + 0.07, 0.62, Z - 0.2)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], '#FFFFFF', '#A8323B', 3, r=6)
    a, b = proj(X - 0.2, 1.32, Z - 0.19), proj(X + 0.2, 1.16, Z - 0.19)
    p.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], '#4E5393', '#30345F', 3, r=10)
    p.box(X - 0.26, X + 0.26, 0.42, 0.55, Z - 0.2, Z + 0.26, RED, 4, outline='#A8323B')     # seat
    for sx in (-1, 1):
        x0 = X + sx * 0.29
        p.box(min(x0, x0 - sx * 0.06), max(x0, x0 - sx * 0.06), 0.55, 0.74, Z - 0.16, Z + 0.18, '#4E5393', 3)


def chair_stool(p):
    X, Z = -0.12, 1.25
    p.shadow(X - 0.25, X + 0.25, Z - 0.25, Z + 0.25)
    for dx, dz in ((-0.17, 0.15), (0.17, 0.15), (0, -0.17)):
        a = proj(X + dx * 0.6, 0.52, Z + dz * 0.6)
        b = proj(X + dx, 0.0, Z + dz)
        p.line([a, b], WOOD_D, 14)
        p.line([a, b], WOOD_L, 8)
    ring = [proj(X + 0.16 * math.cos(t), 0.22, Z + 0.16 * math.sin(t)) for t in [i * math.pi / 12 for i in range(25)]]
    p.line(ring, WOOD, 5)
    p.poly(circle3(X, Z, 0.24, 0.24, 0.48), WOOD, WOOD_D, 4)
    p.poly(circle3(X, Z, 0.24, 0.24, 0.56), GREEN, '#3E8A32', 4)
    p.poly(circle3(X, Z, 0.14, 0.14, 0.56), '#7FD06C')

def screen_game(p, x0, y0, x1, y1):
    p.rect(x0, y0, x1 - x0, y1 - y0, '#2A5E9E', r=4)
    w, h = x1 - x0, y1 - y0
    p.path('M%s %s q%s %s %s 0 t%s 0 v%s h%s z' % (fmt(x0), fmt(y0 + h * 0.75), fmt(w * 0.25), fmt(-h * 0.3), fmt(w * 0.5),
                                                 fmt(w * 0.5), fmt(h * 0.25), fmt(-w)), GREEN)
    cx, cy, r = x0 + w * 0.62, y0 + h * 0.35, h * 0.18
    star = [(cx + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5),
             cy - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
    p.poly(star, GOLD, GOLD_D, 2)
    p.rect(x0 + w * 0.2, y0 + h * 0.55, h * 0.14, h * 0.14, RED, r=2)


def computer_monitor(p):
    p.box(-1.18, -0.92, 0.8, 0.82, 0.32, 0.44, '#4E5393', 3)               # foot
    p.box(-1.07, -1.03, 0.82, 0.98, 0.34, 0.37, '#4E5393', 3)              # neck
    s = p.box(-1.4, -0.7, 0.95, 1.36, 0.3, 0.36, '#4E5393', 4, outline='#30345F')
    a, b = proj(-1.37, 1.33, 0.36), proj(-0.73, 0.98, 0.36)
    screen_game(p, a[0], a[1], b[0], b[1])
    p.box(-1.35, -0.8, 0.8, 0.83, 0.48, 0.62, CREAM, 3, outline='#8A8FB8')  # keyboard
    p.box(-0.7, -0.62, 0.8, 0.84, 0.5, 0.6, CREAM, 3, outline='#8A8FB8')    # mouse
    p.ellipse(s['btr'][0] - 12, s['btr'][1] + 60, 4, 4, GREEN)


def computer_laptop(p):
    p.box(-1.34, -0.82, 0.8, 0.83, 0.32, 0.64, LILAC_D, 4, outline='#4E5393')  # base
    tl, tr = proj(-1.34, 1.16, 0.24), proj(-0.82, 1.16, 0.24)
    bl, br = proj(-1.34, 0.83, 0.32), proj(-0.82, 0.83, 0.32)
    p.poly([tl, tr, br, bl], LILAC_D, '#4E5393', 4)
    screen_game(p, tl[0] + 8, tl[1] + 8, tr[0] - 8, br[1] - 8)
    a, b = proj(-1.08, 0.83, 0.42), proj(-0.68, 0.83, 0.55)
    p.poly([proj(-1.28, 0.831, 0.36), proj(-0.88, 0.831, 0.36), proj(-0.88, 0.831, 0.5), proj(-1.28, 0.831, 0.5)], '#5A5F9E')
    # a mug beside it
    m, u = loc(-0.6, 0.3)
    x, y = m(0, 0.8)
    p.rect(x - 13, y - 34, 26, 34, GOLD, GOLD_D, 3, r=5)
    p.path('M%s %s a9 9 0 1 1 0 18' % (fmt(x + 13), fmt(y - 28)), None, GOLD_D, 4)


def lamp_arch(p):
    base = proj(-1.56, 0.8, 0.32)
    p.ellipse(base[0], base[1], 28, 8, '#000000', extra='fill-opacity="0.2"')
    p.poly(circle3(-1.56, 0.32, 0.1, 0.08, 0.82), GOLD, GOLD_D, 3)
    top = proj(-1.5, 1.3, 0.32)
    end = proj(-1.34, 1.2, 0.34)
    p.path('M%s %s Q%s %s %s %s' % (fmt(base[0]), fmt(base[1] - 4), fmt(top[0] - 40), fmt(top[1] - 30), fmt(end[0]), fmt(end[1])),
           None, GOLD_D, 8, bounds=[(top[0] - 40, top[1] - 30)])
    p.path('M%s %s Q%s %s %s %s' % (fmt(base[0]), fmt(base[1] - 4), fmt(top[0] - 40), fmt(top[1] - 30), fmt(end[0]), fmt(end[1])),
           None, GOLD, 4)
    glow = p.rad([(0, '#FFF6C8', 0.8), (1, '#FFF6C8', 0)])
    p.ellipse(end[0] + 8, end[1] + 60, 70, 50, glow)
    p.path('M%s %s l-24 40 h60 l-14 -40 z' % (fmt(end[0] - 6), fmt(end[1] - 4)), GOLD, GOLD_D, 4,
           bounds=[(end[0] - 34, end[1] + 40), (end[0] + 44, end[1] - 6)])
    p.ellipse(end[0] + 6, end[1] + 38, 28, 6, '#FFF6C8')


def lamp_mushroom(p):
    m, u = loc(-1.5, 0.34)
    bx, by = m(0, 0.8)
    p.ellipse(bx + 3, by + 2, 30, 9, '#000000', extra='fill-opacity="0.2"')
    p.rect(bx - 10, by - 0.3 * u, 20, 0.3 * u, CREAM, '#A99C86', 3, r=6)
    p.ellipse(bx, by, 24, 8, CREAM, '#A99C86', 3)
    glow = p.rad([(0, '#DDF3FF', 0.8), (1, '#DDF3FF', 0)])
    p.ellipse(bx, by - 0.28 * u, 90, 70, glow)
    top = by - 0.46 * u
    p.path('M%s %s a%s %s 0 0 1 %s 0 z' % (fmt(bx - 56), fmt(by - 0.26 * u), 56, fmt(0.2 * u), 112), SKY, BLUE_D, 4,
           bounds=[(bx - 56, top), (bx + 56, by - 0.26 * u)])
    p.ellipse(bx - 18, by - 0.38 * u, 12, 7, '#FFFFFF', extra='fill-opacity="0.6"')
    for dx in (-30, 0, 30):
        p.ellipse(bx + dx, by - 0.31 * u + (6 if dx else 0), 6, 6, GOLD)


def curtains_drape(p):
    a, b = proj(-1.78, 2.86, 0), proj(-0.02, 2.86, 0)
    y0 = a[1]
    y1 = proj(0, 1.05, 0)[1]
    for x0, x1, mirror in ((a[0], a[0] + 80, False), (b[0] - 80, b[0], True)):
        w = x1 - x0
        p.rect(x0 + 8, y0 + 8, w, y1 - y0, '#000000', r=12, extra='fill-opacity="0.14"')
        pinch = (x1 - 18) if not mirror else (x0 + 18)
        yt = y0 + (y1 - y0) * 0.62
        if not mirror:
            d = 'M%s %s H%s Q%s %s %s %s Q%s %s %s %s H%s Z' % (
                fmt(x0), fmt(y0), fmt(x1 + 20), fmt(x1 - 10), fmt(yt - 120), fmt(x1 - 26), fmt(yt),
                fmt(x1 + 6), fmt(yt + 80), fmt(x1 + 12), fmt(y1), fmt(x0))
        else:
            d = 'M%s %s H%s Q%s %s %s %s Q%s %s %s %s H%s Z' % (
                fmt(x1), fmt(y0), fmt(x0 - 20), fmt(x0 + 10), fmt(yt - 120), fmt(x0 + 26), fmt(yt),
                fmt(x0 - 6), fmt(yt + 80), fmt(x0 - 12), fmt(y1), fmt(x1))
        p.path(d, GOLD, GOLD_D, 4, bounds=[(x0 - 22, y0), (x1 + 22, y1)])
        for k in (0.3, 0.6):
            xx = x0 + w * k
            p.line([(xx, y0 + 10), (xx + (8 if not mirror else -8), yt), (xx, y1 - 6)], GOLD_D, 3, 'stroke-opacity="0.55"')
        tx = x1 - 26 if not mirror else x0 + 26
        p.rect(tx - 22, yt - 8, 44, 16, RED, '#A8323B', 3, r=8)
    p.rect(a[0] - 30, y0 - 14, b[0] - a[0] + 60, 14, WOOD, WOOD_D, 3, r=7)
    for x in (a[0] - 30, b[0] + 30):
        p.ellipse(x, y0 - 7, 14, 14, GOLD, GOLD_D, 3)


def curtains_blind(p):
    a, b = proj(-1.6, 2.78, 0), proj(-0.2, 2.78, 0)
    x0, x1, y0 = a[0], b[0], a[1]
    folds = 5
    fh = 30
    p.rect(x0 + 8, y0 + 10, x1 - x0, folds * fh + 20, '#000000', r=8, extra='fill-opacity="0.14"')
    for i in range(folds):
        y = y0 + 16 + i * fh
        p.path('M%s %s H%s V%s Q%s %s %s %s Z' % (fmt(x0), fmt(y), fmt(x1), fmt(y + fh), fmt((x0 + x1) / 2), fmt(y + fh + 16),
                                                fmt(x0), fmt(y + fh)), BLUE if i % 2 else SKY, BLUE_D, 3,
               bounds=[(x0, y), (x1, y + fh + 16)])
    p.rect(x0 - 12, y0, x1 - x0 + 24, 20, BLUE_D, '#1F5B80', 3, r=8)
    for i, x in enumerate((x0 + 26, x1 - 26)):
        p.line([(x, y0 + 16 + folds * fh + 10), (x, y0 + 16 + folds * fh + 70)], CREAM, 3)
        p.ellipse(x, y0 + 16 + folds * fh + 78, 8, 10, GOLD, GOLD_D, 2)


def poster_rocket(p):
    a, b = proj(0.3, 2.5, 0), proj(1.0, 1.45, 0)
    x0, y0, x1, y1 = a[0], a[1], b[0], b[1]
    w, h = x1 - x0, y1 - y0
    p.wall_shadow(x0, y0, w, h, r=6)
    p.rect(x0, y0, w, h, '#2F4F8F', '#1E3566', 4, r=6)
    for sx, sy, r in ((0.2, 0.15, 5), (0.8, 0.25, 4), (0.15, 0.6, 3), (0.85, 0.7, 5), (0.5, 0.1, 3)):
        p.ellipse(x0 + w * sx, y0 + h * sy, r, r, GOLD_D if r < 4 else GOLD)
    cx = x0 + w / 2
    p.ellipse(x0 + w * 0.75, y0 + h * 0.2, 20, 20, '#FFE7A3')
    p.path('M%s %s q-26 36 -26 90 h52 q0 -54 -26 -90 z' % (fmt(cx), fmt(y0 + h * 0.22)), '#FFFFFF', '#B9B3A8', 3,
           bounds=[(cx - 26, y0 + h * 0.22)])
    p.ellipse(cx, y0 + h * 0.22 + 50, 10, 10, SKY, BLUE_D, 3)
    yb = y0 + h * 0.22 + 90
    p.path('M%s %s l-18 26 v-26 z M%s %s l18 26 v-26 z' % (fmt(cx - 26), fmt(yb - 22), fmt(cx + 26), fmt(yb - 22)), RED, '#A8323B', 3)
    p.path('M%s %s q14 40 0 56 q-14 -16 0 -56 z' % (fmt(cx - 10), fmt(yb)), GOLD, GOLD_D, 2, bounds=[(cx - 24, yb), (cx + 4, yb + 56)])
    p.path('M%s %s q14 40 0 56 q-14 -16 0 -56 z' % (fmt(cx + 10), fmt(yb)), '#FFB347', GOLD_D, 2)
    for tx, ty in ((x0, y0), (x1, y0)):
        p.rect(tx - 14, ty - 8, 28, 16, '#FFF3D6', extra='fill-opacity="0.85" transform="rotate(%d %s %s)"' % (
            -30 if tx == x0 else 30, fmt(tx), fmt(ty)))


def poster_pennant(p):
    a = proj(0.3, 2.35, 0)
    b = proj(0.98, 2.35, 0)
    y0 = a[1]
    p.path('M%s %s L%s %s L%s %s Z' % (fmt(a[0] + 8), fmt(y0 + 10), fmt(b[0] + 8), fmt(y0 + 50), fmt(a[0] + 8), fmt(y0 + 100)),
           '#000000', extra='fill-opacity="0.14"', bounds=[(a[0], y0), (b[0] + 8, y0 + 110)])
    p.path('M%s %s L%s %s L%s %s Z' % (fmt(a[0]), fmt(y0), fmt(b[0]), fmt(y0 + 42), fmt(a[0]), fmt(y0 + 90)), RED, '#A8323B', 4)
    p.rect(a[0] - 10, y0 - 6, 22, 102, CREAM, '#D9CDB8', 3, r=6)
    p.path('M%s %s L%s %s' % (fmt(a[0] + 30), fmt(y0 + 45), fmt(b[0] - 60), fmt(y0 + 45)), None, GOLD, 10)
    cx, cy, r = a[0] + 60, y0 + 45, 14
    star = [(cx + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5),
             cy - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
    p.poly(star, '#FFFFFF', GOLD_D, 2)
    # a pinned photo and a vinyl record below
    c = proj(0.45, 1.95, 0)
    p.wall_shadow(c[0], c[1], 70, 84, 6)
    p.rect(c[0], c[1], 70, 84, '#FFFFFF', '#B9B3A8', 3, r=4, extra='transform="rotate(-6 %s %s)"' % (fmt(c[0] + 35), fmt(c[1] + 42)))
    p.rect(c[0] + 8, c[1] + 8, 54, 50, SKY, extra='transform="rotate(-6 %s %s)"' % (fmt(c[0] + 35), fmt(c[1] + 42)))
    p.ellipse(c[0] + 35, c[1] + 4, 6, 6, RED)
    d = proj(0.72, 1.72, 0)
    p.ellipse(d[0] + 6, d[1] + 8, 52, 52, '#000000', extra='fill-opacity="0.14"')
    p.ellipse(d[0], d[1], 52, 52, '#3B3F6E', '#2A2D52', 3)
    p.ellipse(d[0], d[1], 36, 36, None, '#55598E', 2)
    p.ellipse(d[0], d[1], 16, 16, GOLD, GOLD_D, 2)
    p.path('M%s %s a40 40 0 0 1 30 -20' % (fmt(d[0] - 34), fmt(d[1] - 12)), None, '#FFFFFF', 4, 'stroke-opacity="0.35"')


def shelf_wood(p):
    for Y in (1.78, 2.32):
        for X in (1.22, 1.75):
            a = proj(X, Y, 0)
            p.path('M%s %s v26 h-14 z' % (fmt(a[0] + 7), fmt(a[1])), WOOD_D, WOOD_D, 3)
    # lower shelf: books and a plant
    xs = 1.2
    for w, h, c in ((0.07, 0.26, RED), (0.06, 0.3, BLUE), (0.08, 0.24, GREEN), (0.06, 0.28, GOLD)):
        p.box(xs, xs + w, 1.84, 1.84 + h, 0.04, 0.2, c, 3)
        xs += w + 0.01
    x, y = proj(1.72, 1.84, 0.12)
    p.path('M%s %s h36 l-5 34 h-26 z' % (fmt(x - 18), fmt(y - 34)), '#E58A5A', '#A8553A', 3, bounds=[(x - 18, y - 34), (x + 18, y)])
    for dx, dy in ((-16, -62), (0, -74), (16, -60)):
        p.path('M%s %s q%s %s %s %s' % (fmt(x), fmt(y - 34), fmt(dx * 0.2), fmt(dy * 0.6), fmt(dx), fmt(dy - (-34) - 34)), None,
               '#3E8A32', 3)
        p.ellipse(x + dx, y + dy, 10, 14, GREEN, '#3E8A32', 3)
    p.box(1.16, 1.86, 1.78, 1.84, 0, 0.24, WOOD_L, 4)
    # upper shelf: a gold trophy and a ball
    x, y = proj(1.35, 2.38, 0.12)
    p.rect(x - 26, y - 16, 52, 16, WOOD_D, '#4A301C', 3, r=3)
    p.rect(x - 6, y - 42, 12, 28, GOLD_D, '#8A6418', 2)
    p.path('M%s %s h56 q0 46 -28 46 q-28 0 -28 -46 z' % (fmt(x - 28), fmt(y - 92)), GOLD, GOLD_D, 4,
           bounds=[(x - 28, y - 92), (x + 28, y - 46)])
    p.path('M%s %s q-22 0 -18 18 q4 14 18 12' % (fmt(x - 26), fmt(y - 86)), None, GOLD_D, 5)
    p.path('M%s %s q22 0 18 18 q-4 14 -18 12' % (fmt(x + 26), fmt(y - 86)), None, GOLD_D, 5)
    p.line([(x - 14, y - 84), (x - 10, y - 60)], '#FFFFFF', 5, 'stroke-opacity="0.6"')
    x, y = proj(1.68, 2.38, 0.12)
    p.ellipse(x, y - 30, 30, 30, '#FFFFFF', '#8A8FB8', 3)
    p.path('M%s %s l14 10 l-6 16 h-16 l-6 -16 z' % (fmt(x - 0), fmt(y - 42)), '#4E5393')
    p.box(1.16, 1.86, 2.32, 2.38, 0, 0.24, WOOD_L, 4)


def shelf_hex(p):
    def hexagon(cx, cy, r):
        return [(cx + r * math.cos(math.pi / 6 + i * math.pi / 3), cy + r * math.sin(math.pi / 6 + i * math.pi / 3)) for i in range(6)]
    c1, c2, c3 = proj(1.34, 2.25, 0), proj(1.68, 2.46, 0), proj(1.68, 2.04, 0)
    for (cx, cy), inner in ((c1, 'book'), (c2, 'plant'), (c3, 'cube')):
        r = 60
        p.poly([(x + 7, y + 10) for x, y in hexagon(cx, cy, r)], '#000000', extra='fill-opacity="0.15"')
        p.poly(hexagon(cx, cy, r), WOOD_L, WOOD_D, 4)
        p.poly(hexagon(cx, cy, r - 14), '#7F5633', WOOD_D, 3)
        p.poly(hexagon(cx, cy + 4, r - 18), '#8C6440')
        by = cy + (r - 14) * 0.86
        if inner == 'book':
            for i, c in enumerate((BLUE, GOLD, RED)):
                p.rect(cx - 32 + i * 17, by - 50 + i * 4, 14, 50 - i * 4, c, shade(c, -0.35), 3, r=3)
            p.rect(cx + 20, by - 44, 13, 44, GREEN, '#3E8A32', 3, r=3, extra='transform="rotate(-14 %s %s)"' % (fmt(cx + 26), fmt(by)))
        elif inner == 'plant':
            p.path('M%s %s h30 l-4 28 h-22 z' % (fmt(cx - 15), fmt(by - 28)), CREAM, '#A99C86', 3)
            for dx, dy in ((-18, -50), (0, -62), (18, -48)):
                p.ellipse(cx + dx, by + dy, 9, 14, GREEN, '#3E8A32', 3)
        else:
            p.rect(cx - 18, by - 36, 36, 36, RED, '#A8323B', 3, r=5)
            p.rect(cx - 18, by - 36, 18, 18, GOLD)
            p.rect(cx, by - 18, 18, 18, SKY)
            p.rect(cx - 18, by - 36, 36, 36, None, '#A8323B', 3, r=5)


def beanbag_round(p):
    m, u = loc(0.95, 2.3)
    p.shadow(0.57, 1.33, 2.08, 2.52)
    bx, by = m(0, 0)
    w, h = 0.4 * u, 0.52 * u
    d = ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % (
        fmt(bx - w), fmt(by - 0.12 * u),
        fmt(bx - w * 1.05), fmt(by - h * 0.8), fmt(bx - w * 0.35), fmt(by - h * 1.05), fmt(bx + w * 0.1), fmt(by - h),
        fmt(bx + w * 0.75), fmt(by - h * 0.95), fmt(bx + w * 1.08), fmt(by - h * 0.5), fmt(bx + w), fmt(by - 0.1 * u),
        fmt(bx + w * 0.8), fmt(by + 0.02 * u), fmt(bx - w * 0.8), fmt(by + 0.02 * u), fmt(bx - w), fmt(by - 0.12 * u)))
    g = p.lin([(0, '#86D474'), (1, '#4FA83E')], 0, 0, 1, 1)
    p.path(d, g, '#3E8A32', 5, bounds=[(bx - w * 1.08, by - h * 1.05), (bx + w * 1.08, by + 0.03 * u)])
    p.path('M%s %s q%s %s %s 0' % (fmt(bx - w * 0.55), fmt(by - h * 0.55), fmt(w * 0.5), fmt(h * 0.22), fmt(w)), None, '#3E8A32', 4,
           'stroke-opacity="0.7"')
    p.path('M%s %s q%s %s %s %s' % (fmt(bx - w * 0.7), fmt(by - h * 0.7), fmt(w * 0.1), fmt(-h * 0.2), fmt(w * 0.45), fmt(-h * 0.25)),
           None, '#FFFFFF', 7, 'stroke-opacity="0.45"')


def beanbag_pouf(p):
    p.shadow(0.65, 1.25, 2.06, 2.54)
    m, u = loc(0.95, 2.3)
    bx, by = m(0, 0)
    rx, ry, hh = 0.3 * u, 0.09 * u, 0.38 * u
    cyt, cyb = by - hh, by - ry * 0.2
    p.path('M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s Z' % (fmt(bx - rx), fmt(cyt), fmt(bx - rx), fmt(cyb), fmt(rx), fmt(ry), fmt(bx + rx),
                                                      fmt(cyb), fmt(bx + rx), fmt(cyt)), BLUE, BLUE_D, 5,
           bounds=[(bx - rx, cyt), (bx + rx, cyb + ry)])
    for k in range(1, 8):
        t = k / 8
        x = bx - rx + 2 * rx * t
        dy = ry * math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2))
        p.line([(x, cyt + dy + 4), (x, cyb + dy - 4)], BLUE_D, 4, 'stroke-opacity="0.5" stroke-dasharray="8 6"')
    p.ellipse(bx, cyt, rx, ry, SKY, BLUE_D, 5)
    p.ellipse(bx, cyt, 14, 6, BLUE_D, extra='fill-opacity="0.6"')
    p.line([(bx - rx * 0.7, cyt - ry * 0.2), (bx - rx * 0.3, cyt - ry * 0.7)], '#FFFFFF', 6, 'stroke-opacity="0.5"')

def guitar(p, body, body_d, pick, hole):
    m, u = loc(-1.45, 1.45)
    p.shadow(-1.67, -1.23, 1.3, 1.6)
    bx, by = m(0, 0)
    # stand
    p.line([m(-0.16, 0.0), m(0, 0.28), m(0.16, 0.0)], '#4E5393', 6)
    p.line([m(0, 0.28), m(0.02, 0.86)], '#4E5393', 6)
    # neck and head
    p.line([m(0.0, 0.5), m(0.04, 1.02)], WOOD_D, 16)
    p.line([m(0.0, 0.5), m(0.04, 1.02)], WOOD_L, 10)
    hx, hy = m(0.045, 1.05)
    p.rect(hx - 11, hy - 30, 22, 40, body_d, shade(body_d, -0.3), 3, r=6)
    for i in range(3):
        p.ellipse(hx - 14, hy - 22 + i * 11, 4, 4, CREAM)
        p.ellipse(hx + 14, hy - 22 + i * 11, 4, 4, CREAM)
    # body
    cx, cy = m(-0.01, 0.3)
    s = u / 190
    if hole:
        d = ('M%s %s c-44 0 -58 30 -48 54 c8 18 -6 30 -8 48 c-4 40 30 62 56 62 c26 0 60 -22 56 -62 c-2 -18 -16 -30 -8 -48 '
             'c10 -24 -4 -54 -48 -54 z' % (fmt(cx), fmt(cy - 82 * s)))
    else:
        d = ('M%s %s c-30 -6 -60 6 -56 40 c2 20 -10 30 -12 50 c-4 40 36 58 64 54 c34 -4 58 -30 48 -66 c-6 -20 0 -34 14 -50 '
             'c6 -8 -2 -16 -12 -12 c-16 6 -26 4 -46 -16 z' % (fmt(cx), fmt(cy - 80 * s)))
    p.raw('<g transform="translate(%s %s) scale(%s) translate(%s %s)">' % (fmt(cx), fmt(cy), fmt(s), fmt(-cx), fmt(-cy)))
    p.path(d, body, body_d, 5)
    if hole:
        p.ellipse(cx, cy - 24, 17, 17, '#4A301C')
        p.rect(cx - 22, cy + 30, 44, 10, body_d, r=4)
    else:
        p.path('M%s %s c10 8 22 28 18 52 l-30 8 c-6 -20 -2 -40 12 -60 z' % (fmt(cx + 2), fmt(cy - 40)), pick, shade(pick, -0.3), 3)
        for i in range(2):
            p.rect(cx - 16, cy - 20 + i * 22, 32, 8, '#C9CCE6', '#8A8FB8', 2, r=3)
        p.ellipse(cx + 26, cy + 36, 6, 6, CREAM)
        p.ellipse(cx + 40, cy + 24, 6, 6, CREAM)
    p.path('M%s %s q-26 6 -34 34' % (fmt(cx - 14), fmt(cy - 70)), None, '#FFFFFF', 6, 'stroke-opacity="0.4"')
    p.raw('</g>')
    p.grow(cx - 70 * s, cy - 90 * s); p.grow(cx + 70 * s, cy + 90 * s)
    for i in (-4, 4):
        p.line([(cx + i * s, cy - 40 * s), m(0.04 + i / 400, 1.02)], '#F4F0E6', 1.5)


def guitar_electric(p):
    guitar(p, RED, '#A8323B', CREAM, False)


def guitar_acoustic(p):
    guitar(p, '#E0A464', WOOD, None, True)


def hang(p, Yb):
    top = proj(0, 4.0, 1.0)
    bot = proj(0, Yb, 1.0)
    p.line([top, bot], '#5A3A22', 3)
    return bot


def lamp_planet(p):
    c = hang(p, 3.2)
    u = PXM * D / (D - 1.0)
    R = 0.2 * u
    glow = p.rad([(0, '#FFF6D6', 0.6), (1, '#FFF6D6', 0)])
    p.ellipse(c[0], c[1] + R, R * 3, R * 2.4, glow)
    p.path('M%s %s a%s %s 0 0 1 %s 0' % (fmt(c[0] - R * 1.75), fmt(c[1] + R), fmt(R * 1.75), fmt(R * 0.45), fmt(R * 3.5)), None, '#4E5393', 12,
           bounds=[(c[0] - R * 1.8, c[1] + R * 0.5)])
    p.path('M%s %s a%s %s 0 0 1 %s 0' % (fmt(c[0] - R * 1.75), fmt(c[1] + R), fmt(R * 1.75), fmt(R * 0.45), fmt(R * 3.5)), None, SKY, 6)
    g = p.lin([(0, '#FFE7A3'), (1, '#F0A830')], 0, 0, 1, 1)
    p.ellipse(c[0], c[1] + R, R, R, g, GOLD_D, 4)
    p.path('M%s %s q%s %s %s %s' % (fmt(c[0] - R * 0.9), fmt(c[1] + R * 0.8), fmt(R), fmt(R * 0.2), fmt(R * 1.8), fmt(-R * 0.1)), None,
           GOLD_D, 4, 'stroke-opacity="0.5"')
    p.ellipse(c[0] - R * 0.4, c[1] + R * 0.6, R * 0.22, R * 0.14, '#FFFFFF', extra='fill-opacity="0.6"')
    p.path('M%s %s a%s %s 0 0 0 %s 0' % (fmt(c[0] - R * 1.75), fmt(c[1] + R), fmt(R * 1.75), fmt(R * 0.45), fmt(R * 3.5)), None, '#4E5393', 12,
           bounds=[(c[0] - R * 1.8, c[1] + R * 1.5), (c[0] + R * 1.8, c[1] + R * 1.5)])
    p.path('M%s %s a%s %s 0 0 0 %s 0' % (fmt(c[0] - R * 1.75), fmt(c[1] + R), fmt(R * 1.75), fmt(R * 0.45), fmt(R * 3.5)), None, SKY, 6)
    p.grow(c[0], c[1] + 2 * R + 6)


def lamp_bulbs(p):
    top = proj(0, 4.0, 1.0)
    u = PXM * D / (D - 1.0)
    p.ellipse(top[0], top[1] + 4, 44, 12, CREAM, '#A99C86', 3)
    for dx, Yb, c in ((-0.22, 3.1, GOLD), (0.0, 2.9, RED), (0.22, 3.2, BLUE)):
        b = proj(dx, Yb, 1.0)
        p.line([(top[0] + dx * u * 0.3, top[1] + 6), b], '#5A3A22', 3)
        p.rect(b[0] - 9, b[1], 18, 18, c, shade(c, -0.35), 3, r=3)
        glow = p.rad([(0, '#FFF6D6', 0.7), (1, '#FFF6D6', 0)])
        p.ellipse(b[0], b[1] + 40, 60, 60, glow)
        p.ellipse(b[0], b[1] + 40, 22, 24, '#FFF6D6', '#D9C27A', 3)
        p.line([(b[0] - 6, b[1] + 30), (b[0], b[1] + 44), (b[0] + 6, b[1] + 30)], GOLD_D, 2)
        p.ellipse(b[0] - 8, b[1] + 32, 5, 7, '#FFFFFF', extra='fill-opacity="0.8"')


SPOTS = [
    dict(key='Rug', minLevel=103, canBuild=True, children=['Bed', 'Desk', 'Beanbag'], order=10,
         variants=[(rug_round, False), (rug_stripes, False)]),
    dict(key='Bed', minLevel=106, canBuild=False, children=['Poster', 'Shelf'], order=40,
         variants=[(bed_wood, False), (bed_platform, False), (old_bed, True)]),
    dict(key='Desk', minLevel=108, canBuild=False, children=['Chair', 'Computer'], order=30,
         variants=[(desk_wood, False), (desk_metal, False), (old_desk, True)]),
    dict(key='Curtains', minLevel=111, canBuild=True, children=['CeilingLamp'], order=22,
         variants=[(curtains_drape, False), (curtains_blind, False)]),
    dict(key='Chair', minLevel=114, canBuild=False, children=[], order=50,
         variants=[(chair_gaming, False), (chair_stool, False)]),
    dict(key='Computer', minLevel=117, canBuild=False, children=['DeskLamp'], order=34,
         variants=[(computer_monitor, False), (computer_laptop, False)]),
    dict(key='Poster', minLevel=119, canBuild=False, children=[], order=24,
         variants=[(poster_rocket, False), (poster_pennant, False)]),
    dict(key='DeskLamp', minLevel=122, canBuild=False, children=[], order=36,
         variants=[(lamp_arch, False), (lamp_mushroom, False)]),
    dict(key='Shelf', minLevel=125, canBuild=False, children=['Guitar'], order=26,
         variants=[(shelf_wood, False), (shelf_hex, False)]),
    dict(key='Beanbag', minLevel=128, canBuild=False, children=[], order=60,
         variants=[(beanbag_round, False), (beanbag_pouf, False)]),
    dict(key='CeilingLamp', minLevel=131, canBuild=False, children=[], order=70,
         variants=[(lamp_planet, False), (lamp_bulbs, False)]),
    dict(key='Guitar', minLevel=134, canBuild=False, children=[], order=62,
         variants=[(guitar_electric, False), (guitar_acoustic, False)]),
]

def make(root):
    write_room(root, ROOM, 4, 401, SPOTS, backdrop, (0, 520, 1080))
