"""Reports what a glTF file holds, for the tests that read FBX files through a converter to glTF.

Usage: python3 describe_gltf.py TASK SCENE.gltf [ARGUMENT...] REPORT

glTF is in metres with Y up: every position and direction here is in that frame, with the node
transforms applied.
"""

import json
import math
import os
import struct
import sys
from urllib.parse import unquote

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}


class Scene:
    def __init__(self, path):
        with open(path, encoding="utf-8") as file:
            self.json = json.load(file)
        folder = os.path.dirname(path)
        self.buffers = []
        for buffer in self.json.get("buffers", []):
            with open(os.path.join(folder, unquote(buffer["uri"])), "rb") as file:
                self.buffers.append(file.read())
        self.world = {}
        for root in self.json["scenes"][self.json.get("scene", 0)]["nodes"]:
            self.place(root, identity())

    def place(self, index, parent):
        node = self.json["nodes"][index]
        self.world[index] = multiply(parent, local_matrix(node))
        for child in node.get("children", []):
            self.place(child, self.world[index])

    def read(self, accessor_index):
        """The elements of an accessor, each a tuple; normalised integers become 0..1."""
        accessor = self.json["accessors"][accessor_index]
        view = self.json["bufferViews"][accessor["bufferView"]]
        data = self.buffers[view["buffer"]]
        form = FORMATS[accessor["componentType"]]
        width = COMPONENTS[accessor["type"]]
        size = struct.calcsize(form)
        stride = view.get("byteStride", size * width)
        start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
        scale = (1 << (8 * size)) - 1 if accessor.get("normalized") else 1
        if stride == size * width:
            values = struct.unpack_from(f"<{width * accessor['count']}{form}", data, start)
            values = [value / scale for value in values] if scale != 1 else values
            return [tuple(values[k:k + width]) for k in range(0, len(values), width)]
        return [
            tuple(value / scale for value in struct.unpack_from(f"<{width}{form}", data,
                                                               start + stride * element))
            for element in range(accessor["count"])
        ]

    def name(self, kind, index):
        return self.json[kind][index].get("name", "")

    def mesh_nodes(self):
        return [(index, node) for index, node in enumerate(self.json["nodes"]) if "mesh" in node]


def identity():
    return [[float(row == column) for column in range(4)] for row in range(4)]


def multiply(a, b):
    return [[sum(a[row][k] * b[k][column] for k in range(4)) for column in range(4)]
            for row in range(4)]


def local_matrix(node):
    if "matrix" in node:
        values = node["matrix"]
        return [[values[column * 4 + row] for column in range(4)] for row in range(4)]
    x, y, z, w = node.get("rotation", (0, 0, 0, 1))
    scale = node.get("scale", (1, 1, 1))
    rotation = [
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
    ]
    matrix = [[rotation[row][column] * scale[column] for column in range(3)] +
              [node.get("translation", (0, 0, 0))[row]] for row in range(3)]
    return matrix + [[0.0, 0.0, 0.0, 1.0]]


def transform(matrix, vector, w=1.0):
    return [sum(matrix[row][k] * value for k, value in enumerate((*vector, w)))
            for row in range(3)]


def invert_rigid_scaled(matrix):
    """The inverse of a rotation with a uniform scale and a translation."""
    scale_squared = sum(matrix[row][0] ** 2 for row in range(3))
    inverse = [[matrix[column][row] / scale_squared for column in range(3)] for row in range(3)]
    translation = [-sum(inverse[row][k] * matrix[k][3] for k in range(3)) for row in range(3)]
    return [inverse[row] + [translation[row]] for row in range(3)] + [[0.0, 0.0, 0.0, 1.0]]


def numbers(values, digits=4):
    return " ".join(f"{round(value, digits) + 0.0:g}" for value in values)


def primitives(scene):
    for index, node in scene.mesh_nodes():
        for primitive in scene.json["meshes"][node["mesh"]]["primitives"]:
            yield index, node, primitive


def describe(scene):
    """The lines of describe_scene.py: objects, triangles, corners, materials, textures, bones."""
    for index, node, primitive in primitives(scene):
        yield f"object {node.get('name', '')}"
        yield f"triangles {len(scene.read(primitive['indices'])) // 3}"
        points = [transform(scene.world[index], point)
                  for point in scene.read(primitive["attributes"]["POSITION"])]
        for extreme in (min, max) if points else ():
            # Rounded, so that the last bit of a text file's numbers does not show.
            yield "corner " + " ".join(str(round(extreme(axis), 6) + 0.0) for axis in zip(*points))
        if "material" in primitive:
            material = scene.json["materials"][primitive["material"]]
            yield f"material {material.get('name', '')}"
            yield from (f"texture {uri}" for uri in textures(scene, material))
    for skin in scene.json.get("skins", []):
        yield from (f"bone {scene.name('nodes', joint)}" for joint in skin["joints"])


