"""Run by Blender: writes one small scene as scene.fbx and scene.dae into the given folder."""

import math
import sys

import bpy

folder, report = sys.argv[sys.argv.index("--") + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30
scene.frame_start, scene.frame_end = 0, 30
scene.render.resolution_x, scene.render.resolution_y = 800, 400


def add(name, data):
    thing = bpy.data.objects.new(name, data)
    scene.collection.objects.link(thing)
    return thing


# A ramp of one quad, with two sets of texture coordinates, under a parent that stretches it.
mesh = bpy.data.meshes.new("Ramp")
mesh.from_pydata([(0, 0, 0), (1, 0, 1), (1, 1, 1), (0, 1, 0)], [], [(0, 1, 2, 3)])
for name, size in (("Base", 1), ("Detail", 4)):
    for corner, vertex in zip(mesh.uv_layers.new(name=name).data, mesh.vertices):
        corner.uv = vertex.co.xy * size
parent = add("Parent", None)
parent.scale = (2, 1, 1)
ramp = add("Ramp", mesh)
ramp.parent = parent
ramp.location = (1, 0, 4)

# A camera that looks along +Y while it moves sideways.
camera = add("Dolly", bpy.data.cameras.new("Dolly"))
camera.data.angle = math.radians(90)
camera.data.clip_start, camera.data.clip_end = 2, 50
camera.rotation_euler = (math.radians(90), 0, 0)
for frame, x in ((0, 0), (30, 6)):
    camera.location = (x, -10, 1)
    camera.keyframe_insert("location", frame=frame)
for curve in camera.animation_data.action.fcurves:
    curve.keyframe_points[0].interpolation = "LINEAR"
scene.frame_set(0)

# The scale takes back the exporter's change from metres to centimetres.
bpy.ops.export_scene.fbx(filepath=folder + "/scene.fbx", axis_forward="Y", axis_up="Z",
                         apply_scale_options="FBX_SCALE_ALL", bake_anim_use_all_actions=False,
                         bake_anim_use_nla_strips=False)
bpy.ops.wm.collada_export(filepath=folder + "/scene.dae")
open(report, "w").close()
