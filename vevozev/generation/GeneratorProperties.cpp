// A generator's properties: how they are made, and what the property bar is told about them.

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/GenerationAlgorithm.h"
#include "generation/Generator.h"
#include "generation/MaterialList.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

KivPropertyFlags GetFlags(const SPropertyRecord& record)
{
    return record.m_bSaved ? KPF_SAVED : KPF_NONE;
}

// Changes the displayed path and leaves the name the property was created with: "Generation:Sink"
// is shown as "Generation:Shared:Sink".
void ShowAsShared(KivProperty& property, const std::string& name)
{
    property.SetDisplayName("Generation:Shared:" + name);
}

CSplineProperty* AddSharedCurve(CGenerator& generator, const std::string& name,
                                const SCurveSetup& setup)
{
    CSplineProperty* const property = AddSplineProperty(generator, "Generation:" + name);
    setup.ApplyTo(*property);
    ShowAsShared(*property, name);
    return property;
}

// Gives a new property its default through the setter for its type. For the remaining types the
// default is taken when both it and the current value are strings, or neither is. Otherwise the
// property keeps the value it was created with.
void SetFirstValue(KivProperty& property, const KivVariant& value)
{
    switch (property.GetType())
    {
    case KPT_BOOLEAN:
        property.SetBool(value.GetBool());
        break;
    case KPT_INTEGER:
        property.SetInt(value.GetInt());
        break;
    case KPT_REAL:
        property.SetReal(value.GetReal());
        break;
    default:
        if (value.IsString() == property.GetValue().IsString())
        {
            property.SetValue(value);
        }
    }
}

// A material, displacement or enumeration choice is a pick and not a quantity, so
// CreatePlainProperty puts no clamp on it. Records that refresh the bar are left unclamped as
// well.
bool IsLimitedByRange(const SPropertyRecord& record)
{
    return !record.m_bMaterialChoice && !record.m_bDisplacementChoice && !record.m_bRefreshBar &&
           record.m_vChoices.empty();
}

// Compares pointers, not names or values. A null property would match a candidate that is itself
// null.
bool IsAnyOf(const KivProperty* property, std::initializer_list<const KivProperty*> candidates)
{
    return std::ranges::find(candidates, property) != candidates.end();
}

} // namespace

// ---- Making them

void CGenerator::CreateSharedProperties()
{
    SSharedProperties& shared = m_sShared;
    shared.m_pSizeScalar = AddSharedCurve(
        *this, "Size scalar",
        {.m_fValue = 1.0f, .m_sRange = c_sNotNegative, .m_fCascade = 1.0f, .m_bBasic = true});
    // The root has no siblings to vary against and no parent to read a curve from. ApplyRootScale
    // accordingly evaluates this curve at 0 and without a random stream.
    shared.m_pSizeScalar->GetFeatures().m_bHasVariance = !m_bTemplateIsRoot;
    shared.m_pSizeScalar->GetFeatures().m_bHasParentCurve = !m_bTemplateIsRoot;

    shared.m_pFirst = AddSharedCurve(*this, "First", {.m_bBasic = true});
    shared.m_pLast = AddSharedCurve(*this, "Last", {.m_fValue = 1.0f, .m_bBasic = true});
    shared.m_pSink = AddSharedCurve(*this, "Sink", {.m_fCascade = 1.0f});

    shared.m_pDegradationStyle =
        AddProperty("Generation:Degradation style", KPT_INTEGER, KPF_SAVED);
    shared.m_pDegradationStyle->SetEnumeration({"Default", "Never", "Always"});
    shared.m_pDegradationStyle->SetBasic(false);
    ShowAsShared(*shared.m_pDegradationStyle, "Degradation style");

    shared.m_pPruning = AddSharedCurve(
        *this, "Pruning", {.m_fValue = 1.0f, .m_bHasVariance = false, .m_fCascade = 1.0f});
    shared.m_pPruning->GetFeatures().m_bHasValue = false;

    shared.m_pMasks = AddListProperty("Generation:Masks", KPT_INTEGER, KPF_SAVED);
    shared.m_pMasks->SetBasic(false);

    shared.m_pAllowForces = AddProperty("Forces:Allow forces", KPT_BOOLEAN, KPF_SAVED);
    // Forces start out allowed. CreateNode and ApplyForcesToNode combine this switch with the one
    // of each force group, so turning it off disables all groups without touching their own
    // settings.
    shared.m_pAllowForces->SetBool(true);
}