def textures(scene, material):
    found = []

    def visit(value):
        if isinstance(value, dict):
            if "index" in value and "texCoord" in value:
                texture = scene.json["textures"][value["index"]]
                uri = scene.json["images"][texture["source"]]["uri"]
                found.append(os.path.basename(unquote(uri)))
            for item in value.values():
                visit(item)

    visit(material)
    return found


def materials(scene):
    """Each material with how it blends and its colour factor, then each texture that it links
    with its slot and UV set."""
    for material in scene.json.get("materials", []):
        surface = material.get("pbrMetallicRoughness", {})
        colour = surface.get("baseColorFactor", (1, 1, 1, 1))
        blending = material.get("alphaMode", "OPAQUE")
        yield f"{material.get('name', '')} {blending} {numbers(colour, 3)}"
        for slot, value in sorted({**material, **surface}.items()):
            if isinstance(value, dict) and "index" in value:
                texture = scene.json["textures"][value["index"]]
                uri = unquote(scene.json["images"][texture["source"]]["uri"])
                yield f"  {slot} {texture.get('name', '')} {uri} set {value.get('texCoord', 0)}"


def layers(scene):
    """The attributes at the first mesh's highest corner in X + up."""
    index, node, primitive = next(primitives(scene))
    attributes = primitive["attributes"]
    points = [transform(scene.world[index], point) for point in scene.read(attributes["POSITION"])]
    corner = max(range(len(points)), key=lambda k: points[k][0] + points[k][1])
    normal = transform(scene.world[index], scene.read(attributes["NORMAL"])[corner], 0.0)
    length = math.sqrt(sum(value * value for value in normal))
    yield f"normal {numbers((value / length for value in normal), 2)}"
    for name in sorted(attributes):
        if name.startswith(("TEXCOORD_", "COLOR_")):
            yield f"{name} {numbers(scene.read(attributes[name])[corner], 3)}"


def skin(scene):
    """Where the bind pose puts each joint of each skin, whether the joint rests elsewhere, and
    whether the weights of every vertex sum to 1."""
    for number, entry in enumerate(scene.json.get("skins", [])):
        mesh_world = next(scene.world[index] for index, node in scene.mesh_nodes()
                          if node.get("skin") == number)
        for joint, values in zip(entry["joints"], scene.read(entry["inverseBindMatrices"])):
            inverse_bind = [[values[column * 4 + row] for column in range(4)] for row in range(4)]
            bind = transform(multiply(mesh_world, invert_rigid_scaled(inverse_bind)), (0, 0, 0))
            rest = transform(scene.world[joint], (0, 0, 0))
            name = scene.name("nodes", joint)
            yield f"joint {name} {' '.join(str(value) for value in bind)}"
            if math.dist(bind, rest) > 1e-5:
                yield f"joint {name} rests elsewhere: {numbers(rest)}"
        # Written so that a weight that is not a number counts as a miss.
        close = all(abs(sum(weights) - 1) < 1e-5
                    for _, node, primitive in primitives(scene) if node.get("skin") == number
                    for weights in scene.read(primitive["attributes"]["WEIGHTS_0"]))
        yield f"weights miss 1 by {'less' if close else 'more'} than 1e-5"


def follow(scene, joint_name):
    """How many vertices of each mesh node a joint moves, and its greatest weight there."""
    moved = {}
    for _, node, primitive in primitives(scene):
        if "skin" not in node:
            continue
        joints = scene.json["skins"][node["skin"]]["joints"]
        names = [scene.name("nodes", joint) for joint in joints]
        for slots, values in zip(scene.read(primitive["attributes"]["JOINTS_0"]),
                                 scene.read(primitive["attributes"]["WEIGHTS_0"])):
            weight = sum(value for slot, value in zip(slots, values)
                         if names[int(slot)] == joint_name)
            if weight > 1e-6:
                moved.setdefault(node.get("name", ""), []).append(weight)
    for name, weights in moved.items():
        yield f"{name} {len(weights)} {numbers([max(weights)], 3)}"


if __name__ == "__main__":
    task, path, *arguments, report_path = sys.argv[1:]
    lines = list(globals()[task](Scene(path), *arguments))
    with open(report_path, "w", encoding="utf-8") as report:
        report.writelines(line + "\n" for line in lines)
