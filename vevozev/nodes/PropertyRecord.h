#pragma once

#include "core/KivVariant.h"
#include "math/KivBezierSpline.h"

#include <cfloat>
#include <string>
#include <vector>

inline constexpr int c_iNoSlot = -1;
inline constexpr int c_iNoSeed = -1;

/// One parameter of a kind of node. A generator makes a property of it, each node keeps a value
/// for it, and a selected node offers a property with which to edit that value.
///
/// Tables of these are written with designated initialisers, which must keep the order below.
struct SPropertyRecord
{
    /// Whether the generator's property is a `CSplineProperty`.
    bool IsCurve() const { return m_bParentCurve || m_bNodeCurve || m_bCurveProperty; }

    /// Whether a node keeps a second number: the variance, or the mesh of the chosen row.
    bool HasSecondaryValue() const { return m_bVarianceApart || m_bGeometryColumn; }

    int m_iSlot = c_iNoSlot; ///< The index of the node's value and of the generator's property.
    std::string m_strName{};
    KivPropertyType m_eKind = KPT_REAL;
    std::vector<std::string> m_vChoices{}; ///< Of an integer, for the values from 0 on.

    // The number
    KivVariant m_vDefault = 0;
    KivVariant m_vDefaultVariance = 0;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    int m_iSeed = c_iNoSeed; ///< The node's stream that draws the variance or the row.

    // The curves
    bool m_bParentCurve = false;
    KivCurvePreset m_eParentCurvePreset = KivCurvePreset::Max;
    bool m_bNodeCurve = false;
    KivCurvePreset m_eNodeCurvePreset = KivCurvePreset::LinearGrowth;
    bool m_bCurveProperty = false; ///< A curve property even without curves.
    bool m_bHasValue = true;
    bool m_bHasVariance = true;
    bool m_bVarianceApart = false;    ///< Nodes get the variance itself instead of a draw.
    bool m_bValueTimesRandom = false; ///< Nodes get the value times one more draw.
    bool m_bClampParentCurve = false;
    bool m_bClampNodeCurve = false;
    bool m_bDistributionCurve = false;
    bool m_bLodCurve = false;
    float m_fParentCascade = 0.0f;
    int m_iParentLevel = 0;

    // Choices among assets
    bool m_bMaterialChoice = false;
    bool m_bMultiProperty = false;  ///< A weighted list of materials, of which a node draws one.
    bool m_bGeometryColumn = false; ///< Each row of that list also names a mesh.
    bool m_bOfferCards = false;
    bool m_bOfferSpikes = false;
    bool m_bOfferInherited = false;
    bool m_bOfferSimpleLeaf = false;
    bool m_bDisplacementChoice = false;
    int m_iLinkedProperty = c_iNoSlot; ///< The displacement source of a material list's part.

    // What a change sets off
    bool m_bRecomputeNode = false;
    bool m_bRecomputeGeometry = false;
    bool m_bRegenerate = false; ///< The generator places its nodes anew.
    bool m_bRefitHandDrawn = false;
    bool m_bInvalidateRenderBatches = false;
    bool m_bUpdateEnables = false;
    bool m_bRefreshBar = false; ///< And nothing else: it only chooses what the bar shows.
    bool m_bRefreshBarIfSelected = false;

    // How it is shown and stored
    bool m_bCommand = false;              ///< A button.
    bool m_bPlainBooleanOverride = false; ///< A node's edit has no "Generated" choice.
    bool m_bAdvanced = false;
    bool m_bSaved = true;
};
