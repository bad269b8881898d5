"""Drawing kit for the art of Leo's and Linda's rooms.

One projection for every room: a cut-away room seen from the front, the vanishing point at the centre of
the back wall, 40 % up the 1080 x 1920 canvas; the floor meets the back wall at canvas y 1400 and the back
wall spans x 140..940. Pieces are modelled in metres (X right of the centre line, Y up from the floor, Z out
from the back wall) and projected, so that their feet meet the floor and pieces of a room agree in size.
Each piece is drawn straight in room canvas coordinates; its picture's view box is its own bounding box
there, which gives the piece's place (x, y at the box centre, origin at the canvas centre, y up).
Only what SDL_image's SVG loader draws: paths, polygons, rects, ellipses, linear and radial gradients,
opacity; no filters, clip paths, patterns or text.
"""
import json
import math
import os
import re

W, H = 1080, 1920
VPX, VPY = 540.0, 1150.0   # the vanishing point: centre of the back wall, 40 % up the canvas
PXM = 222.0                # pixels per metre on the back wall
XS = 0.9                   # pieces are modelled in a room 4 m wide; the back wall spans x 140..940
D = 6.0                    # eye to back wall, metres
EYE_H = 250.0 / PXM        # eye height: the floor meets the back wall at canvas y 1400


def proj(X, Y, Z):
    s = D / (D - Z)
    return (VPX + X * XS * PXM * s, VPY + (EYE_H - Y) * PXM * s)


def hexrgb(c):
    c = c.lstrip('#')
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def rgbhex(r):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(v)))) for v in r)


def shade(c, f):
    """f < 0 darkens toward black, f > 0 lightens toward white."""
    r = hexrgb(c)
    if f < 0:
        return rgbhex([v * (1 + f) for v in r])
    return rgbhex([v + (255 - v) * f for v in r])


def fmt(v):
    return ('%.1f' % v).rstrip('0').rstrip('.')


def pts(points):
    return ' '.join(fmt(x) + ',' + fmt(y) for x, y in points)


