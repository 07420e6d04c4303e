#pragma once

#include "math/KivVec3.h"

#include <vector>

class CTreeModel;

/// Adds a mesh of flat triangles, three corners each, whose texture coordinates are their x and y.
/// Answers its id.
int AddTriangleMesh(CTreeModel& model, const std::vector<KivVec3>& corners);
