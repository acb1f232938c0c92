#!/usr/bin/env python3
"""Writes the small glTF 2.0 models under content/models/ (run from the repository root).

Each model is a list of convex parts: hand-drawn point clouds with their faces, or lofts through
cross-section rings. Every part's faces are flat-shaded triangles wound counter-clockwise seen from
outside the part, as glTF wants, in glTF's own right-handed space (+y up, +z forward); the engine
mirrors x when it reads them, which makes them clockwise-front, as its own meshes are. A craft comes
in one file per material (hull, trim, markings), so each part list is drawn with one material.
"""
import base64
import json
import math
import struct
import sys


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return [x / length for x in n]


def solid(points, faces):
    """Flat-shaded triangles of `faces` (index triples into `points`), each turned to face away from the
    centre of the points."""
    centre = [sum(p[i] for p in points) / len(points) for i in range(3)]
    tris = []
    for f in faces:
        a, b, c = (points[i] for i in f)
        n = normal(a, b, c)
        mid = [(a[i] + b[i] + c[i]) / 3 - centre[i] for i in range(3)]
        if sum(n[i] * mid[i] for i in range(3)) < 0:
            b, c = c, b
            n = [-x for x in n]
        tris.append((a, b, c, n))
    return tris


def loft(rings):
    """A convex solid through cross-section rings of equal point counts, closed by flat caps; a ring may
    shrink to one repeated point (a nose). Each part is turned outward about its own centre."""
    points = [p for ring in rings for p in ring]
    n = len(rings[0])
    faces = []
    for r in range(len(rings) - 1):
        for i in range(n):
            a, b = r * n + i, r * n + (i + 1) % n
            c, d = (r + 1) * n + (i + 1) % n, (r + 1) * n + i
            faces += [(a, b, c), (a, c, d)]
    for r in (0, len(rings) - 1):
        for i in range(1, n - 1):
            faces.append((r * n, r * n + i, r * n + i + 1))
    return solid(points, [f for f in faces if area(*(points[i] for i in f)) > 1e-9])


