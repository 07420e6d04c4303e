/*
 * Supplies the display object that the scene and transform tests share. Traits that the scene
 * graph asks for through virtual methods are answered from public members, so a test can change
 * them at any time, and the notifications are counted.
 */
#pragma once

#include "scene/KivDisplayObject.h"

/// A display object with all transform properties, whose traits a test can set.
class CSceneObject : public KivDisplayObject
{
public:
    // One flag switches all three transform groups, so an object has either every one or none.
    explicit CSceneObject(const std::string& name = {}, bool hasProperties = true)
    {
        SetName(name);
        AddTransformProperties(hasProperties, hasProperties, hasProperties);
    }

    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Test object"; }
    bool IsTransformable() const override { return m_bTransformable; }
    bool DrawFirst() const override { return m_bDrawFirst; }
    bool HidesSubtree() const override { return m_bHidesSubtree; }
    bool HasTraversalOverride() const override { return m_bTraversalOverride; }
    void OnSceneGraphChanged() override { ++m_iGraphChanges; }

    void OnTransformChanged(bool fromParent) override
    {
        // Counts moves caused by an ancestor and leaves out the object's own. The base class still
        // has to be called to do its part.
        m_iAncestorMoves += fromParent ? 1 : 0;
        KivDisplayObject::OnTransformChanged(fromParent);
    }

    bool m_bTransformable = true;
    bool m_bDrawFirst = false;
    bool m_bHidesSubtree = false;
    bool m_bTraversalOverride = false;
    int m_iGraphChanges = 0;
    int m_iAncestorMoves = 0;
};

inline void PressButton(const KivPropertyContainer& container, const std::string& name)
{
    KivProperty* button = container.FindProperty(name);
    // Flipping the value makes each press a change, whatever state the last one left.
    button->SetBool(!button->GetBool());
}
