#pragma once

#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "nodes/Skin.h"

struct SStickSlot
{
    enum E : int
    {
        Length,
        Width,
        Style,
        Bent,
        Spread,
        Materials,
        Displacement,
        Button
    };
};

/// The simplest node that can bear children: a straight, flat strip. It has one parameter of each
/// sort and counts its computes, for tests of what all kinds have in common.
class CStickNode : public CNode
{
public:
    CStickNode();

    bool CanParentGenerators() const override { return true; }
    float GetLength() const override { return m_fLength; }

    /// Children stand at right angles to the stick.
    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;

    bool DependsOnParentGeometry() const override { return m_bWelded; }
    void CollectBranchGeometry(const SGeometryRequest& request) override;
    void BuildControlPoints() override;
    void UpdateControlPoints() override { m_vControlPoints.clear(); }

    bool m_bWelded = false;
    int m_iPlacements = 0;
    int m_iBuilds = 0;
    int m_iButtonPresses = 0;
    CControlPoint::Chain m_vControlPoints;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override;
    void OnNodeCommand(int) override { ++m_iButtonPresses; }

private:
    float m_fLength = 0.0f;
    CSkin m_cSkin;
};
