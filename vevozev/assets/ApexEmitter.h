#pragma once

#include <string>

/// A particle emitter that a material may name. The modeler only keeps it with the document.
struct SApexEmitter
{
    bool operator==(const SApexEmitter&) const = default;

    std::string Name;
    int ID = -1;
    std::string Filename;
    int MeshID = -1;
    int MaterialID = -1;
    float SpawnRate = 1.0f;
    float MaxSpeed = 1.0f;
    float SpawnProbability = 0.5f;
    bool ReplaceMesh = false; ///< What is emitted takes the place of the source geometry.
};
