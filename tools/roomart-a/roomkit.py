"""Drawing kit for the room art of Liam's, Noah's and Oliver's rooms.

One projection for every room: a cut-away room seen from the front, the vanishing point at the
horizontal centre of the back wall, 40 % up the 1080 x 1920 canvas. Pieces are modelled in metres
(x right of the room's centre line, y up from the floor, d out from the back wall) and projected,
so that their feet meet the floor and a chair and a table of one room agree. Every picture stays
inside what SDL_image's SVG loader draws: paths, rects, ellipses, linear and radial gradients,
opacity; no filters, clip paths, patterns or text.
"""
import json
import os

K = 222.0           # pixels per metre on the back wall
VPX, VPY = 540.0, 1150.0
EYE = 250.0 / K     # eye height in metres: the floor meets the back wall at canvas y 1400
DIST = 6.0          # eye to back wall in metres
HALF_W = 1.8        # the back wall runs from x -1.8 to 1.8
WALL_H = 4.0        # the ceiling line


def scale(d):
    return DIST / (DIST - d)


def P(x, y, d):
    s = scale(d)
    return (VPX + x * K * s, VPY + (EYE - y) * K * s)


def hexrgb(c):
    c = c.lstrip('#')
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    a, b = hexrgb(a), hexrgb(b)
    return '#%02X%02X%02X' % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def light(c, t=0.2):
    return mix(c, '#FFFFFF', t)


def dark(c, t=0.2):
    return mix(c, '#3A2414', t)


def fmt(v):
    return ('%.1f' % v).rstrip('0').rstrip('.')


