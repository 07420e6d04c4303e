/*
 * Combines a property's generated value with a node's optional edit of it. CreateNodeProperty
 * picks the form of the edit from the property's record: a curve, a list of one row or a plain
 * property. The getters read the edit by the same record, so both sides must agree on its form and
 * on the number that means "Generated", which is -1 for displacement maps and 0 for other choices.
 * IsUnassigned and ClearEdit share these neutral values, and the Update methods refill the asset
 * lists without losing a choice that still holds.
 */
#include "nodes/NodePropertyValue.h"

#include "core/KivMultiProperty.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

namespace
{

// An edit that chooses among the record's own options has "Generated" in front of them.
constexpr int c_iGenerated = 0;
// Follows from the list "Generated", "True", "False" that CreatePlainEdit builds; "False" is then
// 2.
constexpr int c_iEditTrue = 1;

// An edit of a material list needs 0 for "Generated", so it spells "no asset" differently.
constexpr int c_iEditNoAsset = -1;

// Displacement maps are numbered from 0.
constexpr int c_iGeneratedDisplacement = -1;

KivProperty* CreateCurveEdit(CNode& node, const SPropertyRecord& record)
{
    CSplineProperty* edit = AddSplineProperty(node, record.m_strName,
                                              {.m_bHasValue = record.m_bHasValue,
                                               .m_bHasProfileCurve = true,
                                               .m_bInteger = record.m_eKind == KPT_INTEGER,
                                               .m_bDistribution = record.m_bDistributionCurve,
                                               .m_bLodCurve = record.m_bLodCurve});
    edit->EnsureProfileSpline();
    return edit;
}

KivProperty* CreateListEdit(CNode& node, const SPropertyRecord& record)
{
    std::vector<std::string> columns = {":%d:Material"};
    if (record.m_bGeometryColumn)
    {
        // Geometry goes in front, which moves the material to column 1. GetMaterialEdit and
        // GetMeshEdit count on these places.
        columns.insert(columns.begin(), ":%d:Geometry");
    }

    KivMultiProperty* edit = node.AddMultiProperty(
        record.m_strName, columns, std::vector(columns.size(), KPT_INTEGER), KPF_SAVED);
    edit->SetBasic(!record.m_bAdvanced);
    // The list gets its one row here and can take no more, as the getters read row 0 only.
    edit->AddInstance();
    edit->SetMaxInstances(1);
    edit->SetEditable(false);
    return edit;
}

KivProperty* CreatePlainEdit(CNode& node, const SPropertyRecord& record)
{
    // A three-way edit is stored as an integer, since a boolean has no room for "Generated" beside
    // true and false.
    const bool isThreeWay =
        record.m_eKind == KPT_BOOLEAN && !record.m_bPlainBooleanOverride && !record.m_bCommand;
    KivProperty* edit =
        node.AddProperty(record.m_strName, isThreeWay ? KPT_INTEGER : record.m_eKind, KPF_SAVED);

    std::vector<std::string> choices = record.m_vChoices;
    if (isThreeWay)
    {
        choices = {"True", "False"};
    }
    if (!choices.empty())
    {
        // "Generated" takes place 0 and shifts the record's own choices up by one, which
        // GetEditedChoice undoes. The list of a refresh-bar record stays unshifted.
        if (isThreeWay || !record.m_bRefreshBar)
        {
            choices.insert(choices.begin(), "Generated");
        }
        edit->SetEnumeration(std::move(choices));
    }
    return edit;
}

/// Offers the built-in choices and then the assets. A current choice stays when `isKept` holds
/// for it or an asset of the list has it as id; any other falls back to the first choice.
template <typename TKept>
void OfferAssets(KivProperty& edit, AssetNames choices, const AssetNames& assets, TKept isKept)
{
    // `choices` must not be empty, as its first entry is the fallback.
    const int neutral = choices.front().m_iId;
    choices.insert(choices.end(), assets.begin(), assets.end());

    KivEnumeration list;
    for (const SAssetName& choice : choices)
    {
        list.m_vNames.push_back(choice.m_strName);
        list.m_vValues.push_back(choice.m_iId);
    }
    edit.SetEnumeration(std::move(list.m_vNames), std::move(list.m_vValues));

    const int current = edit.GetInt();
    const auto isAsset = [current](const SAssetName& asset) { return asset.m_iId == current; };
    // With assets 3 and 5 on offer, a current 5 stays, while a 7 that `isKept` turns down becomes
    // the first choice.
    if (!isKept(current) && std::ranges::none_of(assets, isAsset))
    {
        edit.SetInt(neutral);
    }
}

// A missing edit counts as "Generated". With 4 generated, choice 0 gives 4, choice 6 gives 6 and
// -1 gives c_iNoAsset; other negative choices pass through unchanged.
int CombineAssetChoice(const KivProperty* edit, int generated)
{
    const int choice = edit ? edit->GetInt() : c_iGenerated;
    if (choice == c_iGenerated)
    {
        return generated;
    }
    return choice == c_iEditNoAsset ? c_iNoAsset : choice;
}

void ReportNotACurve(const KivProperty& edit)
{
    KivPrintf("<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n",
              edit.GetName().c_str());
}

} // namespace

