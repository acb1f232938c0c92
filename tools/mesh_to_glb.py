#!/usr/bin/env python3
"""Turns inline mesh assets of an asset file into binary glTF models (run from the repository root).

    tools/mesh_to_glb.py content/assets/rover.json RoverGround00 RoverGround01 ...

Each named asset ({"type": "Mesh", "vertices": ..., "normals": ..., "uv": ..., "triangles": ...}) is
written to content/models/NAME.glb and replaced in the asset file by {"type": "Mesh", "name": NAME,
"model": "NAME.glb"}. A large mesh then costs the asset catalogue a binary read instead of parsing
hundreds of kilobytes of numbers in every world that loads the assets.

The file is in glTF's own space, which the engine mirrors in x when it reads a model, with glTF's v
running down the image; the triangles are wound for the mirror. So the engine reads back the very
vertices, normals and triangles (bit for bit: every value is a float either way) and the same uv up to
one rounding of 1 - v.
"""
import json
import os
import struct
import sys


def pad4(data, fill=b"\0"):
    return data + fill * (-len(data) % 4)


def glb(vertices, normals, uv, triangles):
    count = len(vertices)
    pos = b"".join(struct.pack("<3f", -x, y, z) for x, y, z in vertices)
    nor = b"".join(struct.pack("<3f", -x, y, z) for x, y, z in normals) if len(normals) == count else b""
    tex = b"".join(struct.pack("<2f", u, 1.0 - v) for u, v in uv) if len(uv) == count else b""
    # The mirror turns triangles inside out: the second and third corners swap, as the reader swaps back.
    idx = b"".join(
        struct.pack("<3I", triangles[k], triangles[k + 2], triangles[k + 1]) for k in range(0, len(triangles), 3))

    views, accessors, attributes, blob = [], [], {}, b""

    def add(data, target, accessor):
        nonlocal blob
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        accessor["bufferView"] = len(views) - 1
        accessors.append(accessor)
        blob = pad4(blob + data)
        return len(accessors) - 1

    xs = [-v[0] for v in vertices]
    ys = [v[1] for v in vertices]
    zs = [v[2] for v in vertices]
    attributes["POSITION"] = add(pos, 34962, {"componentType": 5126, "count": count, "type": "VEC3",
                                              "min": [min(xs), min(ys), min(zs)],
                                              "max": [max(xs), max(ys), max(zs)]})
    if nor:
        attributes["NORMAL"] = add(nor, 34962, {"componentType": 5126, "count": count, "type": "VEC3"})
    if tex:
        attributes["TEXCOORD_0"] = add(tex, 34962, {"componentType": 5126, "count": count, "type": "VEC2"})
    indices = add(idx, 34963, {"componentType": 5125, "count": len(triangles), "type": "SCALAR"})
    document = {
        "asset": {"version": "2.0", "generator": "tools/mesh_to_glb.py"},
        "buffers": [{"byteLength": len(blob)}],
        "bufferViews": views,
        "accessors": accessors,
        "meshes": [{"primitives": [{"attributes": attributes, "indices": indices, "mode": 4}]}],
        "nodes": [{"mesh": 0}],
        "scenes": [{"nodes": [0]}],
        "scene": 0,
    }
    text = pad4(json.dumps(document, separators=(",", ":")).encode(), b" ")
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(blob), b"BIN\0") + blob
    return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks


def main(argv):
    if len(argv) < 3:
        print("usage: tools/mesh_to_glb.py ASSET_FILE MESH_NAME [MESH_NAME ...]", file=sys.stderr)
        return 2
    path, names = argv[1], set(argv[2:])
    try:
        with open(path) as f:
            assets = json.load(f)
    except (OSError, ValueError) as e:
        print(f"{path}: {e}", file=sys.stderr)
        return 2
    if not isinstance(assets, list):
        print(f"{path}: not an asset file (a JSON array of assets)", file=sys.stderr)
        return 2
    done = set()
    for i, a in enumerate(assets):
        if not isinstance(a, dict) or a.get("type") != "Mesh" or a.get("name") not in names:
            continue
        if "vertices" not in a or "triangles" not in a:
            print(f"{path}: {a['name']} is not an inline mesh (no vertices and triangles)", file=sys.stderr)
            return 2
        name = a["name"]
        with open(f"content/models/{name}.glb", "wb") as out:
            out.write(glb(a["vertices"], a.get("normals", []), a.get("uv", []), a["triangles"]))
        assets[i] = {"type": "Mesh", "name": name, "model": f"{name}.glb"}
        done.add(name)
    missing = names - done
    if missing:
        print(f"{path}: no inline mesh named {', '.join(sorted(missing))}", file=sys.stderr)
        return 1
    # Written beside it and moved over it, so an interrupted run leaves the old file whole.
    with open(path + ".tmp", "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(a) for a in assets) + "\n]\n")
    os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