class Pic:
    """A list of SVG elements in canvas coordinates with a running bounding box."""

    def __init__(self, name='p'):
        self.els = []
        self.defs = []
        self.bb = [1e9, 1e9, -1e9, -1e9]
        self.name = name
        self.gid = 0

    def grow(self, pts, pad=0.0):
        for (X, Y) in pts:
            self.bb[0] = min(self.bb[0], X - pad)
            self.bb[1] = min(self.bb[1], Y - pad)
            self.bb[2] = max(self.bb[2], X + pad)
            self.bb[3] = max(self.bb[3], Y + pad)

    def gradient(self, kind, stops, **attrs):
        self.gid += 1
        gid = '%s_g%d' % (self.name, self.gid)
        a = ' '.join('%s="%s"' % (k.replace('_', '-'), v) for k, v in attrs.items())
        s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, op) for o, c, op in stops)
        self.defs.append('<%sGradient id="%s" %s>%s</%sGradient>' % (kind, gid, a, s, kind))
        return 'url(#%s)' % gid

    @staticmethod
    def style(fill, stroke=None, sw=0, op=None):
        s = 'fill="%s"' % fill
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(sw))
        if op is not None:
            s += ' opacity="%s"' % fmt(op) if op >= 0.1 else ' opacity="%.2f"' % op
        return s

    def poly(self, pts, fill, stroke=None, sw=0, op=None, grow=True):
        d = 'M' + ' L'.join('%s %s' % (fmt(X), fmt(Y)) for X, Y in pts) + ' Z'
        self.els.append('<path d="%s" %s/>' % (d, self.style(fill, stroke, sw, op)))
        if grow:
            self.grow(pts, sw / 2)

    def path(self, d, fill, stroke=None, sw=0, op=None, pts=()):
        self.els.append('<path d="%s" %s/>' % (d, self.style(fill, stroke, sw, op)))
        self.grow(pts, sw / 2)

    def line(self, a, b, stroke, sw, op=None):
        self.els.append('<path d="M%s %s L%s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
                        % (fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]), stroke, fmt(sw),
                           '' if op is None else ' opacity="%.2f"' % op))
        self.grow([a, b], sw / 2)

    def rect(self, X, Y, w, h, fill, stroke=None, sw=0, rx=0, op=None):
        self.els.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>'
                        % (fmt(X), fmt(Y), fmt(w), fmt(h), fmt(rx), self.style(fill, stroke, sw, op)))
        self.grow([(X, Y), (X + w, Y + h)], sw / 2)

    def ellipse(self, X, Y, rx, ry, fill, stroke=None, sw=0, op=None):
        self.els.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                        % (fmt(X), fmt(Y), fmt(rx), fmt(ry), self.style(fill, stroke, sw, op)))
        self.grow([(X - rx, Y - ry), (X + rx, Y + ry)], sw / 2)

    # ---- modelled shapes (metres) ----

    def shadow(self, x0, x1, d0, d1, spread=0.12, strength=0.24, y=0.0):
        """Soft contact shadow under a footprint on the floor (or on a top at height y), offset toward the viewer."""
        a = P(x0 - spread, y, d0 - spread * 0.3)
        b = P(x1 + spread, y, d1 + spread)
        g = self.gradient('radial', [(0, '#000000', strength), (0.6, '#000000', strength * 0.6),
                                      (1, '#000000', 0)], cx='50%', cy='50%', r='50%')
        cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        rx = (b[0] - a[0]) / 2
        ry = max(8.0, (b[1] - a[1]) / 2)
        self.ellipse(cx, cy + ry * 0.25, rx, ry, g)

    def wall_shadow(self, x0, x1, y0, y1, d=0.0, strength=0.2, round_=False):
        """Shadow a wall piece throws down and to the right onto the wall."""
        a, b = P(x0, y1, d), P(x1, y0, d)
        o = 0.022 * K
        if round_:
            self.ellipse((a[0] + b[0]) / 2 + o, (a[1] + b[1]) / 2 + o * 1.3, (b[0] - a[0]) / 2, (b[1] - a[1]) / 2,
                         '#000000', op=strength * 0.6)
            return
        self.rect(a[0] + o, a[1] + o * 1.3, b[0] - a[0], b[1] - a[1], '#000000', rx=(b[0] - a[0]) * 0.08,
                  op=strength * 0.6)

    def box(self, x0, x1, y0, y1, d0, d1, c, sw=None, rx=0.0, top=None, front=None, hl=True):
        """A lit box: top lightest, the side facing left lit, the side facing right in shade."""
        size = (x1 - x0 + y1 - y0) / 2 * K * scale(d1)
        sw = max(2.5, min(7.0, size * 0.03)) if sw is None else sw
        edge = dark(c, 0.38)
        if y1 < EYE:
            self.poly([P(x0, y1, d0), P(x1, y1, d0), P(x1, y1, d1), P(x0, y1, d1)], top or light(c, 0.22), edge, sw)
        elif y0 > EYE:
            self.poly([P(x0, y0, d0), P(x1, y0, d0), P(x1, y0, d1), P(x0, y0, d1)], dark(c, 0.3), edge, sw)
        if x1 < 0:
            self.poly([P(x1, y0, d0), P(x1, y1, d0), P(x1, y1, d1), P(x1, y0, d1)], dark(c, 0.16), edge, sw)
        elif x0 > 0:
            self.poly([P(x0, y0, d0), P(x0, y1, d0), P(x0, y1, d1), P(x0, y0, d1)], light(c, 0.07), edge, sw)
        a, b = P(x0, y1, d1), P(x1, y0, d1)
        r = rx * K * scale(d1)
        self.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], front or c, edge, sw, rx=r)
        if hl and b[1] - a[1] > 12:
            h = max(2.0, (b[1] - a[1]) * 0.04)
            self.rect(a[0] + sw, a[1] + sw * 0.8, b[0] - a[0] - 2 * sw, h, '#FFFFFF', rx=h / 2, op=0.28)

    def face(self, x0, x1, y0, y1, d, c, stroke=None, sw=3, rx=0.0, op=None):
        """A flat rectangle facing the viewer at depth d (rounded corners in metres)."""
        a, b = P(x0, y1, d), P(x1, y0, d)
        self.rect(a[0], a[1], b[0] - a[0], b[1] - a[1], c, stroke, sw, rx=rx * K * scale(d), op=op)

    def floor_ellipse(self, x, d, rx, rd, fill, stroke=None, sw=3, y=0.0):
        """A horizontal ellipse (radius rx across, rd in depth) at height y."""
        a, b = P(x, y, d - rd), P(x, y, d + rd)
        self.ellipse(P(x, y, d)[0], (a[1] + b[1]) / 2, rx * K * scale(d), abs(b[1] - a[1]) / 2, fill, stroke, sw)

    def floor_quad(self, x0, x1, d0, d1, fill, stroke=None, sw=3, y=0.0):
        self.poly([P(x0, y, d0), P(x1, y, d0), P(x1, y, d1), P(x0, y, d1)], fill, stroke, sw)

    def cyl(self, x, d, r, y0, y1, c, sw=3, top=None, r1=None):
        """A standing cylinder (or cone frustum with top radius r1)."""
        r1 = r if r1 is None else r1
        edge = dark(c, 0.38)

        def ell(rr, y):
            a, b = P(x, y, d - rr), P(x, y, d + rr)
            cx = P(x, y, d)[0]
            return cx, (a[1] + b[1]) / 2, rr * K * scale(d), abs(b[1] - a[1]) / 2

        bx, by, brx, bry = ell(r, y0)
        tx, ty, trx, try_ = ell(r1, y1)
        d_ = 'M%s %s L%s %s A%s %s 0 0 0 %s %s L%s %s A%s %s 0 0 1 %s %s Z' % (
            fmt(tx - trx), fmt(ty), fmt(bx - brx), fmt(by), fmt(brx), fmt(max(bry, 0.5)), fmt(bx + brx), fmt(by),
            fmt(tx + trx), fmt(ty), fmt(trx), fmt(max(try_, 0.5)), fmt(tx - trx), fmt(ty))
        g = self.gradient('linear', [(0, light(c, 0.18), 1), (0.45, c, 1), (1, dark(c, 0.2), 1)],
                          x1='0%', y1='0%', x2='100%', y2='0%')
        self.path(d_, g, edge, sw, pts=[(bx - brx, by + bry), (bx + brx, by + bry), (tx - trx, ty - try_),
                                        (tx + trx, ty - try_)])
        if y1 < EYE:
            self.ellipse(tx, ty, trx, try_, top or light(c, 0.25), edge, sw)
        return (tx, ty, trx, try_)

    def blob(self, X, Y, r, c, sw=3):
        self.ellipse(X, Y, r, r * 0.92, c, dark(c, 0.35), sw)
        self.ellipse(X - r * 0.3, Y - r * 0.35, r * 0.35, r * 0.22, '#FFFFFF', op=0.22)

    # ---- output ----

    def bounds(self, pad=6):
        x0, y0, x1, y1 = self.bb
        x0, y0 = int(x0 - pad), int(y0 - pad)
        x1, y1 = int(x1 + pad + 1), int(y1 + pad + 1)
        return x0, y0, x1 - x0, y1 - y0

    def svg(self, view=None, size=None, title=None):
        x0, y0, w, h = view or self.bounds()
        W, H = size or (w, h)
        head = '<title>%s</title>\n' % title if title else ''
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n'
                '%s<defs>%s</defs>\n%s\n</svg>\n' % (W, H, x0, y0, w, h, head, ''.join(self.defs), '\n'.join(self.els)))


