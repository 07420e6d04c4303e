#pragma once

// The text mesh format, ".qtm": a line with the number of triangles, then one line for each corner
// with its position, normal and texture coordinate and, optionally, `AuxA` and `AuxB`.

#include "scene/Mesh.h"

class KivTextScanner;

/// Opens the file with the word rules that the mesh readers expect.
bool OpenMeshText(KivTextScanner& scanner, const std::string& path);

/// Replaces the vertices and indices, and extends `OrigExtents`; a file that announces no
/// triangles changes nothing. Equal corners are welded, and the vertices come out sorted.
///
/// Short lines are reported and completed with defaults. Of a file that ends early, the whole
/// triangles are kept, and the answer is false.
bool ReadQtmMesh(KivTextScanner& scanner, SMeshGeometry& geometry);

/// Reads into the first level of detail. True when the file opens, whatever it holds.
bool ReadQtmFile(const std::string& path, SMesh& mesh);

/// Writes one level of a mesh at its size as loaded: as a text mesh when the path ends in ".qtm",
/// else as OBJ. A failure is reported, unless the path is empty.
bool WriteMeshFile(const SMesh& mesh, const SMeshGeometry& geometry, const std::string& path);
