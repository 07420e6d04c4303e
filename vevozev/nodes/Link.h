#pragma once

#include "scene/ArbolixBaseObject.h"
#include "scene/KivInputObject.h"

class CGenerator;
class CTreeModel;

/// An edge of the generation graph: the target makes its nodes on every node of the source.
class CLink : public KivInput, public CArbolixBaseObject
{
public:
    explicit CLink(CTreeModel* model) : m_pModel(model) {}

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Link"; }
    bool IsPropertyVisible(const KivProperty* /*property*/) const override { return true; }

    /// Also deletes the target's nodes, which have nothing left to grow on.
    void ReleaseAll() override;

    CTreeModel* GetModel() const { return m_pModel; }

    /// Either end may be null. The link is named after them.
    CGenerator* GetSource() const { return m_pSource; }
    CGenerator* GetTarget() const { return m_pTarget; }
    void SetSource(CGenerator* source);
    void SetTarget(CGenerator* target);

private:
    void Rename();

    CTreeModel* m_pModel;
    CGenerator* m_pSource = nullptr;
    CGenerator* m_pTarget = nullptr;
};
