/*
 * Drops a part's branch or frond geometry independently, and clears the matching ring records in
 * its path while keeping the points.
 */
#include "branch/SpineLod.h"

#include "nodes/Cap.h"

// Defined here because destroying the owned `CCap` needs its complete type, which the header only
// forward-declares.
SSpinePart::SSpinePart() = default;
SSpinePart::SSpinePart(SSpinePart&&) noexcept = default;
SSpinePart& SSpinePart::operator=(SSpinePart&&) noexcept = default;
SSpinePart::~SSpinePart() = default;

CSkin* SSpinePart::GetCapSkin() const
{
    return m_pCap ? &m_pCap->GetSkin() : nullptr;
}

void SSpinePart::ReleaseBranchGeometry()
{
    for (SSpinePoint& point : m_vPath)
    {
        point.m_iRingStart = -1;
        point.m_iRingCount = 0;
    }
    m_pCap.reset();
    m_pBranchSkin.reset();
}

void SSpinePart::ReleaseFrondGeometry()
{
    for (SSpinePoint& point : m_vPath)
    {
        point.m_iFrondRingStart = -1;
        point.m_iFrondRingCount = 0;
    }
    m_iFrondStart = 0;
    m_iFrondEnd = 0;
    m_iFrondCount = 0;
    m_iFrondIndexCount = 0;
    m_fFrondSpan = 0.0f;
    m_pFrondSkin.reset();
    m_pFrondMeshSkin.reset();
}