// Runs once for a generator, from CreateDerivedProperties, either at the place the template asks
// for or after the last property.
void CGenerator::CreateSeedProperties()
{
    const auto addSeed = [this](const std::string& name)
    {
        KivProperty* const seed = AddProperty(name, KPT_INTEGER, KPF_SAVED);
        seed->SetInt(DrawSeed());
        seed->SetBasic(false);
        return seed;
    };

    m_sShared.m_pGenerationSeed = addSeed("Random Seeds:Generation");
    m_sShared.m_pForceSeed = addSeed("Random Seeds:Forces");
    // The order of the names is binding: a record's m_iSeed is an index into m_vSeeds, and so is
    // the index of a node's own random streams.
    for (const std::string& name : m_pTemplate->GetSeedNames())
    {
        m_vSeeds.push_back({.m_pProperty = addSeed(name)});
    }
    // Acts as a button, which OnAction answers, so there is no state worth saving.
    m_sShared.m_pRandomizeAll = AddProperty("Random Seeds:Randomize all", KPT_BOOLEAN, KPF_NONE);
}

// Two orders meet here. The template's property order decides when a property is made, while the
// slot decides where it is stored. With the order 2, 0, 1 the property of slot 2 is made first and
// still ends up in m_vProperties[2]. The order has to name each slot that has a record, since
// OnUpdate follows these pointers without a null check.
void CGenerator::CreateDerivedProperties()
{
    const std::span<const SPropertyRecord> records = GetRecords();
    // Both lists get their full size first, as the loop writes to slots in whatever order the
    // template gives. Entries of m_vNodeCurves that belong to no curve stay null, and
    // GetCurveProperty relies on that.
    m_vProperties.resize(records.size());
    m_vNodeCurves.resize(records.size());

    int position = 0;
    for (const int slot : m_pTemplate->GetPropertyOrder())
    {
        // The position is compared before it is raised, so a seed group position of 2 puts the
        // seeds after two properties.
        if (position++ == m_pTemplate->GetSeedGroupPosition())
        {
            CreateSeedProperties();
        }

        const SPropertyRecord& record = records[slot];
        m_vProperties[slot] = record.m_bMultiProperty ? CreateListProperty(record)
                              : record.IsCurve()      ? CreateCurveProperty(record)
                                                      : CreatePlainProperty(record);
        m_vProperties[slot]->SetBasic(!record.m_bAdvanced);
    }
    // The loop does not reach a position equal to the number of properties or beyond it. With 5
    // properties it tests 0 to 4, so a position of 5 leaves the seeds to be made here. They have
    // to exist in any case, because nodes are seeded from them.
    if (!m_sShared.m_pGenerationSeed)
    {
        CreateSeedProperties();
    }
}

