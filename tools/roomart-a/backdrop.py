"""The empty room picture shared by the three rooms: walls, floor, window and light, no furniture."""
from roomkit import P, Pic, K, HALF_W, WALL_H, EYE, VPX, VPY, scale, light, dark, mix

EDGE_D = 1.56  # depth at which a side wall leaves the canvas


def side(x, y0, y1, d0=0.0, d1=EDGE_D):
    return [P(x, y0, d0), P(x, y1, d0), P(x, y1, d1), P(x, y0, d1)]


def backdrop(name, wall, ceiling, floor, skirting, window, sky=('#8FB8DE', '#DDE9F2'),
             paper='stripes', paper_c=None, frame='#FAF1E3', planks=0.3, plank_c=None, arch=False):
    b = Pic(name)
    L, R = -HALF_W, HALF_W
    wall_side_l = dark(wall, 0.1)
    wall_side_r = dark(wall, 0.16)
    # ceiling and floor run past the canvas; the side walls are cut by its edges
    b.poly([(-300, -200), (1380, -200), P(R, WALL_H, EDGE_D + 1), P(R, WALL_H, 0), P(L, WALL_H, 0),
            P(L, WALL_H, EDGE_D + 1)], ceiling, grow=False)
    g = b.gradient('linear', [(0, light(wall, 0.12), 1), (1, dark(wall, 0.04), 1)], x1='0%', y1='0%', x2='0%', y2='100%')
    b.poly([P(L, 0, 0), P(L, WALL_H, 0), P(R, WALL_H, 0), P(R, 0, 0)], g, grow=False)
    b.poly(side(L, 0, WALL_H, 0, EDGE_D + 1), wall_side_l, grow=False)
    b.poly(side(R, 0, WALL_H, 0, EDGE_D + 1), wall_side_r, grow=False)
    pc = paper_c or dark(wall, 0.06)
    if paper == 'stripes':
        n = 12
        for i in range(n):
            x0 = L + (R - L) * i / n
            if i % 2 == 0:
                b.poly([P(x0, 0, 0), P(x0, WALL_H, 0), P(x0 + (R - L) / n * 0.45, WALL_H, 0),
                        P(x0 + (R - L) / n * 0.45, 0, 0)], pc, op=0.5, grow=False)
        for i in range(4):
            d0 = i * 0.4
            for x, sc in ((L, wall_side_l), (R, wall_side_r)):
                b.poly([P(x, 0, d0), P(x, WALL_H, d0), P(x, WALL_H, d0 + 0.14), P(x, 0, d0 + 0.14)],
                       dark(sc, 0.05), op=0.5, grow=False)
    elif paper == 'dots':
        for row in range(13):
            y = 0.35 + row * 0.3
            for col in range(13):
                x = L + 0.14 + col * 0.28 + (0.14 if row % 2 else 0)
                if x < R - 0.05:
                    X, Y = P(x, y, 0)
                    b.ellipse(X, Y, 6, 6, pc, op=0.6)
    elif paper == 'panels':
        # wood wainscot up to 1.0 m with framed panels, a rail on top
        b.poly([P(L, 0, 0), P(L, 1.0, 0), P(R, 1.0, 0), P(R, 0, 0)], pc, grow=False)
        for x, sc in ((L, dark(pc, 0.1)), (R, dark(pc, 0.16))):
            b.poly(side(x, 0, 1.0, 0, EDGE_D + 1), sc, grow=False)
        n = 6
        for i in range(n):
            x0 = L + 0.08 + i * (R - L - 0.08) / n
            x1 = x0 + (R - L - 0.08) / n - 0.08
            b.face(x0, x1, 0.22, 0.86, 0.0, light(pc, 0.08), dark(pc, 0.25), 3, rx=0.03)
        b.poly([P(L, 0.98, 0), P(L, 1.06, 0), P(R, 1.06, 0), P(R, 0.98, 0)], dark(pc, 0.2), grow=False)
        for x in (L, R):
            b.poly(side(x, 0.98, 1.06, 0, EDGE_D + 1), dark(pc, 0.28), grow=False)
    # cornice
    b.poly([P(L, WALL_H - 0.1, 0), P(L, WALL_H, 0), P(R, WALL_H, 0), P(R, WALL_H - 0.1, 0)], light(wall, 0.45), grow=False)
    for x in (L, R):
        b.poly(side(x, WALL_H - 0.1, WALL_H, 0, EDGE_D + 1), light(wall, 0.3), grow=False)
    # floor with boards running toward the vanishing point
    b.poly([P(L, 0, 0), P(R, 0, 0), P(R, 0, EDGE_D + 0.3), (1300, 2000), (-220, 2000), P(L, 0, EDGE_D + 0.3)],
           floor, grow=False)
    fg = b.gradient('linear', [(0, '#000000', 0.12), (0.35, '#000000', 0), (1, '#000000', 0.05)],
                    x1='0%', y1='0%', x2='0%', y2='100%')
    b.poly([P(L, 0, 0), P(R, 0, 0), (1300, 1925), (-220, 1925)], fg, grow=False)
    pcol = plank_c or dark(floor, 0.18)
    if planks:
        x = -4.2
        while x <= 4.2:
            b.line(P(x, 0, 0), P(x, 0, 4.3), pcol, 3, op=0.55)
            x += planks
        i = 0
        x = -4.2
        while x <= 4.2:
            for j, d in enumerate((0.5, 1.4, 2.3, 3.2)):
                dd = d + (0.45 if (i % 2) else 0)
                b.line(P(x, 0, dd), P(x + planks, 0, dd), pcol, 2.5, op=0.4)
            x += planks
            i += 1
    # skirting boards
    b.poly([P(L, 0, 0), P(L, 0.12, 0), P(R, 0.12, 0), P(R, 0, 0)], skirting, dark(skirting, 0.25), 2, grow=False)
    for x in (L, R):
        b.poly(side(x, 0, 0.12, 0, EDGE_D + 1), dark(skirting, 0.12), grow=False)
    # the window: sky, a cloud, frame and sill
    wx0, wx1, wy0, wy1 = window
    sg = b.gradient('linear', [(0, sky[0], 1), (1, sky[1], 1)], x1='0%', y1='0%', x2='0%', y2='100%')
    a, c = P(wx0, wy1, 0), P(wx1, wy0, 0)
    fw = 0.07 * K
    r = (c[0] - a[0]) / 2 if arch else 0
    if arch:
        d_ = 'M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (a[0], c[1], a[0], a[1] + r, r, r, c[0], a[1] + r, c[0], c[1])
        b.path('M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z' % (a[0] - fw, c[1] + fw, a[0] - fw, a[1] + r, r + fw, r + fw,
                                                           c[0] + fw, a[1] + r, c[0] + fw, c[1] + fw),
               frame, dark(frame, 0.3), 4)
        b.path(d_, sg, dark(frame, 0.35), 4)
    else:
        b.rect(a[0] - fw, a[1] - fw, c[0] - a[0] + 2 * fw, c[1] - a[1] + 2 * fw, frame, dark(frame, 0.3), 4, rx=8)
        b.rect(a[0], a[1], c[0] - a[0], c[1] - a[1], sg, dark(frame, 0.35), 4, rx=4)
    cx, cy = a[0] + (c[0] - a[0]) * 0.3, a[1] + (c[1] - a[1]) * (0.45 if arch else 0.3)
    for dx, dy, rr in ((0, 0, 26), (30, -12, 32), (64, 0, 24), (32, 8, 26)):
        b.ellipse(cx + dx, cy + dy, rr, rr * 0.8, '#FFFFFF', op=0.85)
    ww = c[0] - a[0]
    b.path('M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z' % (a[0] + 2, c[1] - 18, a[0] + ww * 0.3, c[1] - 62,
                                                         a[0] + ww * 0.6, c[1] - 34, a[0] + ww * 0.8, c[1] - 16,
                                                         c[0] - 2, c[1] - 40, c[0] - 2, c[1] - 2) + ' L%s %s Z' % (a[0] + 2, c[1] - 2),
           '#7FC76A', op=0.7)
    b.rect(a[0] + (c[0] - a[0]) / 2 - 5, a[1] + r * 0.6, 10, c[1] - a[1] - r * 0.6, frame, dark(frame, 0.3), 2)
    b.rect(a[0], a[1] + (c[1] - a[1]) * 0.5 - 5, c[0] - a[0], 10, frame, dark(frame, 0.3), 2)
    b.poly([(a[0] + 12, a[1] + 10 + r * 0.6), (a[0] + 40, a[1] + 10 + r * 0.6), (a[0] + 12, a[1] + 70 + r * 0.6)], '#FFFFFF', op=0.35)
    sill = P(wx0 - 0.12, wy0, 0.12), P(wx1 + 0.12, wy0 - 0.06, 0.12)
    b.poly([P(wx0 - 0.12, wy0, 0), P(wx1 + 0.12, wy0, 0), P(wx1 + 0.12, wy0, 0.12), P(wx0 - 0.12, wy0, 0.12)],
           light(frame, 0.3), dark(frame, 0.3), 3)
    b.rect(sill[0][0], sill[0][1], sill[1][0] - sill[0][0], sill[1][1] - sill[0][1], frame, dark(frame, 0.3), 3, rx=3)
    # light from the window falls down to the right onto the floor, and a warm glow on the wall
    lx0, lx1 = wx0 + 0.5, wx1 + 0.9
    b.poly([P(lx0, 0, 0.6), P(lx1, 0, 0.6), P(lx1 + 0.9, 0, 2.6), P(lx0 + 0.9, 0, 2.6)], '#FFF6D8', op=0.16, grow=False)
    glow = b.gradient('radial', [(0, '#FFF3D6', 0.45), (1, '#FFF3D6', 0)], cx='50%', cy='50%', r='50%')
    gx, gy = P((wx0 + wx1) / 2, (wy0 + wy1) / 2, 0)
    b.ellipse(gx, gy, 520, 420, glow)
    vig = b.gradient('radial', [(0, '#000000', 0), (0.7, '#000000', 0), (1, '#6F4A2C', 0.14)], cx='50%', cy='55%', r='62%')
    b.rect(0, 0, 1080, 1920, vig)
    return b
