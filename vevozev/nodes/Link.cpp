/*
 * Keeps a link's name in step with its ends, and clears the target's nodes on release.
 */
#include "nodes/Link.h"

#include "generation/Generator.h"

KivGuid CLink::GetClassId() const
{
    // 91F591DE-0154-4C57-8738-C8599119904F
    return {{0x91f591de, 0x4c570154, 0x59c83887, 0x4f901991}};
}

void CLink::ReleaseAll()
{
    if (m_pTarget)
    {
        m_pTarget->DeleteAllNodes();
    }
    KivInput::ReleaseAll();
}

void CLink::SetSource(CGenerator* source)
{
    m_pSource = source;
    Rename();
}

void CLink::SetTarget(CGenerator* target)
{
    m_pTarget = target;
    Rename();
}

void CLink::Rename()
{
    // Ends named A and B give "A->B"; without a source it is "B", without a target "A->".
    SetName((m_pSource ? m_pSource->GetName() + "->" : "") +
            (m_pTarget ? m_pTarget->GetName() : ""));
}