// Makes the spline property and records its profile curve under the record's slot. That slot has
// to equal the record's index in GetRecords, since CreateDerivedProperties stores the returned
// property by index.
KivProperty* CGenerator::CreateCurveProperty(const SPropertyRecord& record)
{
    // Names for an enumeration make no sense on a curve. They are reported and ignored, and the
    // property is made all the same.
    if (!record.m_vChoices.empty())
    {
        KivPrintf("<error>Property '%s' in generator '%s' requested enumeration names for a spline "
                  "property.\n",
                  record.m_strName.c_str(), GetName().c_str());
    }

    CSplineProperty* const property =
        AddSplineProperty(*this, record.m_strName,
                          {.m_bHasValue = record.m_bHasValue,
                           .m_bHasVariance = record.m_bHasVariance,
                           .m_bHasParentCurve = record.m_bParentCurve,
                           .m_bHasProfileCurve = record.m_bNodeCurve,
                           .m_bInteger = record.m_eKind == KPT_INTEGER,
                           .m_bNoRandomOffset = record.m_bVarianceApart,
                           .m_bClampParentCurve = record.m_bClampParentCurve,
                           .m_bClampProfileCurve = record.m_bClampNodeCurve,
                           .m_bDistribution = record.m_bDistributionCurve,
                           .m_bLodCurve = record.m_bLodCurve});
    property->SetSaved(record.m_bSaved);
    property->SetValueRange({record.m_fMin, record.m_fMax});
    property->SetValue(record.m_vDefault.GetReal());
    property->SetVariance(record.m_vDefaultVariance.GetReal());
    property->SetParentLevel(record.m_iParentLevel);
    property->SetParentCascade(record.m_fParentCascade);

    // A curve that is not in use is the constant 1, and exists all the same for nodes to read.
    property->SetParentSpline(record.m_bParentCurve ? record.m_eParentCurvePreset
                                                    : KivCurvePreset::Max);
    property->SetProfileSpline(record.m_bNodeCurve ? record.m_eNodeCurvePreset
                                                   : KivCurvePreset::Max);
    // A non-null entry also marks the slot as a curve, which is what GetCurveProperty tests before
    // it casts.
    m_vNodeCurves[record.m_iSlot] = property->GetProfileSpline();
    return property;
}

// Makes a table with one row for each material on offer. ChooseListRow later picks a row for each
// node by its weight.
KivProperty* CGenerator::CreateListProperty(const SPropertyRecord& record)
{
    // The three lists describe the same columns and must stay parallel. With a geometry column
    // each of them gains an entry at the front, which gives Geometry, Material, Weight.
    std::vector<std::string> columns = {":%d:Material", ":%d:Weight"};
    std::vector<KivPropertyType> kinds = {KPT_INTEGER, KPT_CURVE};
    std::vector<KivVariant> defaults = {c_iNoAsset, 1.0f};
    if (record.m_bGeometryColumn)
    {
        columns.insert(columns.begin(), ":%d:Geometry");
        kinds.insert(kinds.begin(), KPT_INTEGER);
        defaults.insert(defaults.begin(),
                        record.m_bOfferSimpleLeaf ? c_iSimpleLeafMesh : c_iNoAsset);
    }

    KivMultiProperty* const list =
        AddMultiProperty(record.m_strName, columns, kinds, GetFlags(record));
    list->SetBasic(!record.m_bAdvanced);
    list->SetDefaultValues(defaults);
    // A new list starts with one row to edit. While a document is being read none is added, so
    // that the list does not begin with a row the document never held.
    if (!KivSysApp::Get().IsReadingDocument())
    {
        list->AddInstance();
    }
    // The first list to be made becomes the lead, whose row the other lists follow under a custom
    // profile. First means first in the template's property order, which need not be the lowest
    // slot.
    if (m_iLeadMaterialGroup == c_iNoSlot)
    {
        m_iLeadMaterialGroup = record.m_iSlot;
    }
    return list;
}

KivProperty* CGenerator::CreatePlainProperty(const SPropertyRecord& record)
{
    KivProperty* const property = AddProperty(record.m_strName, record.m_eKind, GetFlags(record));
    SetFirstValue(*property, record.m_vDefault);

    // The order of the two tests matters: SetEnumeration is tried just for records that have
    // choices, and its refusal means that the property is not an integer.
    if (!record.m_vChoices.empty() && !property->SetEnumeration(record.m_vChoices))
    {
        KivPrintf("<error>Property '%s' in generator '%s' requested enumeration names for a "
                  "non-integer property.\n",
                  record.m_strName.c_str(), GetName().c_str());
    }
    // Booleans and other kinds have no limits, so the range goes to the clamp that matches the
    // record's kind.
    if (IsLimitedByRange(record) && record.m_eKind == KPT_INTEGER)
    {
        property->SetClampInt(SaturateToInt(record.m_fMin), SaturateToInt(record.m_fMax));
    }
    if (IsLimitedByRange(record) && record.m_eKind == KPT_REAL)
    {
        property->SetClampReal(record.m_fMin, record.m_fMax);
    }
    return property;
}

// ---- Finding them

