#pragma once

#include "scene/KivDisplaySystem.h"

#include <set>

/// A display system that only lists the objects registered with it.
struct SListingView : KivDisplaySystem
{
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return {}; }
    void AddObject(KivDisplayObject* object) override { m_setObjects.insert(object); }
    void RemoveObject(KivDisplayObject* object) override { m_setObjects.erase(object); }

    std::set<KivDisplayObject*> m_setObjects;
};