KivProperty* SNodePropertyValue::CreateNodeProperty(CNode& node, const SPropertyRecord& record)
{
    KivProperty* edit = nullptr;
    if (record.m_bNodeCurve)
    {
        edit = CreateCurveEdit(node, record);
    }
    else
    {
        edit =
            record.m_bMultiProperty ? CreateListEdit(node, record) : CreatePlainEdit(node, record);
    }
    // Set here for all three forms, so the record decides over the KPF_SAVED with which list and
    // plain edits are created.
    edit->SetSaved(record.m_bSaved);
    edit->SetBasic(!record.m_bAdvanced);
    return edit;
}

const SPropertyRecord& SNodePropertyValue::GetRecord() const
{
    return m_pNode->GetPropertyRecords()[m_iSlot];
}

CSplineProperty* SNodePropertyValue::GetCurveEdit() const
{
    // The cast rests on CreateNodeProperty, which makes a CSplineProperty for every record with
    // m_bNodeCurve.
    return m_pEdit && GetRecord().m_bNodeCurve ? static_cast<CSplineProperty*>(m_pEdit) : nullptr;
}

// An edit that is not a list is returned as it is, curves included, so callers can treat this as
// the main edit of any property.
KivProperty* SNodePropertyValue::GetMaterialEdit() const
{
    if (!m_pEdit || !m_pEdit->IsMultiProperty())
    {
        return m_pEdit;
    }
    // The flag serves as the column number: 0 when the material stands alone, 1 when geometry
    // comes before it.
    return static_cast<KivMultiProperty*>(m_pEdit)->GetChild(0, GetRecord().m_bGeometryColumn);
}

// Null unless the edit is a list with a geometry column; the helpers that take the result accept
// null as "no edit".
KivProperty* SNodePropertyValue::GetMeshEdit() const
{
    if (!m_pEdit || !m_pEdit->IsMultiProperty() || !GetRecord().m_bGeometryColumn)
    {
        return nullptr;
    }
    return static_cast<KivMultiProperty*>(m_pEdit)->GetChild(0, 0);
}

float SNodePropertyValue::GetEditFloat() const
{
    return m_pEdit ? m_pEdit->GetReal() : 0.0f;
}

int SNodePropertyValue::GetLinkedInt() const
{
    return m_pEdit ? m_pEdit->GetInt() : 0;
}

// Needs an edit: without one, GetCurveEdit gives null and m_pEdit is dereferenced. The same holds
// for GetEditedChoice, GetEditedBool and GetEditedIndex.
int SNodePropertyValue::AddEditToInt() const
{
    const CSplineProperty* curve = GetCurveEdit();
    const int edit = curve ? SaturateToInt(curve->GetValue() + 0.5f) : m_pEdit->GetInt();
    // The sum is formed in double because an int sum could overflow before it is saturated:
    // 2147483647 plus 1 is still exact here.
    return SaturateToInt(static_cast<double>(GetOwnInt()) + edit);
}

int SNodePropertyValue::GetEditedChoice() const
{
    const int choice = m_pEdit->GetInt();
    // Takes back the shift made by "Generated" in front of the list, so choice 3 is the record's
    // option 2.
    return choice == c_iGenerated ? GetOwnInt() : choice - 1;
}

