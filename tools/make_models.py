#!/usr/bin/env python3
"""Writes the small glTF 2.0 models under content/models/ (run from the repository root).

Each model is a list of convex-ish parts given as point clouds of a hull drawn by hand; faces are
flat-shaded triangles wound counter-clockwise seen from outside, as glTF wants, in glTF's own
right-handed space (+y up, +z forward). The engine mirrors x when it reads them.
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


MODELS = {"content/models/Dart.gltf": dart}

if __name__ == "__main__":
    for path, make in MODELS.items():
        write_gltf(path, make())
        print("wrote", path, file=sys.stderr)
