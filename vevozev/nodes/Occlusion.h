#pragma once

#include "math/KivVec3.h"
#include "math/Scalar.h"

#include <cstdint>
#include <span>
#include <vector>

/// What the ambient-occlusion pass found for one vertex.
struct SSkinOcclusion
{
    KivVec3 m_vDirection =
        c_vecUnitZ;             ///< The sum of the directions from which the vertex was seen.
    float m_fVisibility = 0.0f; ///< The share of all directions from which it was seen.
};

/// What a vertex gets when there is no sample for it: fully seen.
inline constexpr SSkinOcclusion c_sNoOcclusionData{.m_vDirection = {}, .m_fVisibility = 1.0f};

/// The "Ambient Occlusion:" settings that turn a vertex's visibility into its shade.
struct SOcclusionParams
{
    float Shade(float visibility) const
    {
        return Clamp((visibility + m_fOffset - 0.5f) * m_fContrast + 0.5f, m_fMin, m_fMax);
    }

    float m_fOffset = 1.0f;
    float m_fContrast = 1.0f;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
};

/// The kinds of geometry that take part in an ambient-occlusion pass.
enum EOcclusionMask : uint32_t
{
    OCCLUDE_BRANCHES = 0x1,
    OCCLUDE_FRONDS = 0x2,
    OCCLUDE_LEAVES = 0x4,
    OCCLUDE_ZONES = 0x8,
    OCCLUDE_MESH_FORCES = 0x20,
    OCCLUDE_ALL = 0x2f
};

/// The points of one level of detail whose occlusion is wanted, in model space.
struct SOcclusionSamples
{
    void Add(const KivVec3& position, const KivVec3& normal, bool twoSided)
    {
        m_vPositions.push_back(position);
        m_vNormals.push_back(normal);
        m_vTwoSided.push_back(twoSided);
    }

    int m_iLod = 0;
    uint32_t m_uiMask = OCCLUDE_ALL;
    std::vector<KivVec3> m_vPositions;
    std::vector<KivVec3> m_vNormals;
    std::vector<bool> m_vTwoSided;
};

/// The answers to `SOcclusionSamples`. Each object takes as many as it gave, in the same order.
struct SOcclusionResults
{
    SSkinOcclusion Take()
    {
        return m_uiNext < m_vValues.size() ? m_vValues[m_uiNext++] : c_sNoOcclusionData;
    }

    int m_iLod = 0;
    uint32_t m_uiMask = OCCLUDE_ALL;
    std::span<const SSkinOcclusion> m_vValues;
    size_t m_uiNext = 0;
};
