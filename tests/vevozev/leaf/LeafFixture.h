/*
 * Grows a bare trunk along z with its perturbance, breaking, displacement and bifurcation switched
 * off, so that leaf tests can compare against fixed numbers. A test adds leaves to the trunk,
 * computes the model and then reads the leaf nodes back.
 */
#pragma once

#include "leaf/LeafNode.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"

/// An upright trunk, 20 long and of radius 1, on which to grow leaves without variances.
class CLeafTest : public testing::Test, public CModelFixture
{
protected:
    CLeafTest() : m_cTrunk(SetCount(Add("Spine", Tree()), 1))
    {
        RemoveVariances(m_cTrunk);
        Set(m_cTrunk, "Spine:Perturbance", false);
        Set(m_cTrunk, "Branch:Radius style", 0);
        SetConstant(m_cTrunk, "Branch:Radius", 1.0f);
        SetConstant(m_cTrunk, "Spine:Break chance", 0.0f);
        SetConstant(m_cTrunk, "Displacement:Branch:Amount", 0.0f);
        SetConstant(m_cTrunk, "Generation:First", 0.0f);
        SetConstant(m_cTrunk, "Generation:Last", 0.0f);
        SetConstant(m_cTrunk, "Bifurcation:Chance", 0.0f);
    }

    /// They stand out at a right angle.
    CGenerator& AddLeaves(int count, int mesh = c_iNoAsset)
    {
        CGenerator& leaves = SetCount(Add("Leaf", m_cTrunk), count);
        RemoveVariances(leaves);
        SetConstant(leaves, "Placement:Angle", 0.5f);
        // With `c_iNoAsset` the leaves grow as flat cards, and with a mesh they grow as copies of
        // it.
        leaves.AssignMesh(mesh, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
        return leaves;
    }

    void GrowTo(uint32_t frame)
    {
        // Changing a copy and handing it back keeps the other timeline settings as they were.
        STimelineData timeline = m_cModel.GetTimelineData();
        timeline.m_bGrowth = true;
        timeline.m_uiEndFrame = 1000;
        timeline.m_uiCurrentFrame = frame;
        m_cModel.SetTimelineData(timeline);
        Compute();
    }

    static CLeafNode& Leaf(const CGenerator& leaves, size_t index = 0)
    {
        return Node<CLeafNode>(leaves, index);
    }

    static float DistanceFromTrunk(const CLeafNode& leaf)
    {
        // The trunk runs up the z axis, so x and y alone give the distance; bark lies at about 1.
        return std::hypot(leaf.GetLeafPosition().x, leaf.GetLeafPosition().y);
    }

    CGenerator& m_cTrunk;
};
