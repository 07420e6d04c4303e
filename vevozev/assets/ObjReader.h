#pragma once

#include "scene/Mesh.h"

class KivTextScanner;

/// Reads the faces of an OBJ file, opened with `OpenMeshText`, into an empty level; groups and
/// materials play no part. A file without normals gets smooth ones with creases above 80 degrees.
/// Whatever names a point that the file lacks is left out, and so is a face that would cost too
/// much to cut into triangles; then the answer is false.
bool ReadObjMesh(KivTextScanner& scanner, SMeshGeometry& geometry);
