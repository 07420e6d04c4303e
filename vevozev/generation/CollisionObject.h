#pragma once

#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

class CTreeModel;

/// A sphere, or a capsule, in model space.
struct SCollisionShape
{
    KivVec3 m_vecStart{};
    float m_fRadius = 5.0f;
    bool m_bCapsule = false;
    KivVec3 m_vecEnd{}; ///< Of a capsule only.
};

/// A volume that is stored and exported with the tree, for other applications' physics. It has no
/// effect on growth. A capsule runs from the object's origin along its local Z.
class CCollisionObject : public KivDisplayObject, public CArbolixBaseObject
{
public:
    /// Use `CreateCollisionObject`.
    explicit CCollisionObject(CTreeModel* model);

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Collision"; }
    bool IsPropertyVisible(const KivProperty* /*property*/) const override { return true; }

    /// Selecting also shows.
    bool SetSelected(bool selected) override;

    bool IsCapsule() const;
    SCollisionShape GetShape() const;
    void SetShape(const SCollisionShape& shape);
    std::string GetUserData() const { return m_pUserData->GetValueString(); }

    /// Follows a change of the scene's scale.
    void ScaleProperties(float factor);

    void WriteRawExport(KivXMLInterface& xml) const;

    bool Supports3DRendering() const override { return true; }
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;

protected:
    void OnUpdate() override;

private:
    void UpdateBounds();

    CTreeModel* m_pTreeModel;
    KivProperty* m_pType;
    KivProperty* m_pRadius;
    KivProperty* m_pHeight;
    KivProperty* m_pUserData;
};