def piece_title(key, drawer, preplaced):
    """What a piece is, in words, kept in its picture's title: 'old desk' for the piece a new room stands
    with, so a look at the files tells old furniture from a new piece."""
    words = drawer.replace('_', ' ')
    if preplaced and not drawer.startswith('old_'):
        raise ValueError('%s: a pre-placed %s is the room\'s old furniture, draw it as old_...' % (drawer, key))
    if not preplaced and drawer.startswith('old_'):
        raise ValueError('%s: old furniture is the pre-placed piece of its spot' % drawer)
    return words


class Room:
    def __init__(self, name, index, assets):
        self.name, self.index, self.assets = name, index, assets
        self.spots = []     # (key, gate, children, canBuild, [variants])

    def spot(self, key, gate, children=(), open_=False):
        s = {'key': key, 'gate': gate, 'children': list(children), 'open': open_, 'variants': []}
        self.spots.append(s)
        return s

    def variant(self, spot, draw, order, preplaced=False, label=''):
        n = len(spot['variants']) + 1
        res = '%s_%d' % (spot['key'], n)
        pic = Pic(('%s_%s' % (self.index, res)).replace(' ', ''))
        draw(pic)
        spot['variants'].append({'res': res, 'pic': pic, 'order': order, 'pre': preplaced,
                                 'title': piece_title(spot['key'], draw.__name__, preplaced)})

    def write(self, backdrop, card_extra=None):
        a = self.assets
        meta_root = os.path.join(a, 'Meta', self.name)
        spr_root = os.path.join(a, 'Sprites', 'MetaSprites', self.name)
        os.makedirs(spr_root, exist_ok=True)
        ident = self.index * 100
        for s in self.spots:
            os.makedirs(os.path.join(meta_root, s['key']), exist_ok=True)
            for v in s['variants']:
                ident += 1
                x0, y0, w, h = v['pic'].bounds()
                sprite = 'Sprites/MetaSprites/%s/%s' % (self.name, v['res'])
                meta = {
                    'id': ident, 'minLevel': s['gate'], 'key': s['key'], 'metaMesh': '',
                    'metaPrefab': 'Objects/MetaPiece',
                    'buildData': {'isBuilt': False, 'canBuild': s['open'], 'isListedUp': False,
                                  'isDefaultSettingObj': v['pre']},
                    'childMetaKeyList': s['children'],
                    'piece': {'sprite': sprite, 'x': round(x0 + w / 2 - 540), 'y': round(960 - (y0 + h / 2)),
                              'width': w, 'height': h, 'order': v['order']},
                }
                with open(os.path.join(meta_root, s['key'], v['res'] + '.json'), 'w') as f:
                    json.dump(meta, f, indent=2)
                    f.write('\n')
                with open(os.path.join(spr_root, v['res'] + '.svg'), 'w') as f:
                    f.write(v['pic'].svg((x0, y0, w, h), title=v['title']))
        room = {'name': self.name, 'index': self.index, 'metaNameList': [s['key'] for s in self.spots],
                'isBuildStarted': False, 'metaBuildDataList': [],
                'backdrop': 'Sprites/RoomSprites/Lobby/%s' % self.name}
        os.makedirs(os.path.join(a, 'Room'), exist_ok=True)
        with open(os.path.join(a, 'Room', self.name + '.json'), 'w') as f:
            json.dump(room, f, indent=2)
            f.write('\n')
        lobby = os.path.join(a, 'Sprites', 'RoomSprites', 'Lobby')
        coll = os.path.join(a, 'Sprites', 'RoomSprites', 'Collection')
        os.makedirs(lobby, exist_ok=True)
        os.makedirs(coll, exist_ok=True)
        with open(os.path.join(lobby, self.name + '.svg'), 'w') as f:
            f.write(backdrop.svg((0, 0, 1080, 1920)))
        # The collection card: the backdrop and every first variant, cropped to the room's middle.
        card = Pic('card%d' % self.index)
        card.defs += backdrop.defs
        card.els += backdrop.els
        firsts = sorted((s['variants'][0] for s in self.spots), key=lambda v: v['order'])
        for v in firsts:
            card.defs += v['pic'].defs
            card.els += v['pic'].els
        with open(os.path.join(coll, self.name + '.svg'), 'w') as f:
            f.write(card.svg((0, 490, 1080, 1080), (600, 600)))
