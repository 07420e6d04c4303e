"""Imports a file into Blender and reports what arrived, for DescribeWithBlender.

Usage: blender --background --python describe_scene.py -- SCENE REPORT
"""

import os
import sys

import bpy


def import_scene(path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    if path.endswith(".obj"):
        bpy.ops.wm.obj_import(filepath=path, forward_axis="Y", up_axis="Z")
    elif path.endswith(".dae"):
        bpy.ops.wm.collada_import(filepath=path)
    else:
        bpy.ops.import_scene.fbx(filepath=path)
    bpy.context.view_layer.update()


def describe_material(material):
    yield f"material {material.name}"
    for node in material.node_tree.nodes if material.node_tree else []:
        if node.type == "TEX_IMAGE" and node.image and node.image.size[0] > 0:
            yield f"texture {os.path.basename(node.image.filepath)}"


def describe_mesh(thing):
    mesh = thing.data
    yield f"object {thing.name}"
    yield f"triangles {sum(len(face.vertices) - 2 for face in mesh.polygons)}"

    points = [thing.matrix_world @ vertex.co for vertex in mesh.vertices]
    for extreme in (min, max) if points else ():
        yield "corner " + " ".join(str(extreme(axis)) for axis in zip(*points))

    for slot in {face.material_index for face in mesh.polygons}:
        if slot < len(mesh.materials) and mesh.materials[slot]:
            yield from describe_material(mesh.materials[slot])


def describe_scene():
    for thing in bpy.context.scene.objects:
        if thing.type == "MESH":
            yield from describe_mesh(thing)
        elif thing.type == "ARMATURE":
            yield from (f"bone {bone.name}" for bone in thing.data.bones)


if __name__ == "__main__":
    scene_path, report_path = sys.argv[sys.argv.index("--") + 1:]
    import_scene(scene_path)
    with open(report_path, "w", encoding="utf-8") as report:
        report.writelines(line + "\n" for line in describe_scene())
