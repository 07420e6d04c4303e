#pragma once

#include "math/KivMatrix3.h"
#include "nodes/StrokePolyline.h"

#include <vector>

class KivXMLInterface;

/// What a hand-drawn node keeps of the user's stroke.
///
/// The chain of control points exists twice: in model space as it was drawn, and in the frame that
/// the stroke started in. The node's path follows the second, so that it moves with the parent.
/// That chain is empty or whole until anchors are deleted, which may leave less than a segment, or
/// a chain that starts at a handle; only its whole segments from the start make a path. It has one
/// style a point, and one offset a point or none at all.
struct SHandDrawnStroke
{
    void SetStart(const KivVec3& position, const KivMatrix3& frame);

    /// Fits both chains to the drawn points. The vertical start applies to the second only.
    void Fit(const SStrokeFit& fit);

    /// A point of the second chain where the user dragged it.
    KivVec3 GetEditedPoint(size_t index) const;

    /// Splits the segment after an anchor, or adds a segment after the last anchor.
    void InsertAfterAnchor(int index);

    /// Marks the anchor with its two handles, or an end with the two points next to it. False, with
    /// nothing marked, for a chain of two points or fewer.
    bool MarkAnchorForDeletion(int index);
    void DeleteMarkedAnchors();

    void WriteXml(KivXMLInterface& xml) const;

    enum class EReadResult
    {
        Read,
        Damaged ///< The stored lists are damaged or do not fit each other.
    };

    /// Each list takes exactly the count stored with it. A chain that ends in a partial segment is
    /// kept as it is; whatever builds from the chain looks at whole chains only.
    EReadResult ReadXml(KivXMLInterface& xml);

    std::vector<KivVec3> m_vDrawnPoints;   ///< In model space.
    std::vector<KivVec3> m_vControlPoints; ///< In model space.

    std::vector<KivVec3> m_vTransformedControlPoints; ///< In the start frame.
    std::vector<KivVec3> m_vControlPointOffsets;      ///< In the start frame, at the start scale.
    std::vector<EControlPointStyle> m_vControlPointStyles;
    std::vector<bool> m_vDeletionMarks; ///< One a point, or none.

    KivVec3 m_vecStartPos;
    KivMatrix3 m_matStart;
    KivMatrix3 m_matStartInverse;
    float m_fStartSizeScalar = 1.0f;    ///< The parent's scale when the stroke began.
    float m_fControlPointScalar = 1.0f; ///< The fit's spacing without the node's smoothing.
    bool m_bDirty = false;              ///< Control points moved since the points were drawn.

    // Where a generated node's bark began, for the drawn path to match its roll to
    KivVec3 m_vecCursorPosition;
    KivVec3 m_vecCursorDirection = c_vecUnitX;
    float m_fCursorValue = 0.0f;
    bool m_bCursorValid = false;

    // Written by the node kind when it builds its path
    float m_fRollCorrection = 0.0f;
    bool m_bPlaced = false;
};
