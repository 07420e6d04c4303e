/*
 * Keeps the record of holders in pairs: when A holds B, B is in A's held set and A is in B's
 * holder set, and both entries come and go together. The sets are made at an object's first hold.
 * ReleaseAll lets the holders answer while the object is still whole; the destructor cuts the
 * links that are left without asking them.
 */
#include "core/KivBase.h"

#include "core/KivPrint.h"

#include <set>

struct KivBase::SRelations
{
    std::set<KivBase*> m_setHolders;
    std::set<KivBase*> m_setHeld;
};

KivBase::KivBase() = default;

KivBase::~KivBase()
{
    if (!m_pRelations)
    {
        return;
    }
    if (!m_pRelations->m_setHolders.empty() && !m_strName.empty())
    {
        KivPrintf("<error> Object [%s] was deleted without being released by holders correctly.\n",
                  m_strName.c_str());
    }

    // The objects that outlive this one must not keep its address.
    while (!m_pRelations->m_setHolders.empty())
    {
        (*m_pRelations->m_setHolders.begin())->ReleaseObject(this);
    }
    ReleaseHeldObjects();
}

const std::string& KivBase::GetName() const
{
    static const std::string undefined = "undefined";
    return m_strName.empty() ? undefined : m_strName;
}

bool KivBase::SetName(const std::string& name)
{
    // Without a zero byte, find gives npos and the whole name is kept.
    m_strName = name.substr(0, name.find('\0'));
    return true;
}

void KivBase::HoldObject(KivBase* other)
{
    Relations().m_setHeld.insert(other);
    other->Relations().m_setHolders.insert(this);
}

void KivBase::ReleaseObject(KivBase* other)
{
    // Releasing an object that is not held does nothing. A successful erase also proves that the
    // other side has its relations.
    if (m_pRelations && m_pRelations->m_setHeld.erase(other) != 0)
    {
        other->m_pRelations->m_setHolders.erase(this);
    }
}

void KivBase::ReleaseAll()
{
    if (m_pRelations)
    {
        // A holder's answer may release or destroy other holders.
        for (KivBase* holder : std::set(m_pRelations->m_setHolders))
        {
            // The loop walks a copy, so the live set decides whether this holder may still be
            // called.
            if (m_pRelations->m_setHolders.contains(holder))
            {
                holder->OnHeldObjectReleased(this);
            }
        }

        if (!m_pRelations->m_setHeld.empty() && !m_strName.empty())
        {
            KivPrintf("<error> Object [%s] was deleted without releasing held objects correctly.\n",
                      m_strName.c_str());
        }
        ReleaseHeldObjects();
    }
    m_bReleased = true;
}

KivBase::SRelations& KivBase::Relations()
{
    if (!m_pRelations)
    {
        m_pRelations = std::make_unique<SRelations>();
    }
    return *m_pRelations;
}

void KivBase::ReleaseHeldObjects()
{
    while (!m_pRelations->m_setHeld.empty())
    {
        // Each release erases its entry from the set, so the first one is fetched anew every time.
        ReleaseObject(*m_pRelations->m_setHeld.begin());
    }
}