KivProperty* CGenerator::GetProperty(int slot) const
{
    // A bad slot is reported and gives null, which GetCurveProperty and GetListProperty pass on to
    // their callers.
    if (slot < 0 || slot >= std::ssize(m_vProperties))
    {
        KivPrintf("<error>[INTERNAL ERROR]Property for index '%d' on generator '%s' not found.\n",
                  slot, GetName().c_str());
        return nullptr;
    }
    return m_vProperties[slot];
}

CSplineProperty* CGenerator::GetCurveProperty(int slot) const
{
    KivProperty* const property = GetProperty(slot);
    // The property is tested first because it proves the slot to be in range for m_vNodeCurves
    // too, the two lists having the same size. The cast rests on the curve entry being there.
    return property && m_vNodeCurves[slot] ? static_cast<CSplineProperty*>(property) : nullptr;
}

KivMultiProperty* CGenerator::GetListProperty(int slot) const
{
    KivProperty* const property = GetProperty(slot);
    return property && property->IsMultiProperty() ? static_cast<KivMultiProperty*>(property)
                                                   : nullptr;
}

// A cell of a list resolves to the slot of the list itself: the weight in the third row of the
// list in slot 4 gives 4. A null property, or one that is not held in a slot, gives c_iNoSlot.
int CGenerator::FindSlot(const KivProperty* property) const
{
    const auto holdsProperty = [property](const KivProperty* candidate)
    {
        if (candidate && property->IsGeneratedChild() && candidate->IsMultiProperty())
        {
            const auto cells = static_cast<const KivMultiProperty*>(candidate)->GetAllChildren();
            return std::ranges::find(cells, property) != cells.end();
        }
        return candidate == property;
    };

    const auto found =
        property ? std::ranges::find_if(m_vProperties, holdsProperty) : m_vProperties.end();
    return found == m_vProperties.end() ? c_iNoSlot
                                        : static_cast<int>(found - m_vProperties.begin());
}

// A slot out of range is ignored without a message, unlike in GetProperty. The update runs before
// the nodes are marked.
void CGenerator::SetPropertyInt(int value, int slot)
{
    if (slot >= 0 && slot < std::ssize(m_vProperties))
    {
        m_vProperties[slot]->SetInt(value);
        Update();
        MarkNodesDirty();
    }
}

// ---- What the property bar asks

bool CGenerator::IsActionProperty(const KivProperty* property) const
{
    // Until the generator is constructed and has a template, the base class alone decides. The
    // checks come first because the template is called behind them.
    return KivInput::IsActionProperty(property) ||
           (m_bConstructed && m_pTemplate &&
            (property == m_sShared.m_pRandomizeAll ||
             m_pTemplate->IsGeneratorCommandProperty(property, *this)));
}

void CGenerator::OnAction(KivProperty* property)
{
    const KivSysApp& app = KivSysApp::Get();
    // Values that are restored by a document or an undo step are not presses of a button. Without
    // this return, loading could randomize the generator or run a template's command.
    if (app.IsReadingDocument() || app.IsApplyingUndo())
    {
        return;
    }

    if (property == m_sShared.m_pRandomizeAll)
    {
        Randomize();
    }
    else if (const int slot = FindSlot(property); slot != c_iNoSlot && !m_vNodes.empty())
    {
        // The command is defined by the node type, so any node could answer, and the first one
        // does so on behalf of the generator. Without nodes nothing happens here.
        m_vNodes.front()->OnGeneratorCommand(slot, *this);
    }
    KivInput::OnAction(property);
}

// The key properties are the seeds: the two shared ones and those named by the template.
bool CGenerator::IsKeyProperty(const KivProperty* property) const
{
    return IsAnyOf(property, {m_sShared.m_pGenerationSeed, m_sShared.m_pForceSeed}) ||
           std::ranges::find(m_vSeeds, property, &SSeed::m_pProperty) != m_vSeeds.end();
}

bool CGenerator::IsForceProperty(const KivProperty* property) const
{
    return std::ranges::any_of(m_vForceGroups, [property](const CForceGroup& group)
                               { return group.GetProperty() == property; });
}

