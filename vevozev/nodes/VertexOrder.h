#pragma once

#include "nodes/SkinVertex.h"

#include <array>
#include <bit>

/// Orders points and vertices by their floats, first to last, as the keys of a map.
struct SVertexOrder
{
    bool operator()(const KivVec3& a, const KivVec3& b) const { return Floats(a) < Floats(b); }

    bool operator()(const SSkinVertex& a, const SSkinVertex& b) const
    {
        return Floats(a) < Floats(b);
    }

private:
    template <typename T>
    static std::array<float, sizeof(T) / sizeof(float)> Floats(const T& record)
    {
        return std::bit_cast<std::array<float, sizeof(T) / sizeof(float)>>(record);
    }
};
