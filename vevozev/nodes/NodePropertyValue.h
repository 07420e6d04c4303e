#pragma once

#include "assets/AssetName.h"
#include "math/KivBezierSpline.h"
#include "math/Saturate.h"

class CNode;
class CSplineProperty;
class KivProperty;
class KivVariant;
struct SPropertyRecord;

/// One parameter of one node, as `CNode::Value` hands it out: what the generator drew for the node,
/// combined with the user's edit of that node if there is one.
///
/// This is a view, cheap to make and to copy; the node itself keeps just one number for the slot.
/// It is good until the node is next selected. Reading may happen on any thread.
struct SNodePropertyValue
{
    // The value that node code works with

    /// The generated number plus the edit.
    float GetFloat() const
    {
        return Limit(m_pEdit ? GetOwnFloat() + GetEditFloat() : GetOwnFloat());
    }

    /// Many ranges are open, and products of numbers near the end of float would overflow.
    static float Limit(float value) { return std::clamp(value, -0x1p31f, 0x1p31f); }

    /// A count: the generated number plus the edit.
    int GetIntWithEdit() const { return m_pEdit ? AddEditToInt() : GetOwnInt(); }

    /// A choice from the record's list, where the edit replaces the generated one.
    int GetInt() const { return m_pEdit ? GetEditedChoice() : GetOwnInt(); }
    bool GetBool() const { return m_pEdit ? GetEditedBool() : *m_pCell != 0.0; }

    /// The choice of a displacement source.
    int GetIndex() const { return m_pEdit ? GetEditedIndex() : GetOwnInt(); }

    /// The material and the mesh that were drawn from a material list; 0 for none.
    int GetAssetChoice() const { return m_pEdit ? GetEditedMaterial() : GetOwnInt(); }
    int GetEnum() const;

    /// The variance of a record that keeps it apart.
    float GetSecondaryValue() const;

    std::string GetValueText() const;

    // The curve along the node: the generator's plus the edit's

    /// 1 for a record that is no curve property.
    float GetCurveValue(float x) const
    {
        if (m_pEdit)
        {
            return GetEditedCurveValue(x);
        }
        return m_pCurve ? m_pCurve->Evaluate(x) : 1.0f;
    }

    /// Whether there is a curve along the node to evaluate, the generator's or the edit's.
    bool HasCurve() const { return m_pCurve != nullptr || GetCurveEdit() != nullptr; }

    /// `count + 1` positions from 0 to 1, closer together where the curve is high.
    void GetCurveSamples(int count, std::vector<float>& positions) const;
    float FindParameterForValue(float value) const;

    // The two parts on their own

    float GetOwnFloat() const { return static_cast<float>(*m_pCell); }
    int GetOwnInt() const { return SaturateToInt(*m_pCell); }

    /// Null until the node has been selected or edited. The getters answer 0 until then.
    KivProperty* GetEdit() const { return m_pEdit; }
    CSplineProperty* GetCurveEdit() const;
    float GetEditFloat() const;
    int GetLinkedInt() const;

    // The edit. These belong to the GUI thread.

    /// Whether the edit changed since the node's last update.
    bool IsDirty() const;

    /// Whether the edit leaves the generated value as it is.
    bool IsUnassigned() const;
    void ClearEdit() const;

    /// A material list's edit has a cell for the material, and may have one for the mesh.
    KivProperty* GetMaterialEdit() const;
    KivProperty* GetMeshEdit() const;

    /// Each concerns only the records that offer such assets. A choice that is gone is dropped.
    void UpdateMaterialChoices(const AssetNames& materials) const;
    void UpdateMeshChoices(const AssetNames& meshes) const;
    void UpdateDisplacementChoices(const AssetNames& maps) const;

    /// Adds the property with which the user edits a record's value on one node.
    static KivProperty* CreateNodeProperty(CNode& node, const SPropertyRecord& record);

    const SPropertyRecord& GetRecord() const;

private:
    friend class CNode;

    SNodePropertyValue(const CNode& node, int slot, const double* cell,
                       const KivBezierSpline* curve, KivProperty* edit)
        : m_pNode(&node), m_iSlot(slot), m_pCell(cell), m_pCurve(curve), m_pEdit(edit)
    {
    }

    int AddEditToInt() const;
    int GetEditedChoice() const;
    bool GetEditedBool() const;
    int GetEditedIndex() const;
    int GetEditedMaterial() const;
    float GetEditedCurveValue(float x) const;
    double GetSecondaryCell() const;

    const CNode* m_pNode;
    int m_iSlot;
    const double* m_pCell;
    const KivBezierSpline* m_pCurve;
    KivProperty* m_pEdit;
};