bool SNodePropertyValue::GetEditedBool() const
{
    const int choice = m_pEdit->GetInt();
    return choice == c_iGenerated ? *m_pCell != 0.0 : choice == c_iEditTrue;
}

int SNodePropertyValue::GetEditedIndex() const
{
    const int choice = m_pEdit->GetInt();
    // Choices are not shifted here, because "Generated" is -1 and 0 is already a map.
    return choice == c_iGeneratedDisplacement ? GetOwnInt() : choice;
}

int SNodePropertyValue::GetEditedMaterial() const
{
    return CombineAssetChoice(GetMaterialEdit(), GetOwnInt());
}

double SNodePropertyValue::GetSecondaryCell() const
{
    const int cell = m_pNode->GetClass().GetSecondaryCell(m_iSlot);
    // A property without a secondary cell reads as 0.
    return cell == c_iNoSlot ? 0.0 : m_pNode->m_pCells[cell];
}

int SNodePropertyValue::GetEnum() const
{
    return CombineAssetChoice(GetMeshEdit(), SaturateToInt(GetSecondaryCell()));
}

float SNodePropertyValue::GetSecondaryValue() const
{
    return static_cast<float>(GetSecondaryCell());
}

std::string SNodePropertyValue::GetValueText() const
{
    // Only a plain or list edit supplies the text itself. A property with a curve edit goes on to
    // the generated value below.
    if (m_pEdit && !GetCurveEdit())
    {
        return m_pEdit->GetValueString();
    }

    // Only curve properties differ from node to node, so texts are not copied to the nodes.
    const CGenerator* generator = m_pNode->GetGenerator();
    // A curve property, or a node without a generator, shows the node's own number; otherwise the
    // generator's text is used.
    return generator && !GetRecord().IsCurve() ? generator->GetProperty(m_iSlot)->GetValueString()
                                               : KivVariant(GetOwnFloat()).GetString();
}

float SNodePropertyValue::GetEditedCurveValue(float x) const
{
    // Selecting a node creates its edits, and that alone must not change its shape.
    const float generated = m_pCurve ? m_pCurve->Evaluate(x) : 1.0f;
    const CSplineProperty* edit = GetCurveEdit();
    // The edit is added to the generated curve, so a flat zero edit changes nothing. A generated
    // 0.8 with an edit of 0.1 gives 0.9; without a generated curve the base is 1.
    return edit ? edit->GetProfileSpline()->Evaluate(x) + generated : generated;
}

// Without a generated curve this reports an error and leaves `positions` as it was, even if there
// is an edit.
void SNodePropertyValue::GetCurveSamples(int count, std::vector<float>& positions) const
{
    if (!m_pCurve)
    {
        if (m_pEdit)
        {
            ReportNotACurve(*m_pEdit);
        }
        else
        {
            KivPrintf("<error>[INTERNAL ERROR]Property improperly treated as curve.\n");
        }
        return;
    }

    // A negative count becomes 0 first, since the cast would turn -1 into a huge number of
    // samples.
    const auto parts = static_cast<unsigned>(std::max(count, 0));
    const CSplineProperty* edit = GetCurveEdit();
    if (edit && !edit->GetProfileSpline()->IsFlatZero())
    {
        edit->GetProfileDistribution(parts, positions, m_pCurve);
    }
    else
    {
        m_pCurve->GetDistribution(parts, positions);
    }
}

float SNodePropertyValue::FindParameterForValue(float value) const
{
    if (const CSplineProperty* edit = GetCurveEdit())
    {
        return edit->GetProfileSpline()->FindParameterForValue(value, m_pCurve);
    }
    // With neither an edit nor a curve, the value is its own parameter.
    return m_pCurve ? m_pCurve->FindParameterForValue(value) : value;
}

// GetMaterialEdit returns curve and plain edits too, so these two checks cover every form of edit.
bool SNodePropertyValue::IsDirty() const
{
    const auto isChanged = [](const KivProperty* edit) { return edit && edit->IsChanged(); };
    return isChanged(GetMaterialEdit()) || isChanged(GetMeshEdit());
}

