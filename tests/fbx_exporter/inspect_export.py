"""Puts an exported scene to work in Blender and reports the outcome, one fact a line.

Usage: blender --background --python inspect_export.py -- TASK SCENE [ARGUMENT...] REPORT
"""

import os
import sys

import bpy

sys.dont_write_bytecode = True
sys.path.append(os.path.join(os.path.dirname(__file__), "..", "exporter_support"))
from describe_scene import import_scene


def numbers(values):
    return " ".join(f"{round(value, 3) + 0.0:g}" for value in values)


def objects_of_type(kind):
    return [thing for thing in bpy.context.scene.objects if thing.type == kind]


def deformed_points(thing):
    evaluated = thing.evaluated_get(bpy.context.evaluated_depsgraph_get())
    return [vertex.co.copy() for vertex in evaluated.data.vertices]


def layers(scene):
    """The data at the first mesh's highest corner in X + Z."""
    import_scene(scene)
    mesh = objects_of_type("MESH")[0].data
    mesh.calc_normals_split()
    place = lambda loop: mesh.vertices[loop.vertex_index].co
    corner = max(mesh.loops, key=lambda loop: place(loop).x + place(loop).z)
    yield f"normal {numbers(round(value, 2) for value in corner.normal)}"
    for layer in mesh.uv_layers:
        yield f"{layer.name} {numbers(layer.data[corner.index].uv)}"
    for layer in mesh.vertex_colors:
        yield f"{layer.name} {numbers(round(value, 2) for value in layer.data[corner.index].color)}"


def pose(scene, bone):
    """How many points of each mesh follow when the bone is moved by 1, and how far at most."""
    import_scene(scene)
    armature = objects_of_type("ARMATURE")[0]
    yield f"head {numbers(armature.matrix_world @ armature.data.bones[bone].head_local)}"
    armature.pose.bones[bone].location.x = 1
    for thing in objects_of_type("MESH"):
        pairs = zip(thing.data.vertices, deformed_points(thing))
        moves = [(point - rest.co).length for rest, point in pairs]
        if moved := [move for move in moves if move > 1e-4]:
            yield f"{thing.name} {len(moved)} {numbers([max(moved)])}"


def play(scene, cache, frame):
    """The points of the first mesh at one frame of an MDD or PC2 cache."""
    import_scene(scene)
    thing = objects_of_type("MESH")[0]
    modifier = thing.modifiers.new("Wind", "MESH_CACHE")
    modifier.cache_format = cache[-3:].upper()
    modifier.filepath = cache
    bpy.context.scene.frame_set(int(frame))
    for point in deformed_points(thing):
        yield " ".join(str(value) for value in point)


def records(scene):
    """The objects of a binary FBX file of any version, without making sense of them."""
    from io_scene_fbx import parse_fbx

    root, version = parse_fbx.parse(scene)
    yield f"version {version}"
    for thing in next(record for record in root.elems if record.id == b"Objects").elems:
        for part in thing.elems:
            if part.id == b"Vertices":
                yield f"{thing.id.decode()} with {len(part.props)} coordinates"


task, *arguments, report_path = sys.argv[sys.argv.index("--") + 1:]
with open(report_path, "w", encoding="utf-8") as report:
    report.writelines(line + "\n" for line in globals()[task](*arguments))