/// The root and hand-drawn generators place nothing, and have no use for what steers that.
bool CGenerator::IsHiddenForRole(const KivProperty* property) const
{
    const bool generationOff = m_bTemplateIsRoot || m_bHandDrawn;
    // Algorithms that are not in use are asked as well, so that they can hide their own
    // properties. The last argument tells each whether it is the current one, and one vote is
    // enough to hide.
    for (const auto& algorithm : m_vAlgorithms)
    {
        if (algorithm->HidesProperty(property, generationOff, algorithm.get() == &GetAlgorithm()))
        {
            return true;
        }
    }

    const SSharedProperties& shared = m_sShared;
    if (generationOff && IsAnyOf(property, {shared.m_pGenerationSeed, shared.m_pFirst,
                                            shared.m_pLast, shared.m_pPruning}))
    {
        return true;
    }
    // A hand-drawn generator keeps these, as its nodes still take forces, size and sink. For the
    // root they are hidden too.
    return m_bTemplateIsRoot && (IsForceProperty(property) ||
                                 IsAnyOf(property, {shared.m_pForceSeed, shared.m_pAllowForces,
                                                    shared.m_pSink, shared.m_pDegradationStyle,
                                                    shared.m_pRandomizeAll, shared.m_pMode}));
}

// The tests run from the general to the particular: the generator's role, the force seed, the
// template's seeds, the collections, and last the template's own judgement. The first one that
// applies settles the matter, and without a template everything is shown.
bool CGenerator::IsPropertyVisible(const KivProperty* property) const
{
    if (!RequireTemplate())
    {
        return true;
    }

    m_sShared.m_pMode->UpdateContainer();
    if (IsHiddenForRole(property))
    {
        return false;
    }
    if (property == m_sShared.m_pForceSeed)
    {
        return !m_vForceGroups.empty();
    }

    const auto seed = std::ranges::find(m_vSeeds, property, &SSeed::m_pProperty);
    if (seed != m_vSeeds.end())
    {
        // The position in m_vSeeds is the seed number the template knows, as both follow
        // GetSeedNames.
        return m_pTemplate->IsSeedVisible(static_cast<int>(seed - m_vSeeds.begin()), *this);
    }

    const auto collection =
        std::ranges::find(m_vCollections, property, &SCollectionEntry::m_pProperty);
    // A collection's property needs a template that supports collections and a mesh that still is
    // one. Passing this test does not show it yet, since the template is asked afterwards.
    if (collection != m_vCollections.end() &&
        !(m_pTemplate->SupportsCollections() &&
          m_pModel->GetAssets().IsCollectionMesh(collection->m_iId)))
    {
        return false;
    }
    return m_pTemplate->IsGeneratorPropertyVisible(property, *this);
}

bool CGenerator::IsPropertyVisibleByIndex(int slot) const
{
    // Checks the range itself instead of calling GetProperty, which would print an error for a
    // slot that is merely absent.
    return slot >= 0 && slot < std::ssize(m_vProperties) && IsPropertyVisible(m_vProperties[slot]);
}

bool CGenerator::IsOmittedFromTemplate(const KivProperty* property) const
{
    if (!RequireTemplate() || IsForceProperty(property))
    {
        return true;
    }

    // The built-in leaf shapes need no asset, so a template can bring them along.
    const int slot = FindSlot(property);
    if (slot != c_iNoSlot && property->IsMultiProperty() && GetRecords()[slot].m_bGeometryColumn &&
        GetRecords()[slot].m_bOfferSimpleLeaf)
    {
        const SMaterialList list(*m_vProperties[slot], GetRecords()[slot]);
        for (size_t row = 0; row < list.GetRowCount(); ++row)
        {
            // Ids up to and including c_iNoAsset refer to no mesh asset. One such row is enough to
            // keep the whole list in the template, whatever the other rows hold.
            if (list.Geometry(row).GetInt() <= c_iNoAsset)
            {
                return false;
            }
        }
    }
    return m_pTemplate->IsSpecialProperty(property, *this);
}

// Without a template the caller's groups are left as they were, not emptied.
void CGenerator::BuildPropertyGroups(std::vector<SToolbarGroup>& groups) const
{
    if (m_pTemplate)
    {
        groups = m_pTemplate->GetPropertyGroups(this);
    }
}
