#pragma once

class CFbxOutputScene;
class KivAtomicFile;

/// Writes a scene as a Collada 1.4.1 document.
///
/// The format has no point caches, and each channel of a material takes either its colour or
/// the first layer of its texture. Skin weights are normalised, and a mesh without polygons
/// becomes an empty node. Curves become lines, as common readers drop the format's splines.
void WriteCollada(const CFbxOutputScene& scene, KivAtomicFile& file);