// True when the edit has no effect of its own, and also when there is none. A curve edit needs
// both a zero value and a flat zero profile, a displacement choice needs -1, and the rest need 0
// in each column.
bool SNodePropertyValue::IsUnassigned() const
{
    if (!m_pEdit)
    {
        return true;
    }
    if (const CSplineProperty* curve = GetCurveEdit())
    {
        return curve->GetValue() == 0.0f && curve->GetProfileSpline()->IsFlatZero();
    }
    if (GetRecord().m_bDisplacementChoice)
    {
        return m_pEdit->GetInt() == c_iGeneratedDisplacement;
    }

    const auto isNeutral = [](const KivProperty* edit) { return !edit || edit->GetReal() == 0.0f; };
    // An action counts as unassigned whatever its value, so ClearEdit leaves it alone.
    return m_pEdit->IsAction() || (isNeutral(GetMaterialEdit()) && isNeutral(GetMeshEdit()));
}

void SNodePropertyValue::ClearEdit() const
{
    // Also catches a missing edit, so m_pEdit can be used without a check below, and an edit that
    // is already neutral is not written again.
    if (IsUnassigned())
    {
        return;
    }

    if (CSplineProperty* curve = GetCurveEdit())
    {
        curve->SetValue(0.0f);
        curve->SetProfileSpline(KivCurvePreset::Min);
    }
    else if (GetRecord().m_bDisplacementChoice)
    {
        m_pEdit->SetInt(c_iGeneratedDisplacement);
    }
    else
    {
        // A plain edit is reset through GetMaterialEdit alone, as GetMeshEdit is null for it; a
        // list with geometry has both columns reset.
        for (KivProperty* edit : {GetMaterialEdit(), GetMeshEdit()})
        {
            if (edit)
            {
                edit->SetValue(KivVariant(edit->GetType()));
            }
        }
    }
}

void SNodePropertyValue::UpdateMaterialChoices(const AssetNames& materials) const
{
    KivProperty* const edit = GetMaterialEdit();
    if (!edit || !GetRecord().m_bMaterialChoice)
    {
        return;
    }

    AssetNames builtIn = {{"Generated", c_iGenerated}};
    if (m_pNode->CanParentGenerators())
    {
        // Shares its number with "no asset", so GetEditedMaterial returns c_iNoAsset when
        // "Inherit" is chosen.
        builtIn.push_back({"Inherit", c_iEditNoAsset});
    }
    // "Inherit" stays chosen even where it is no longer offered.
    OfferAssets(*edit, std::move(builtIn), materials,
                [](int choice) { return choice == c_iGenerated || choice == c_iEditNoAsset; });
}

void SNodePropertyValue::UpdateMeshChoices(const AssetNames& meshes) const
{
    KivProperty* const edit = GetMeshEdit();
    if (!edit)
    {
        return;
    }

    const SPropertyRecord& record = GetRecord();
    // The second entry is the same choice under either label, so a stored edit keeps its number
    // whether the record says "Cards" or "None".
    AssetNames builtIn = {{"Generated", c_iGenerated},
                          {record.m_bOfferCards ? "Cards" : "None", c_iEditNoAsset}};
    if (record.m_bOfferInherited)
    {
        builtIn.push_back({"Inherit", c_iInheritedMesh});
    }
    if (record.m_bOfferSimpleLeaf)
    {
        builtIn.push_back({"Simple leaf", c_iSimpleLeafMesh});
    }
    // Keeps any number from c_iSimpleLeafMesh up to 0, whether or not the record offers it. Only a
    // positive id that is missing from `meshes` falls back to "Generated".
    OfferAssets(*edit, std::move(builtIn), meshes,
                [](int choice) { return choice <= c_iGenerated && choice >= c_iSimpleLeafMesh; });
}

void SNodePropertyValue::UpdateDisplacementChoices(const AssetNames& maps) const
{
    if (m_pEdit && GetRecord().m_bDisplacementChoice)
    {
        // Negative numbers are the built-in choices and are kept. The id of a map no longer listed
        // falls back to the first choice, "Generated".
        OfferAssets(*m_pEdit,
                    {{"Generated", c_iGeneratedDisplacement},
                     {"Noise", c_iNoiseDisplacement},
                     {"Use material", c_iMaterialDisplacement}},
                    maps, [](int choice) { return choice < 0; });
    }
}
