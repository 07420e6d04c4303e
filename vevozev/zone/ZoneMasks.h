#pragma once

#include "math/KivVec3.h"

#include <array>

class CRandomStream;
struct SMask;
struct SSkinVertex;

/// What a mask measures elevation and slope against.
struct SZoneGround
{
    KivVec3 m_vecCenter{};
    KivVec3 m_vecUp = c_vecUnitZ;
    float m_fLowest = 0.0f; ///< Of the mesh, along its own Z axis.
    float m_fHighest = 0.0f;
};

/// Whether a child may stand on a point in model space. Takes one draw for the mask's fuzziness.
bool PassesMask(const SMask& mask, const SZoneGround& ground, const SSkinVertex& point,
                CRandomStream& random);

/// False when the corners show that no point of the triangle is going to pass.
bool MayPassMask(const SMask& mask, const SZoneGround& ground,
                 const std::array<SSkinVertex, 3>& corners);
