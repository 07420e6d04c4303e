#pragma once

#include "math/KivVec3.h"

#include <span>
#include <vector>

struct STessellation
{
    /// Three for each triangle. Those past the corners name `m_vCreatedPoints`.
    std::vector<int> m_vIndices;

    /// Where edges cross.
    std::vector<KivVec3> m_vCreatedPoints;
};

/// Cuts polygons in space into triangles, by the odd winding rule. It needs no context.
class CTesselator
{
public:
    CTesselator();
    ~CTesselator();

    CTesselator(const CTesselator&) = delete;
    CTesselator& operator=(const CTesselator&) = delete;

    /// Of corners at the same place, the last is used. An error is printed, and the triangles
    /// finished before it are kept.
    STessellation Tessellate(std::span<const KivVec3> corners);

private:
    class GLUtesselator* m_pTesselator;
};
