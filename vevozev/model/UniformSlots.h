#pragma once

/// The places in `AA_avUniformsGLSL`, the one array of vec4 that every program reads. The shader
/// sources use the same numbers. A matrix takes four slots.
enum EUniformSlot : int
{
    // The view
    UNIFORM_MODELVIEW_PROJECTION = 0, ///< Matrix.
    UNIFORM_VIEW_POSITION = 4,
    UNIFORM_VIEW_DIRECTION = 5,
    UNIFORM_LIGHT_MATRIX = 6,   ///< Matrix, into the shadow map.
    UNIFORM_OBJECT_MATRIX = 10, ///< Matrix, of a single mesh.
    UNIFORM_VIEW_TO_WORLD = 14, ///< Raw matrix.
    UNIFORM_FACING_MATRIX = 18, ///< Raw matrix, which turns leaf cards to the camera.

    // The material
    UNIFORM_AMBIENT = 22,
    UNIFORM_DIFFUSE = 23,
    UNIFORM_SPECULAR = 24,
    UNIFORM_TRANSMISSION = 25,
    UNIFORM_MATERIAL_SCALARS_1 = 26, ///< Light scalar, shininess, 1 - contrast, view dependence.
    UNIFORM_MATERIAL_SCALARS_2 = 27, ///< Shadow lightness, 1, alpha scalar, -1 if backs are culled.
    UNIFORM_SHOW_NORMALS = 28,       ///< x: 1 to draw the normals as colours.

    // The light
    UNIFORM_LIGHT_DIRECTION = 29, ///< w: 1 when lit from the camera, -1 from opposite it.
    UNIFORM_LIGHT_COLORS = 30,    ///< Four slots: ambient, diffuse, specular, brightness.
    UNIFORM_LIGHT_DIFFUSE = 31,

    UNIFORM_PASS = 34, ///< 1 in x in the shadow pass, in y when unlit, in z when lit from behind.
    UNIFORM_HIGHLIGHT = 35,
    UNIFORM_FRAME_CONSTANT = 36, ///< (1, 0, 0, 0).
    UNIFORM_SHADOW = 37,    ///< 1 if there is a map; its texel size in the map and in the world.
    UNIFORM_WIND_TIME = 38, ///< The time, its cosine + 1, its sine + 1, 1 when wind is on.
    UNIFORM_ALPHA = 39,     ///< x: 1 to cut textures out rather than fade them; y: the opacity.
    UNIFORM_BLENDING = 40,  ///< 1 for node markers, the alpha of overlays, the branch blend weight.
    UNIFORM_NORMAL_GREEN_SIGN = 41, ///< x.
    UNIFORM_WIND = 42,              ///< Up to 60: `SWindShaderValues::ToArray`, four to a slot.

    UNIFORM_DRAW_COLOR = 61,
    UNIFORM_DIFFUSE_ADJUSTMENT = 62, ///< The colour, and its amount in w.
    UNIFORM_DETAIL_ADJUSTMENT = 63,
    UNIFORM_SEASON = 64, ///< x.
    UNIFORM_PICK_COLOR = 65,
    UNIFORM_FOG = 66, ///< Start distance, 1 / depth, exponent.
    UNIFORM_FOG_COLOR = 67,
    UNIFORM_SHADOW_OFFSETS = 68, ///< 25 constant slots, in texels.

    NUM_UNIFORM_SLOTS = 93
};

/// The texture units that the programs' samplers are tied to.
enum ETextureUnit : int
{
    UNIT_DIFFUSE,
    UNIT_NORMAL,
    UNIT_DETAIL,
    UNIT_DETAIL_NORMAL,
    UNIT_SPECULAR,
    UNIT_SHADOW
};
