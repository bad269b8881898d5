"""Checks the written rooms: every file parses, every picture exists, ids are unique, child keys
name spots of their room, gates rise along each unlock chain.

    python3 tools/roomart-a/check.py [assets-dir] room...
"""
import json
import os
import sys


def check(assets, rooms):
    bad = []
    ids = {}
    for room in rooms:
        room_def = json.load(open(os.path.join(assets, 'Room', room + '.json')))
        keys = room_def['metaNameList']
        if not os.path.isfile(os.path.join(assets, room_def['backdrop'] + '.svg')):
            bad.append('%s: no backdrop' % room)
        if not os.path.isfile(os.path.join(assets, 'Sprites/RoomSprites/Collection', room + '.svg')):
            bad.append('%s: no collection card' % room)
        gates, parents = {}, {}
        for key in keys:
            folder = os.path.join(assets, 'Meta', room, key)
            names = sorted(n for n in os.listdir(folder) if n.endswith('.json'))
            if not 1 <= len(names) <= 3:
                bad.append('%s/%s: %d variants' % (room, key, len(names)))
            for n in names:
                m = json.load(open(os.path.join(folder, n)))
                if m['key'] != key:
                    bad.append('%s/%s: key %s' % (room, n, m['key']))
                if m['id'] in ids:
                    bad.append('%s/%s: id %d also in %s' % (room, n, m['id'], ids[m['id']]))
                ids[m['id']] = n
                if not os.path.isfile(os.path.join(assets, m['piece']['sprite'] + '.svg')):
                    bad.append('%s/%s: no picture' % (room, n))
                for c in m['childMetaKeyList']:
                    if c not in keys:
                        bad.append('%s/%s: child %s' % (room, n, c))
                    parents.setdefault(c, set()).add(key)
                gates.setdefault(key, m['minLevel'])
                bd = m['buildData']
                if bd['isBuilt']:
                    bad.append('%s/%s: built in the catalogue (a pre-placed piece stands there unbuilt)' % (room, n))
        for key in keys:
            m_open = json.load(open(os.path.join(assets, 'Meta', room, key, key + '_1.json')))['buildData']['canBuild']
            if not m_open and key not in parents:
                bad.append('%s/%s: never unlocked' % (room, key))
            for p in parents.get(key, ()):
                if gates[p] > gates[key]:
                    bad.append('%s/%s: gate %d below parent %s %d' % (room, key, gates[key], p, gates[p]))
        print('%-14s %2d spots, gates %s' % (room, len(keys), ' '.join(str(gates[k]) for k in keys)))
    for b in bad:
        print('BAD', b)
    return not bad


if __name__ == '__main__':
    sys.exit(0 if check(sys.argv[1], sys.argv[2:]) else 1)