def area(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    return math.sqrt(sum(x * x for x in n)) / 2


def ring_z(z, rx, ry, sides=8, cx=0.0, cy=0.0):
    """An elliptic ring of `sides` points across z."""
    return [[cx + rx * math.cos(2 * math.pi * (i + 0.5) / sides), cy + ry * math.sin(2 * math.pi * (i + 0.5) / sides),
             z] for i in range(sides)]


def wing(root_x, tip_x, root, tip, thickness, y=0.0, dihedral=0.0):
    """A flat wing panel from x = root_x to tip_x: `root` and `tip` are (front z, back z) of its chord;
    a diamond cross-section `thickness` thick, its tip lifted by `dihedral`."""
    def section(x, front, back, lift, t):
        mid = (front + back) / 2
        return [[x, y + lift, front], [x, y + lift + t / 2, mid], [x, y + lift, back], [x, y + lift - t / 2, mid]]
    return loft([section(root_x, root[0], root[1], 0, thickness), section(tip_x, tip[0], tip[1], dihedral,
                                                                              thickness * 0.5)])


def fin(x, z_front, z_back, height, sweep, thickness, y=0.0, lean=0.0):
    """A vertical fin on (x, y) from z_front to z_back, its top swept back by `sweep`, leaning by `lean`."""
    mid = (z_front + z_back) / 2
    base = [[x, y, z_front], [x + thickness / 2, y, mid], [x, y, z_back], [x - thickness / 2, y, mid]]
    top = [[x + lean, y + height, z_front - sweep], [x + lean + thickness / 4, y + height, mid - sweep * 0.8],
           [x + lean, y + height, z_back - sweep * 0.6], [x + lean - thickness / 4, y + height, mid - sweep * 0.8]]
    return loft([base, top])


def mirror(tris):
    """The parts mirrored in x (the other side of a craft), still facing outward."""
    out = []
    for a, b, c, n in tris:
        m = lambda p: [-p[0], p[1], p[2]]
        out.append((m(a), m(c), m(b), [-n[0], n[1], n[2]]))
    return out


def player_fuselage():
    """The player's fighter, light grey, in four parts (fuselage, wings, fins, nacelles) so each part's
    bounds stay tight around it: a long pointed fuselage, swept wings with a slight dihedral, twin canted
    tail fins and two engine nacelles."""
    return loft([ring_z(7.0, 0.05, 0.05), ring_z(4.5, 0.7, 0.55), ring_z(1.5, 1.15, 0.9), ring_z(-3.0, 1.2, 0.95),
                 ring_z(-5.0, 0.9, 0.7)])


def player_wings():
    left = wing(-1.0, -7.0, (1.5, -3.8), (-2.6, -4.3), 0.5, y=-0.2, dihedral=0.5)
    return left + mirror(left)


def player_fins():
    left = fin(-1.0, -2.2, -4.8, 1.6, 1.3, 0.5, y=0.5, lean=-0.45)
    return left + mirror(left)


def player_nacelles():
    left = loft([ring_z(-1.5, 0.5, 0.5, 8, -1.1, -0.35), ring_z(-5.2, 0.65, 0.65, 8, -1.1, -0.35),
                 ring_z(-5.6, 0.55, 0.55, 8, -1.1, -0.35)])
    return left + mirror(left)


def player_trim():
    """Blue trim: wing-tip stripes and a nose band (drawn just proud of the hull)."""
    tip = wing(-6.2, -7.15, (-2.1, -4.05), (-2.65, -4.35), 0.62, y=-0.2, dihedral=0.5)
    band = loft([ring_z(4.9, 0.66, 0.51), ring_z(4.1, 0.8, 0.63)])
    return band + tip + mirror(tip)


def player_fin_caps():
    cap = fin(-1.45, -3.5, -5.4, 0.5, 0.35, 0.55, y=2.1, lean=-0.12)
    return cap + mirror(cap)


def player_canopy():
    """A low bubble canopy; its top stays under the cockpit camera's near plane (1.45 up, 0.3 deep)."""
    return loft([ring_z(3.6, 0.1, 0.05, 8, 0, 0.6), ring_z(2.6, 0.55, 0.4, 8, 0, 0.62), ring_z(0.6, 0.6, 0.42, 8, 0, 0.6),
                 ring_z(-0.6, 0.3, 0.25, 8, 0, 0.6)])


def enemy_hull():
    """The enemy raider, dark red: a blunt armoured pod, two forward-raking prongs and tall split wing
    blades, so it reads as a different craft even as a silhouette."""
    pod = loft([ring_z(3.0, 0.6, 0.5, 6), ring_z(2.0, 1.4, 1.1, 6), ring_z(-1.5, 1.6, 1.2, 6), ring_z(-3.2, 1.0, 0.8, 6)])
    prong = loft([[[-1.2, 0.3, -1.0], [-1.0, -0.3, -1.0], [-1.6, -0.3, -1.0], [-1.8, 0.3, -1.0]],
                  [[-2.1, 0.15, 4.8], [-2.0, -0.1, 4.8], [-2.2, -0.1, 4.8], [-2.3, 0.15, 4.8]]])
    arm = wing(-1.4, -4.2, (0.5, -2.0), (0.2, -1.6), 0.4)
    blade = loft([[[-4.2, -3.2, 1.2], [-3.9, -3.2, -1.0], [-4.5, -3.2, -1.0]],
                  [[-4.2, 3.2, 1.2], [-3.9, 3.2, -1.0], [-4.5, 3.2, -1.0]]])
    side = prong + arm + blade
    return pod + side + mirror(side)


def enemy_markings():
    """Bright orange markings: blade edges and prong tips, emissive in the material so they stand out
    against black space."""
    edge = loft([[[-4.22, -3.3, 1.35], [-4.0, -3.3, 0.9], [-4.45, -3.3, 0.9]],
                 [[-4.22, 3.3, 1.35], [-4.0, 3.3, 0.9], [-4.45, 3.3, 0.9]]])
    tip = loft([[[-2.05, 0.2, 3.6], [-1.9, -0.15, 3.6], [-2.25, -0.15, 3.6], [-2.4, 0.2, 3.6]],
                [[-2.1, 0.17, 4.95], [-2.0, -0.12, 4.95], [-2.2, -0.12, 4.95], [-2.32, 0.17, 4.95]]])
    chevron = wing(-0.2, -1.5, (2.3, 1.7), (1.6, 1.0), 0.3, y=1.12)
    side = edge + tip + chevron
    return side + mirror(side)


def dart():
    """A flat arrowhead fighter: nose at +z, swept wings, a raised spine and a notched tail."""
    p = [
        [0, 0, 5.0],       # 0 nose
        [-4.5, 0, -3.0],   # 1 left wing tip
        [4.5, 0, -3.0],    # 2 right wing tip
        [-1.2, 0, -2.0],   # 3 left tail notch
        [1.2, 0, -2.0],    # 4 right tail notch
        [0, 0, -3.5],      # 5 tail
        [0, 1.0, -0.5],    # 6 spine top
        [0, -0.6, -0.5],   # 7 belly
    ]
    faces = []
    rim = [0, 2, 4, 5, 3, 1]
    for i in range(len(rim)):
        a, b = rim[i], rim[(i + 1) % len(rim)]
        faces.append((a, b, 6))
        faces.append((a, b, 7))
    return solid(p, faces)


def box(x0, x1, y0, y1, z0, z1):
    return loft([rect_z(z0, x0, x1, y0, y1), rect_z(z1, x0, x1, y0, y1)])


def rect_z(z, x0, x1, y0, y1):
    """A rectangle across z."""
    return [[x0, y0, z], [x1, y0, z], [x1, y1, z], [x0, y1, z]]


def rect_y(y, x0, x1, z0, z1):
    """A rectangle across y."""
    return [[x0, y, z0], [x1, y, z0], [x1, y, z1], [x0, y, z1]]


def ring_y(y, r, cx, cz, sides=8):
    """A round ring of `sides` points across y."""
    return [[cx + r * math.cos(2 * math.pi * (i + 0.5) / sides), y, cz + r * math.sin(2 * math.pi * (i + 0.5) / sides)]
            for i in range(sides)]


def hull_ring(z, w, top, bottom):
    """The carrier's cross-section: a flat deck, sloped shoulders and a narrower keel."""
    h = w / 2
    return [[h, top - 2.5, z], [h * 0.8, top, z], [-h * 0.8, top, z], [-h, top - 2.5, z], [-h, bottom + 4, z],
            [-h * 0.6, bottom, z], [h * 0.6, bottom, z], [h, bottom + 4, z]]


# The enemy carrier, about 48 x 30 x 236 in the carrier's own frame (bow at +z). Its parts sit where the
# carrier's template puts its guns (turrets at (0, 14, +-70), the AA laser at (0, 16, 0)) and its
# hangar's launch point (the bay opens forward under the bow, below y = 1).
CARRIER_TURRETS = ((70.0, 1.0), (-70.0, -1.0))


def carrier_hull():
    """Grey hull: the main body, the bow over the flight bay with its two cheeks and keel, the side
    sponsons, the bridge tower and three engine nacelles."""
    body = loft([hull_ring(-104, 34, 6, -8), hull_ring(-92, 40, 8, -10), hull_ring(50, 40, 8, -10),
                 hull_ring(72, 40, 8, -10)])
    bow = loft([rect_z(72, -20, 20, 1, 8), rect_z(116, -12, 12, 2, 8), rect_z(124, -4, 4, 4, 8)])
    cheek = loft([rect_z(72, -20, -11, -10, 1), rect_z(112, -14, -11, -8, 1)])
    keel = loft([rect_z(72, -11, 11, -10, -8), rect_z(110, -8, 8, -9, -8)])
    def sponson_ring(z, out, top, bottom):
        return [[19, top, z], [19 + out, top - 1, z], [19 + out, bottom + 1, z], [19, bottom, z]]
    sponson = loft([sponson_ring(-84, 3, 1, -4), sponson_ring(-72, 5, 3, -5), sponson_ring(36, 5, 3, -5),
                    sponson_ring(48, 3, 1, -4)])
    bridge = loft([rect_y(8, -7, 7, -58, -22), rect_y(20, -5, 5, -52, -30)])
    nacelles = []
    for cx, cy, r in ((-14, -1, 6.0), (14, -1, 6.0), (0, -4, 4.5)):
        nacelles += loft([ring_z(-86, r * 0.9, r * 0.9, 12, cx, cy), ring_z(-104, r * 1.1, r * 1.1, 12, cx, cy),
                          ring_z(-112, r, r, 12, cx, cy)])
    return body + bow + cheek + mirror(cheek) + keel + sponson + mirror(sponson) + bridge + nacelles


def carrier_armour():
    """Dark armour: deck plates either side of a central trench, the turrets' mounts and housings, the
    AA laser's tower and the bridge mast."""
    plate = box(-17, -3, 8, 8.8, -94, 64)
    bow_plate = loft([rect_z(76, -17, -3, 8, 8.8), rect_z(112, -10, -3, 8, 8.8)])
    parts = plate + mirror(plate) + bow_plate + mirror(bow_plate)
    for z, facing in CARRIER_TURRETS:
        parts += loft([ring_y(8.5, 5.0, 0, z, 10), ring_y(11, 4.2, 0, z, 10)])
        back, front = z - 4.5 * facing, z + 4.0 * facing
        parts += loft([rect_z(back, -4.0, 4.0, 11, 15.6), rect_z(front, -3.4, 3.4, 11, 14.6)])
    parts += loft([ring_y(8.5, 2.6, 0, 0, 8), ring_y(13.5, 1.6, 0, 0, 8)])
    parts += box(-0.5, 0.5, 20, 27, -44, -42)
    return parts


def carrier_guns():
    """The turrets' twin barrels and the AA laser's emitter, gun metal."""
    parts = []
    for z, facing in CARRIER_TURRETS:
        for x in (-1.5, 1.5):
            parts += loft([ring_z(z + 3.5 * facing, 0.6, 0.6, 8, x, 13.5), ring_z(z + 15 * facing, 0.45, 0.45, 8, x, 13.5)])
    parts += loft([ring_y(13.5, 1.2, 0, 0, 8), ring_y(16.5, 0.8, 0, 0, 8)])
    return parts


def carrier_bay():
    """The flight bay's dark inner back wall, recessed under the bow."""
    return box(-11, 11, -8, 1, 72, 74)


def carrier_lights():
    """Emissive red-orange lights: the bay's ceiling strips, floor guide and back-wall panel, the
    bridge windows, the sponsons' running lights, the deck's trench lights and the AA laser's tip."""
    strip = box(-10.6, -9.4, 0.4, 1.0, 76, 111)
    parts = strip + mirror(strip)
    parts += box(-0.5, 0.5, -8, -7.7, 76, 111)
    parts += box(-8, 8, -6, -1, 74, 74.3)
    # The bridge's front face runs from z = -22 at its foot to -30 at its top (y 8..20).
    parts += loft([rect_z(-28.0, -5.6, 5.6, 16.5, 18.2), rect_z(-29.8, -5.3, 5.3, 16.5, 18.2)])
    lamp = []
    for z in range(-64, 36, 16):
        lamp += box(24.0, 24.4, -1.6, -0.4, z, z + 2)
    parts += lamp + mirror(lamp)
    trench = []
    for z in range(-90, 62, 12):
        trench += box(-2.8, -2.2, 8, 8.4, z, z + 1.2)
    parts += trench + mirror(trench)
    parts += loft([ring_y(16.5, 0.7, 0, 0, 8), ring_y(17.4, 0.2, 0, 0, 8)])
    return parts


def carrier_engines():
    """The nacelles' glowing exhausts: a short flame cone behind each, so the glow shows from the side too."""
    parts = []
    for cx, cy, r in ((-14, -1, 6.0), (14, -1, 6.0), (0, -4, 4.5)):
        parts += loft([ring_z(-111.8, r * 0.85, r * 0.85, 12, cx, cy), ring_z(-114, r * 0.75, r * 0.75, 12, cx, cy),
                       ring_z(-121, r * 0.2, r * 0.2, 12, cx, cy)])
    return parts


def carrier_trim():
    """Red enemy markings: chevrons on the bow deck and a band round the bridge."""
    parts = []
    for z in (92, 100):
        chevron = loft([rect_z(z, -16, -3, 8.8, 9.0), rect_z(z + 4, -13, -3, 8.8, 9.0)])
        parts += chevron + mirror(chevron)
    # The bridge narrows from 14 x 36 at its foot (y 8) to 10 x 22 at its top (y 20).
    parts += loft([rect_y(11.5, -6.6, 6.6, -56.6, -23.6), rect_y(13.5, -6.3, 6.3, -55.6, -24.9)])
    return parts


def write_gltf(path, tris):
    data = bytearray()
    positions, normals = [], []
    for a, b, c, n in tris:
        for v in (a, b, c):
            positions.append(v)
            normals.append(n)
    for v in positions:
        data += struct.pack("<3f", *v)
    normal_offset = len(data)
    for n in normals:
        data += struct.pack("<3f", *n)
    count = len(positions)
    lo = [min(v[i] for v in positions) for i in range(3)]
    hi = [max(v[i] for v in positions) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "mode": 4}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": normal_offset, "target": 34962},
            {"buffer": 0, "byteOffset": normal_offset, "byteLength": len(data) - normal_offset, "target": 34962},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
        ],
    }
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


MODELS = {
    "content/models/Dart.gltf": dart,
    "content/models/PlayerFuselage.gltf": player_fuselage,
    "content/models/PlayerWings.gltf": player_wings,
    "content/models/PlayerFins.gltf": player_fins,
    "content/models/PlayerNacelles.gltf": player_nacelles,
    "content/models/PlayerTrim.gltf": player_trim,
    "content/models/PlayerFinCaps.gltf": player_fin_caps,
    "content/models/PlayerCanopy.gltf": player_canopy,
    "content/models/EnemyHull.gltf": enemy_hull,
    "content/models/EnemyMarkings.gltf": enemy_markings,
    "content/models/CarrierHull.gltf": carrier_hull,
    "content/models/CarrierArmour.gltf": carrier_armour,
    "content/models/CarrierGuns.gltf": carrier_guns,
    "content/models/CarrierBay.gltf": carrier_bay,
    "content/models/CarrierLights.gltf": carrier_lights,
    "content/models/CarrierEngines.gltf": carrier_engines,
    "content/models/CarrierTrim.gltf": carrier_trim,
}

if __name__ == "__main__":
    for path, make in MODELS.items():
        write_gltf(path, make())
        print("wrote", path, file=sys.stderr)
