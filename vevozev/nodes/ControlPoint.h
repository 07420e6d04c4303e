#pragma once

#include "math/KivMatrix3.h"
#include "nodes/StrokePolyline.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

class CNode;

/// One point of a hand-drawn node's Bezier chain, which the user can select and drag.
///
/// It hands each drag to its node as an offset, and keeps the two handles of an anchor in the
/// relation that the anchor's style asks for. The node owns its points and rebuilds them from its
/// stroke, so they are never saved.
class CControlPoint : public KivDisplayObject, public CArbolixBaseObject
{
public:
    using Chain = std::vector<std::unique_ptr<CControlPoint>>;

    /// Named and linked to each other, but not yet placed or known to the model.
    static Chain MakeChain(CNode& owner, int count);

    CControlPoint(CNode& owner, int index);

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Control Point"; }

    CNode* GetOwner() const { return m_pOwner; }
    int GetIndex() const { return m_iIndex; }
    bool IsAnchor() const { return m_pAnchor == this; }

    /// An anchor is its own anchor. The others are null at the ends of the chain.
    CControlPoint* GetAnchor() const { return m_pAnchor; }
    CControlPoint* GetInHandle() const { return m_pAnchor->m_pInHandle; }
    CControlPoint* GetOutHandle() const { return m_pAnchor->m_pOutHandle; }
    CControlPoint* GetPreviousAnchor() const { return m_pAnchor->m_pPrevious; }
    CControlPoint* GetNextAnchor() const { return m_pAnchor->m_pNext; }

    // For the node. None of these is reported back to it as an edit.

    /// `restPosition` is where the point would be without its offset.
    void SetPoints(const KivVec3& position, const KivVec3& restPosition);
    void SetStyle(EControlPointStyle style);

    /// A drag, times this matrix, is the offset in the stroke's own frame.
    void SetFrame(const KivMatrix3& frame);

    /// Draws the point so far from where it is, to make up for the node's sink.
    void SetDrawOffset(const KivVec3& offset) { m_vecDrawOffset = offset; }

    EControlPointStyle GetStyle() const;

    /// Moves an anchor's handles outward by a tenth of `amount` times their distance.
    void ScaleHandles(float amount);

    /// An anchor takes its handles along; with Alt held, the rest of the chain too.
    bool SetSelected(bool selected) override;

    bool IsActionProperty(const KivProperty* property) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    void OnTransformChanged(bool fromParent) override;

    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    enum ECommand
    {
        EDIT_GLOBAL,
        SELECT_NEXT,
        SELECT_PREVIOUS,
        SELECT_TO_END,
        SELECT_GROW,
        SELECT_SHRINK,
        ADD_AFTER,
        ADD_BEFORE,
        COMMAND_COUNT
    };

    ECommand FindCommand(const KivProperty* property) const;
    void RunCommand(ECommand command);
    void UpdateCommandEnables();
    bool IsOnlySelection() const;

    std::vector<CControlPoint*> GetHandles() const;
    bool SelectWithHandles(bool selected);
    void MoveSelectionTo(CControlPoint* anchor);
    void SelectToEnd();
    void RequestInsertionAfter(const CControlPoint* anchor);

    bool HasMovedTo(const KivVec3& position) const;
    void AlignOppositeHandle();

    KivVec3 GetDrawPosition() const;
    void DrawSprite(const SViewRecord& view) const;

    CNode* m_pOwner;
    int m_iIndex;
    CControlPoint* m_pAnchor = this;

    // Set on anchors only
    CControlPoint* m_pInHandle = nullptr;
    CControlPoint* m_pOutHandle = nullptr;
    CControlPoint* m_pPrevious = nullptr;
    CControlPoint* m_pNext = nullptr;

    KivProperty* m_pStyle = nullptr;
    std::array<KivProperty*, COMMAND_COUNT> m_apCommands{};

    KivMatrix3 m_matOffsetFrame;
    KivVec3 m_vecLastPosition;
    KivVec3 m_vecRestPosition;
    KivVec3 m_vecDrawOffset;
    bool m_bMovedByPartner = false;
};
