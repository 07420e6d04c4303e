// The model's life, and the objects that it owns.

#include "model/TreeModel.h"

#include "assets/Assets.h"
#include "core/KivNumberText.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/Axis.h"
#include "model/HeapTuning.h"
#include "model/ModelHost.h"
#include "model/ModelRenderer.h"
#include "model/SimpleLeaf.h"
#include "nodes/Link.h"
#include "nodes/NodeKinds.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

// Builds a model that already holds a root generator and its node, keeps the objects that belong
// to it, and tears them down again. The node templates come first because the root generator is
// made from the front one. The root node must exist before its generator is applied to it, and
// marking the root dirty leaves the growing to a later compute. Added objects move into owned
// lists, and callers get plain pointers back.
CTreeModel::CTreeModel()
    : m_vNodeTemplates(CreateNodeTemplates()), m_pAssets(std::make_unique<CAssets>(this)),
      m_pSimpleLeaf(std::make_unique<SMesh>(BuildSimpleLeafMesh())),
      m_pWindState(std::make_unique<CWindState>()), m_pLight(std::make_unique<KivLight>()),
      m_pAxis(std::make_unique<CAxis>()), m_pBatches(std::make_unique<CBatchTable>()),
      m_pRenderer(std::make_unique<CModelRenderer>(*this))
{
    TuneHeapForTrees();
    SetName("Tree Model");
    CreateTimelineCurves();

    CGenerator* const generator = CreateGenerator(this, m_vNodeTemplates.front().get());
    generator->SetLevel(0);
    generator->ApplyToNode(CreateRootNode(*generator), false, true);
    MarkRootDirty();

    m_pFan = std::make_unique<CFan>(this);
}

CTreeModel::~CTreeModel()
{
    // Set before anything is destroyed, so that code running during the teardown can tell that the
    // document and view are gone. With the host cleared, `GetHost` answers its default one.
    m_bClosing = true;
    m_pHost = nullptr;
    DestroyAllObjects();
    // Reset here rather than with the other members, so the fan goes while the rest of the model
    // still exists.
    m_pFan.reset();
}

KivGuid CTreeModel::GetClassId() const
{
    return {{0x849E89E6, 0x4914EE35, 0x2D9055A5, 0x913948E4}};
}

CModelHost& CTreeModel::GetHost() const
{
    // Shared by all models without a host, which spares callers a null test.
    static CModelHost none;
    return m_pHost ? *m_pHost : none;
}

CGenerator* CTreeModel::GetTreeGenerator() const
{
    const auto found = std::ranges::find_if(GetGenerators(), &CGenerator::IsRoot);
    return found != GetGenerators().end() ? *found : nullptr;
}

CForceObject* CTreeModel::GetForceAddedLast() const
{
    return GetForces().empty() ? nullptr : GetForces().back();
}

CNode* CTreeModel::GetNodeTemplate(unsigned index) const
{
    // A negative index is caught too: -1 wraps to the largest unsigned value, and the cast below
    // prints it as -1 again.
    if (index >= GetNodeTemplateCount())
    {
        KivPrintf("<error>[INTERNAL ERROR - CTreeModel::GetNodeTemplate( )]Node template index out "
                  "of range (%d not int [0, %d))",
                  static_cast<int>(index), static_cast<int>(GetNodeTemplateCount()));
        return nullptr;
    }
    return m_vNodeTemplates[index].get();
}

CNode* CTreeModel::FindNodeTemplate(std::string_view typeName) const
{
    const auto found = std::ranges::find(m_vNodeTemplates, typeName, &CNode::GetTypeName);
    return found != m_vNodeTemplates.end() ? found->get() : nullptr;
}

CGenerator* CTreeModel::AddGenerator(std::unique_ptr<CGenerator> generator)
{
    return m_cGenerators.Add(std::move(generator));
}

CLink* CTreeModel::AddLink(std::unique_ptr<CLink> link)
{
    return m_cLinks.Add(std::move(link));
}

CCollisionObject* CTreeModel::AddCollisionObject(std::unique_ptr<CCollisionObject> object)
{
    return m_cCollisionObjects.Add(std::move(object));
}

CForceObject* CTreeModel::AddForce(std::unique_ptr<CForceObject> force, const std::string& name)
{
    force->SetName(MakeUniqueName(name, force.get()));
    force->SetLodState(m_sLod.m_nCount, m_sLod.m_bEnabled);
    CForceObject* const added = m_cForces.Add(std::move(force));

    // With both flags false, only the forces receive the library's lists, which the new one still
    // lacks.
    OnMeshesChanged(false, false);
    OnMaterialsChanged(false, false);
    RebuildForceGroups();

    KivSysApp& app = KivSysApp::Get();
    if (!app.IsReadingDocument())
    {
        // Clearing must come first, or it would deselect the new force as well.
        app.SelectAll(false);
        added->SetSelected(true);
        app.SelectionChanged();
    }
    return added;
}

CStartNode* CTreeModel::CreateRootNode(CGenerator& generator)
{
    DestroyTree();

    // The cast is unchecked, so the generator must be one whose nodes are `CStartNode`. Ownership
    // passes to `m_pRootNode`; the child list and the generator get plain pointers.
    m_pRootNode.reset(static_cast<CStartNode*>(generator.CreateNode().release()));
    m_pRootNode->SetName("Tree");
    m_pRootNode->SetPosition(1.0f);
    m_pRootNode->SetDistributionParameter(1.0f);
    AddChild(m_pRootNode.get());
    generator.AddNode(m_pRootNode.get());
    return m_pRootNode.get();
}

std::string CTreeModel::MakeUniqueName(const std::string& name, const CForceObject* except) const
{
    // Without a space, `rfind` gives `npos` and the whole name is the base.
    const std::string base = name.substr(0, name.rfind(' '));
    bool taken = false;
    // Starting at 1 makes the first duplicate number 2: a second "Gravity" becomes "Gravity 2".
    int64_t highest = 1;
    for (const CForceObject* force : GetForces())
    {
        if (force == except)
        {
            continue;
        }
        const std::string_view other = force->GetName();
        taken = taken || other == name;
        // The last space must sit exactly where the base ends, so "Gravity Well 3" does not count
        // towards "Gravity".
        if (other.rfind(' ') == base.size() && other.starts_with(base))
        {
            highest = std::max<int64_t>(highest, ParseLeadingInt(other.substr(base.size())));
        }
    }
    return taken ? base + " " + std::to_string(highest + 1) : name;
}

std::string CTreeModel::MakeUniqueCollisionName(const std::string& base) const
{
    const std::vector<CCollisionObject*>& objects = GetCollisionObjects();
    // Takes the lowest free number, unlike the force names, which go past the highest: with "Box
    // 1" and "Box 3" present, the answer is "Box 2".
    for (int number = 1;; ++number)
    {
        std::string name = base + " " + std::to_string(number);
        if (std::ranges::find(objects, name, &CCollisionObject::GetName) == objects.end())
        {
            return name;
        }
    }
}
