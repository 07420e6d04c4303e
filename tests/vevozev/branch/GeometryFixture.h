#pragma once

#include "branch/RingSampling.h"
#include "nodes/Cap.h"
#include "tests/vevozev/branch/SpineFixture.h"

/// Helps to look at the skins of branches.
class CSpineGeometryTest : public CSpineTest
{
protected:
    static const SSpinePart& Part(const CSpineNode& node, int part = PART_TRUNK, int level = 0)
    {
        return node.GetLods().at(level).m_vParts.at(part);
    }

    /// A negative index counts from the tip.
    static std::span<const SSkinVertex> Ring(const SSpinePart& part, int index)
    {
        return GetRing(part, part.m_vPath.at(index < 0 ? part.m_vPath.size() + index : index));
    }

    /// Whether every triangle with any area is wound the way that its vertex normals point.
    static bool FacesFollowNormals(const CSkin& skin)
    {
        for (int i = 0; i < skin.GetIndexCount(); i += 3)
        {
            const SSkinVertex& a = skin.GetVertex(skin.GetIndex(i));
            const SSkinVertex& b = skin.GetVertex(skin.GetIndex(i + 1));
            const SSkinVertex& c = skin.GetVertex(skin.GetIndex(i + 2));
            const KivVec3 face =
                Cross(b.m_vPosition - a.m_vPosition, c.m_vPosition - a.m_vPosition);
            if (face.Length() > 1e-5f && Dot(face, a.m_vNormal + b.m_vNormal + c.m_vNormal) <= 0.0f)
            {
                return false;
            }
        }
        return skin.HasIndices();
    }

    /// The modeler itself keeps to one level.
    void SetLevelCount(int count)
    {
        m_cModel.GetLodState().m_bEnabled = true;
        m_cModel.GetLodState().m_nCount = count;
    }

    /// A mesh twice as long as it is wide that faces its z, with a raised vertex in the middle.
    int AddTentMesh();

    /// Computes with a mesh on the fronds of the generator's first node.
    CSpineNode& GrowWithFrondMesh(const CGenerator& generator, int mesh);
};
