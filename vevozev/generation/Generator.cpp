/*
 * Ties a node template to the placement modes, and passes on to the template what depends on the
 * kind of node. Placement runs through the algorithm that the current mode selects, which fills a
 * run that is finished only on success. Regeneration is requested by marking nodes of the linked
 * parent generators, not by building nodes here. A generator without a template stays usable, but
 * places nothing.
 */
#include "generation/Generator.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ClassicMode.h"
#include "generation/NumberModes.h"
#include "generation/PlacementRun.h"
#include "generation/StepModes.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"

#include <random>

namespace
{

// One engine serves all generators and is seeded at first use.
std::mt19937& GetSeedSource()
{
    static std::mt19937 source(std::random_device{}());
    return source;
}

// Visits only the visible nodes of the generators that link to this one.
template <typename TOperation>
void ForEachParentNode(const CGenerator& generator, TOperation operation)
{
    CTreeModel::Generators parents;
    generator.GetModel()->GetLinkSources(&generator, parents);
    for (const CGenerator* parent : parents)
    {
        std::ranges::for_each(parent->GetVisibleNodes(), operation);
    }
}

} // namespace

CGenerator::CGenerator(CTreeModel* model, CNode* nodeTemplate)
    : m_pModel(model), m_pTemplate(nodeTemplate),
      m_bTemplateIsRoot(dynamic_cast<CStartNode*>(nodeTemplate) != nullptr)
{
    // The modes add their properties to this generator and must exist before GetAlgorithm is
    // called below.
    CreateAlgorithms();
    CreateSharedProperties();
    if (RequireTemplate())
    {
        SetName(m_pTemplate->GetTypeName());
        CreateDerivedProperties();
        m_pTemplate->UpdatePropertyFlags(*this);
    }
    GetAlgorithm().UpdatePropertyFlags();

    Update();
    m_bConstructed = true;
}

CGenerator::~CGenerator() = default;

void CGenerator::CreateAlgorithms()
{
    m_sShared.m_pMode = AddProperty("Generation:Mode", KPT_INTEGER, KPF_SAVED);
    // The options, the algorithms pushed below and EGenerationMode must keep the same order, since
    // the mode's number is the index into the list.
    m_sShared.m_pMode->SetEnumeration(
        {"Classic", "Proportional", "Proportional steps", "Absolute", "Absolute steps"});

    m_vAlgorithms.push_back(std::make_unique<CGenAlgClassic>(*this));
    m_vAlgorithms.push_back(std::make_unique<CGenAlgProportional>(*this));
    m_vAlgorithms.push_back(std::make_unique<CGenAlgProportionalSteps>(*this));
    m_vAlgorithms.push_back(std::make_unique<CGenAlgAbsoluteNumber>(*this));
    m_vAlgorithms.push_back(std::make_unique<CGenAlgAbsoluteSteps>(*this));
}

KivGuid CGenerator::GetClassId() const
{
    return m_pTemplate ? m_pTemplate->GetSecondaryClassId() : KivGuid();
}

std::string CGenerator::GetTypeName() const
{
    return m_pTemplate ? m_pTemplate->GetTypeName() + " Generator" : "Generator";
}

void CGenerator::ReleaseAll()
{
    // The nodes go before the base class releases its part.
    DeleteAllNodes();
    KivInput::ReleaseAll();
}

bool CGenerator::RequireTemplate() const
{
    if (!m_pTemplate)
    {
        KivPrintf("<error>[INTERNAL ERROR - '%s']No template node, computing for this generator "
                  "disabled.\n",
                  GetName().c_str());
    }
    return m_pTemplate != nullptr;
}

std::span<const SPropertyRecord> CGenerator::GetRecords() const
{
    return m_pTemplate ? m_pTemplate->GetPropertyRecords() : std::span<const SPropertyRecord>();
}

CGenerationAlgorithm& CGenerator::GetAlgorithm() const
{
    // The index is not checked, so the mode must be one of those created.
    return *m_vAlgorithms[static_cast<size_t>(m_eMode)];
}

std::vector<CGenerator*> CGenerator::GetTargets() const
{
    CTreeModel::Generators targets;
    m_pModel->GetLinkTargets(this, targets);
    return targets;
}

bool CGenerator::HasNoVisibleChildren() const
{
    // Also true when there are no targets at all.
    return std::ranges::all_of(GetTargets(), &CGenerator::IsHidden);
}

// ---- Generating

bool CGenerator::GeneratePlacements(uint32_t parentNumber, std::vector<SChildPlacement>& placements,
                                    float lengthRatio, const CNode& parent) const
{
    if (!m_pTemplate)
    {
        // True means failure, as it does for the algorithms.
        return true;
    }
    if (m_bHandDrawn)
    {
        // Counts as success, with no placements added.
        return false;
    }

    m_sShared.m_pMode->UpdateContainer();
    const float extent = m_pTemplate->GetGenerationMultiplier(*this) * lengthRatio;
    // Written as a negation so that a NaN fails too; the algorithms rely on an extent above 0.
    if (!(extent > 0.0f))
    {
        return true;
    }

    CPlacementRun run(*this, parent, parentNumber, placements);
    if (GetAlgorithm().Generate(run, extent))
    {
        return true;
    }
    run.Finish();
    return false;
}