class Pic:
    def __init__(self, name):
        self.name = name
        self.defs = []
        self.body = []
        self.minx = self.miny = 1e9
        self.maxx = self.maxy = -1e9
        self.nid = 0

    def grow(self, x, y, pad=0):
        self.minx = min(self.minx, x - pad); self.maxx = max(self.maxx, x + pad)
        self.miny = min(self.miny, y - pad); self.maxy = max(self.maxy, y + pad)

    def gid(self):
        self.nid += 1
        return 'g%d' % self.nid

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self.gid()
        s = ''.join('<stop offset="%g%%" stop-color="%s"%s/>' % (o * 100, c, '' if a == 1 else ' stop-opacity="%g"' % a)
                    for o, c, a in [(t[0], t[1], t[2] if len(t) > 2 else 1) for t in stops])
        self.defs.append('<linearGradient id="%s" x1="%g%%" y1="%g%%" x2="%g%%" y2="%g%%">%s</linearGradient>'
                         % (i, x1 * 100, y1 * 100, x2 * 100, y2 * 100, s))
        return 'url(#%s)' % i

    def rad(self, stops):
        i = self.gid()
        s = ''.join('<stop offset="%g%%" stop-color="%s" stop-opacity="%g"/>' % (o * 100, c, a) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="50%%" cy="50%%" r="50%%">%s</radialGradient>' % (i, s))
        return 'url(#%s)' % i

    def raw(self, s):
        self.body.append(s)

    def _paint(self, fill, stroke, sw, extra):
        a = ' fill="%s"' % fill if fill else ' fill="none"'
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(sw))
        return a + (' ' + extra if extra else '')

    def poly(self, points, fill, stroke=None, sw=4, extra='', track=True):
        if track:
            for x, y in points:
                self.grow(x, y, sw)
        self.body.append('<polygon points="%s"%s/>' % (pts(points), self._paint(fill, stroke, sw, extra)))

    def line(self, points, stroke, sw=4, extra=''):
        for x, y in points:
            self.grow(x, y, sw)
        self.body.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"%s/>'
                         % (pts(points), stroke, fmt(sw), ' ' + extra if extra else ''))

    def path(self, d, fill, stroke=None, sw=4, extra='', bounds=None):
        if bounds:
            for x, y in bounds:
                self.grow(x, y, sw)
        self.body.append('<path d="%s"%s/>' % (d, self._paint(fill, stroke, sw, extra)))

    def rect(self, x, y, w, h, fill, stroke=None, sw=4, r=0, extra=''):
        self.grow(x, y, sw); self.grow(x + w, y + h, sw)
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), ' rx="%s"' % fmt(r) if r else '', self._paint(fill, stroke, sw, extra)))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=4, extra='', track=True):
        if track:
            self.grow(cx - rx, cy - ry, sw); self.grow(cx + rx, cy + ry, sw)
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._paint(fill, stroke, sw, extra)))

    # ----- 3D helpers
    def shadow(self, X0, X1, Z0, Z1, a=0.24, grow=0.12):
        """Soft contact shadow on the floor under a footprint."""
        cx, cz = (X0 + X1) / 2, (Z0 + Z1) / 2
        rx, rz = (X1 - X0) / 2 + grow, (Z1 - Z0) / 2 + grow
        ring = [proj(cx + rx * math.cos(t), 0, cz + rz * math.sin(t)) for t in [i * math.pi / 24 for i in range(48)]]
        xs = [p[0] for p in ring]; ys = [p[1] for p in ring]
        ecx, ecy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2 + 3
        erx, ery = (max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2
        g = self.rad([(0, '#000000', a), (0.6, '#000000', a * 0.7), (1, '#000000', 0)])
        self.ellipse(ecx, ecy, erx, ery, g, track=False)
        self.grow(ecx - erx, ecy + ery)
        self.grow(ecx + erx, ecy + ery)

    def wall_shadow(self, x, y, w, h, off=10, a=0.18, r=0):
        """Shadow of a wall piece on the wall: down and to the right (light from the upper left)."""
        self.rect(x + off * 0.6, y + off, w, h, '#000000', r=r, extra='fill-opacity="%g"' % a)

    def box(self, X0, X1, Y0, Y1, Z0, Z1, color, sw=4, top=None, front=None, side=None, outline=None, hl=True):
        """A lit box: top (when below the eye), the side facing the centre, the front."""
        ol = outline or shade(color, -0.38)
        c = lambda X, Y, Z: proj(X, Y, Z)
        ftl, ftr, fbr, fbl = c(X0, Y1, Z1), c(X1, Y1, Z1), c(X1, Y0, Z1), c(X0, Y0, Z1)
        btl, btr, bbr, bbl = c(X0, Y1, Z0), c(X1, Y1, Z0), c(X1, Y0, Z0), c(X0, Y0, Z0)
        if Y1 < EYE_H:
            self.poly([btl, btr, ftr, ftl], top or shade(color, 0.22), ol, sw)
        elif Y0 > EYE_H:
            self.poly([bbl, bbr, fbr, fbl], shade(color, -0.3), ol, sw)
        if X1 < 0:
            self.poly([ftr, btr, bbr, fbr], side or shade(color, -0.2), ol, sw)
        elif X0 > 0:
            self.poly([btl, ftl, fbl, bbl], side or shade(color, -0.06), ol, sw)
        self.poly([ftl, ftr, fbr, fbl], front or color, ol, sw)
        if hl and Y1 < EYE_H:
            self.line([(ftl[0] + sw * 2, ftl[1] + sw * 1.2), (ftr[0] - sw * 2, ftr[1] + sw * 1.2)], '#FFFFFF', sw * 0.9,
                      'stroke-opacity="0.45"')
        return dict(ftl=ftl, ftr=ftr, fbr=fbr, fbl=fbl, btl=btl, btr=btr, bbr=bbr, bbl=bbl)

    def floor_shape(self, pts3, fill, stroke=None, sw=4, extra=''):
        self.poly([proj(X, 0.004, Z) for X, Z in pts3], fill, stroke, sw, extra)

    def svg(self, pad=6, prefix=None, title=None):
        x0, y0 = math.floor(self.minx - pad), math.floor(self.miny - pad)
        x1, y1 = math.ceil(self.maxx + pad), math.ceil(self.maxy + pad)
        w, h = x1 - x0, y1 - y0
        out = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n' % (w, h, x0, y0, w, h)
        if title:
            out += '<title>%s</title>\n' % title
        out += self.inner(prefix)
        out += '</svg>\n'
        return out, (x0, y0, w, h)

    def inner(self, prefix=None):
        defs, body = '\n'.join(self.defs), '\n'.join(self.body)
        if prefix:
            defs = re.sub(r'id="(g\d+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), defs)
            body = re.sub(r'url\(#(g\d+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), body)
        out = ''
        if defs:
            out += '<defs>\n' + defs + '\n</defs>\n'
        return out + body + '\n'


def piece_title(key, drawer, preplaced):
    """What a piece is, in words, kept in its picture's title: 'old desk' for the piece a new room stands
    with, so a look at the files tells old furniture from a new piece."""
    if preplaced and not drawer.startswith('old_'):
        raise ValueError('%s: a pre-placed %s is the room\'s old furniture, draw it as old_...' % (drawer, key))
    if not preplaced and drawer.startswith('old_'):
        raise ValueError('%s: old furniture is the pre-placed piece of its spot' % drawer)
    return drawer.replace('_', ' ')


def circle3(cx, cz, rx, rz, Y=0.0, n=48):
    return [proj(cx + rx * math.cos(t), Y, cz + rz * math.sin(t)) for t in [i * 2 * math.pi / n for i in range(n)]]


# ----------------------------------------------------------------- writing a room
def write_room(root, room, index, first_id, spots, backdrop, card_view):
    """spots: list of dict(key, minLevel, canBuild, children, order, variants=[(fn, preplaced)])"""
    room_dir = os.path.join(root, 'assets')
    sprite_dir = os.path.join(room_dir, 'Sprites', 'MetaSprites', room)
    os.makedirs(sprite_dir, exist_ok=True)
    rid = first_id
    card_parts = []
    for sp in spots:
        key = sp['key']
        mdir = os.path.join(room_dir, 'Meta', room, key)
        os.makedirs(mdir, exist_ok=True)
        for vi, (fn, pre) in enumerate(sp['variants'], start=1):
            res = '%s_%d' % (key, vi)
            pic = Pic(res)
            fn(pic)
            text, (x0, y0, w, h) = pic.svg(title=piece_title(key, fn.__name__, pre))
            open(os.path.join(sprite_dir, res + '.svg'), 'w').write(text)
            meta = {
                'id': rid, 'minLevel': sp['minLevel'], 'key': key, 'metaMesh': '', 'metaPrefab': 'Objects/MetaPiece',
                'buildData': {'isBuilt': False, 'canBuild': sp['canBuild'], 'isListedUp': False,
                              'isDefaultSettingObj': bool(pre)},
                'childMetaKeyList': sp['children'],
                'piece': {'sprite': 'Sprites/MetaSprites/%s/%s' % (room, res),
                          'x': int(round(x0 + w / 2 - W / 2)), 'y': int(round(H / 2 - (y0 + h / 2))),
                          'width': w, 'height': h, 'order': sp['order']}}
            rid += 1
            open(os.path.join(mdir, res + '.json'), 'w').write(json.dumps(meta, indent=2) + '\n')
            if vi == 1:
                card_parts.append((sp['order'], pic, res))
    roomdef = {'name': room, 'index': index, 'metaNameList': [s['key'] for s in spots], 'isBuildStarted': False,
               'metaBuildDataList': [], 'backdrop': 'Sprites/RoomSprites/Lobby/' + room}
    os.makedirs(os.path.join(room_dir, 'Room'), exist_ok=True)
    open(os.path.join(room_dir, 'Room', room + '.json'), 'w').write(json.dumps(roomdef, indent=2) + '\n')
    # backdrop
    bd = Pic('backdrop')
    backdrop(bd)
    lob = os.path.join(room_dir, 'Sprites', 'RoomSprites', 'Lobby')
    os.makedirs(lob, exist_ok=True)
    open(os.path.join(lob, room + '.svg'), 'w').write(
        '<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">\n' + bd.inner() + '</svg>\n')
    # collection card: the finished room, cropped to a square
    cx0, cy0, cs = card_view
    card = '<svg xmlns="http://www.w3.org/2000/svg" width="600" height="600" viewBox="%d %d %d %d">\n' % (cx0, cy0, cs, cs)
    card += bd.inner('bd')
    for n, (_, pic, res) in enumerate(sorted(card_parts, key=lambda t: t[0])):
        card += pic.inner('p%d' % n)
    card += '</svg>\n'
    col = os.path.join(room_dir, 'Sprites', 'RoomSprites', 'Collection')
    os.makedirs(col, exist_ok=True)
    open(os.path.join(col, room + '.svg'), 'w').write(card)
