#pragma once

class CFbxOutputScene;
class KivAtomicFile;

/// Writes a scene in the 3D Studio format; false when it outgrows the format's 32-bit lengths.
///
/// The format keeps triangles with their first UV set, materials with their maps, and the node
/// tree. It has no normals, colours, skins, curves, unit or up axis, and only short names; joints
/// and curves become empty nodes.
[[nodiscard]] bool WriteThreeDs(const CFbxOutputScene& scene, KivAtomicFile& file);
