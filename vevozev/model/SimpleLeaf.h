#pragma once

#include "scene/Mesh.h"

/// The built-in leaf: a unit square in the xy plane that hangs from the origin towards -y.
SMesh BuildSimpleLeafMesh();

/// Gives the leaf a quad beside its two triangles, or takes it away.
void SetSimpleLeafQuad(SMesh& leaf, bool quad);
