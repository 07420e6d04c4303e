#pragma once

#include <array>
#include <vector>

/// (u, v) of the four corners of a billboard.
using BillboardTexcoords = std::array<std::array<float, 2>, 4>;

struct SVerticalBillboard
{
    bool rotated = false;
    BillboardTexcoords texcoords = {};
};

/// The flat pictures that stand in for a distant tree.
struct SBillboards
{
    int materialId = -1;
    int materialIndex = 0;

    float verticalWidth = 0.0f;
    float verticalHeight = 0.0f;
    float verticalBase = 0.0f;
    std::vector<SVerticalBillboard> vertical;

    bool hasHorizontal = false;
    float horizontalWidth = 0.0f;
    float horizontalZ = 0.0f;
    bool horizontalRotated = false;
    BillboardTexcoords horizontalTexcoords = {};

    /// A cutout has both vertices and indices, or neither.
    std::vector<std::array<float, 2>> cutoutVertices;
    std::vector<int> cutoutIndices;
    int cutoutMaxIndex = 0;
};
