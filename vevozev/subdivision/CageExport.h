#pragma once

#include <span>
#include <string>

class CGenerator;

/// The name of the cage file that goes beside an export: "tree.fbx" gives "tree_cage.obj".
std::string MakeCageFilePath(const std::string& exportPath);

/// Writes the welded control cages of all cage nodes as one Wavefront OBJ file, one object per
/// cage, the way they were last refined. False, with a message naming the file, when it cannot be
/// written; an old file is then left whole.
bool WriteCageObj(std::span<CGenerator* const> generators, const std::string& path);
