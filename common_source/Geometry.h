#pragma once

#include "common_source/CoordinateSystem.h"
#include "math/KivVec3.h"

#include <array>
#include <string>
#include <vector>

enum class EGeometryType
{
    Branch = 1,
    Frond = 2,
    Cap = 3,
    FacingLeaf = 4, ///< Camera-facing leaf cards.
    Leaf = 5,
    Mesh = 6, ///< Meshes of zones and forces.
};

/// All types, in the order in which their geometry is exported.
inline constexpr std::array c_aGeometryTypes = {
    EGeometryType::Branch, EGeometryType::Frond,      EGeometryType::Cap,
    EGeometryType::Leaf,   EGeometryType::FacingLeaf, EGeometryType::Mesh,
};

/// A set of geometry types.
class CGeometryTypeFlags
{
public:
    static CGeometryTypeFlags All() { return CGeometryTypeFlags().Inverted(); }

    bool Has(EGeometryType type) const { return (m_uiBits & Bit(type)) != 0; }

    void Set(EGeometryType type, bool included = true)
    {
        m_uiBits = included ? m_uiBits | Bit(type) : m_uiBits & ~Bit(type);
    }

    CGeometryTypeFlags Inverted() const
    {
        CGeometryTypeFlags inverse;
        inverse.m_uiBits = ~m_uiBits;
        return inverse;
    }

private:
    static unsigned Bit(EGeometryType type) { return 1u << static_cast<unsigned>(type); }

    unsigned m_uiBits = 0;
};

/// A detail V coordinate at or below this marks a vertex without detail coordinates.
inline constexpr float c_fNoDetailTexcoord = -1000.0f;

struct SRawVertex
{
    KivVec3 anchor;
    KivVec3 offset; ///< For facing leaves in the camera's frame, until `OrientFacingLeaves`.
    KivVec3 lodOffset;
    KivVec3 normal;
    KivVec3 tangent;
    KivVec3 binormal;
    std::array<float, 2> texcoord = {};
    std::array<float, 2> detailTexcoord = {};
    std::array<float, 4> windBranch = {};    ///< Entries 1 and 3 are packed vectors.
    std::array<float, 3> windNonBranch = {}; ///< Packed: entry 0 of fronds, else entries 1 and 2.
    int boneId = -1;
    float ambientOcclusion = 1.0f;
    std::array<float, 3> branchBlendTexCoord = {0.0f, 0.0f, 1.0f};
    std::array<float, 2> branchBlendDetailTexCoord = {};

    KivVec3 Position() const { return anchor + offset; }
};

/// The surface of one part of the tree. Its index lists hold whole faces of its own vertices.
struct SGeometry
{
    EGeometryType type = EGeometryType::Branch;
    std::string generator;
    std::string node;
    int materialId = -1;   ///< As in the file.
    int materialIndex = 0; ///< Into `SRawData::materials`.
    std::vector<SRawVertex> vertices;
    std::vector<int> indices;
    std::vector<int> quadIndices; ///< When there are any, exported in place of the triangles.
    int maxIndex = 0;

    void ConvertCoordinateSystem(ECoordinateSystem system);

    /// For leaf cards that are to go on facing the camera: corner offsets and winding stay.
    void ConvertFacingCoordinateSystem(ECoordinateSystem system);

    void FlipTexcoordV();
};
