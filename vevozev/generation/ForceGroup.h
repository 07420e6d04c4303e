#pragma once

#include "core/KivGuid.h"

#include <string>

class CForceObject;
class CGenerator;
class CSplineProperty;

/// The curve property with which a generator weights one force of the model.
class CForceGroup
{
public:
    /// Adds the property, named after the force, to the generator.
    CForceGroup(CGenerator& generator, CForceObject& force);

    CForceObject* GetForce() const { return m_pForceObject; }
    CSplineProperty* GetProperty() const { return m_pProperty; }

    /// Does not look at the group's own force, which may be gone.
    bool IsFor(const CForceObject& force) const;

    /// Follows a renaming of the force; true when there was one.
    bool RefreshName();

    /// Takes the property out of the generator.
    void Remove();

    bool IsChanged() const;

private:
    CGenerator* m_pGenerator;
    CSplineProperty* m_pProperty = nullptr;
    CForceObject* m_pForceObject;
    KivGuid m_idForce;
    std::string m_strName;
};
