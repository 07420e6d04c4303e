#pragma once

// Meshes as OpenGL display lists, for the icons of scene objects. The caller owns the list.

#include <cstdint>
#include <string>

struct SMesh;

/// Of the first level of detail, with normals and texture coordinates.
uint32_t BuildModelDisplayList(const SMesh& mesh);

/// From a text mesh file. One that cannot be opened is reported, and gives an empty list.
uint32_t LoadModel(const std::string& path);