void CGenerator::SetClassicCount(int count)
{
    // Pending changes are taken in first, before the mode is set here.
    UpdateIfPending();
    m_eMode = EGenerationMode::Classic;
    // The cast is valid only because the mode was set to Classic just above.
    static_cast<CGenAlgClassic&>(GetAlgorithm()).ApplyCount(count);
}

void CGenerator::SetHandDrawn(bool handDrawn)
{
    // Only the change to hand-drawn switches forces off. Repeating the call leaves a later choice
    // alone, and going back does not switch them on again.
    const bool becomesDrawn = handDrawn && !m_bHandDrawn;
    m_bHandDrawn = handDrawn;
    if (becomesDrawn && m_pTemplate)
    {
        m_sShared.m_pAllowForces->SetBool(false);
        m_pTemplate->OnHandDrawn(*this);
    }
}

void CGenerator::MarkNodesDirty()
{
    std::ranges::for_each(m_vVisibleNodes, &CNode::MarkDirty);
}

void CGenerator::MarkNodesChildrenDirty()
{
    std::ranges::for_each(m_vVisibleNodes, &CNode::MarkChildrenDirty);
}

void CGenerator::MarkParentNodesChildrenDirty()
{
    ForEachParentNode(*this, &CNode::MarkChildrenDirty);
}

void CGenerator::ClearParentNodeAssetCaches()
{
    ForEachParentNode(*this, &CNode::ClearAssetCaches);
}

void CGenerator::ClearAndRegenerate()
{
    // Marking the parents is what asks for new children; this method makes none itself.
    MarkParentNodesChildrenDirty();
    DeleteAllNodes();
}

void CGenerator::ResetNodes()
{
    MarkParentNodesChildrenDirty();
    // Goes through the full node list, where the marking methods take only the visible ones.
    for (CNode* node : m_vNodes)
    {
        node->ClearNodeEdits();
        node->DeleteStroke();
    }
}

void CGenerator::ResetIfNotRoot()
{
    if (m_iLevel != 0)
    {
        ResetNodes();
    }
}

// ---- Seeds

void CGenerator::SetSeedSource(uint32_t seed)
{
    // After the same seed, DrawSeed gives the same sequence again.
    GetSeedSource().seed(seed);
}

int CGenerator::DrawSeed()
{
    // Dropping one of the 32 bits keeps the result within a signed int: the largest draw becomes
    // 2147483647, and none is negative.
    return static_cast<int>(GetSeedSource()() >> 1);
}

void CGenerator::Randomize()
{
    if (!m_pTemplate)
    {
        return;
    }

    // The undo step has to be added before the seeds change.
    KivSysApp::Get().AddUndoStep(this, "randomize");
    // A hand-drawn generator skips placement, so its generation seed is left alone.
    if (!m_bHandDrawn)
    {
        m_sShared.m_pGenerationSeed->SetInt(DrawSeed());
    }
    m_sShared.m_pForceSeed->SetInt(DrawSeed());
    for (const SSeed& seed : m_vSeeds)
    {
        seed.m_pProperty->SetInt(DrawSeed());
    }
    Update();
}

// ---- What the template does for the generator

void CGenerator::ComputeGrowthRange()
{
    // Without a template the range falls back to its default and keeps no earlier value.
    m_sGrowthRange = m_pTemplate ? m_pTemplate->ComputeGrowthRange(*this) : SGrowthRange();
}

void CGenerator::ResetGrowth()
{
    if (m_pTemplate)
    {
        m_pTemplate->ResetGrowthProperties(*this);
    }
    // Resets every mode, not just the active one, so switching modes later finds them reset too.
    std::ranges::for_each(m_vAlgorithms, &CGenerationAlgorithm::ResetAlignment);
}

void CGenerator::ResetLodBasis()
{
    if (m_pTemplate)
    {
        m_pTemplate->ResetLodBasisData(*this);
    }
}

void CGenerator::ApplyWindWizard(int group, bool resetWeight)
{
    if (m_pTemplate)
    {
        m_pTemplate->ApplyWindWizard(*this, group, resetWeight);
    }
}

void CGenerator::ResetWind()
{
    if (m_pTemplate)
    {
        m_pTemplate->ResetWindProperties(*this);
    }
    // Happens even without a template.
    MarkNodesDirty();
}

void CGenerator::DrawIcon() const
{
    // Unlike the methods above, this one reports a missing template.
    if (RequireTemplate())
    {
        m_pTemplate->DrawGeneratorIcon(*this);
    }
}
