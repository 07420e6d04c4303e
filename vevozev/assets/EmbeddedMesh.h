#pragma once

// A level of a mesh inside a document, below the cursor's element.

#include "scene/Mesh.h"

class KivXMLInterface;

/// A level without triangles writes nothing.
void WriteEmbeddedMesh(KivXMLInterface& xml, const SMeshGeometry& geometry);

/// Replaces the geometry. Where none is stored it is left empty; so it is where the data is
/// damaged.
void ReadEmbeddedMesh(KivXMLInterface& xml, SMeshGeometry& geometry);
