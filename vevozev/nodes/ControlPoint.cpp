/*
 * Turns drags, style changes and button presses on the points of a Bezier chain into edits of the
 * owning node. A drag arrives in `OnTransformChanged`, which drops negligible moves, lines up the
 * opposite handle and passes the node an offset. A style change is noticed in `OnUpdate` by the
 * property's changed flag, so code that sets a style without meaning an edit clears that flag.
 * Selection runs through `SelectWithHandles`, which takes an anchor's handles along. All of this
 * relies on the links that `MakeChain` sets.
 */
#include "nodes/ControlPoint.h"

#include "core/KivPrint.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

/// In the order of `CControlPoint::ECommand`.
constexpr const char* c_apCommandNames[] = {
    "Settings:Edit global properties",
    "Select:Next",
    "Select:Previous",
    "Select:To end (Alt + click)",
    "Select:Grow",
    "Select:Shrink",
    "Add Control Point:After",
    "Add Control Point:Before",
};

void AnnounceSelection()
{
    KivSysApp::Get().RefreshPropertyBar(true, false);
    KivSysApp::Get().SelectionChanged();
}

} // namespace

CControlPoint::Chain CControlPoint::MakeChain(CNode& owner, int count)
{
    Chain chain;
    for (int index = 0; index < count; ++index)
    {
        chain.push_back(std::make_unique<CControlPoint>(owner, index));
    }

    // Gives null outside the chain, so the first anchor has no in handle or previous anchor, and
    // the last no out handle or next one.
    const auto at = [&](int index)
    { return index >= 0 && index < count ? chain[index].get() : nullptr; };
    // With 3 points per segment and a count of 7, the anchors are 0, 3 and 6. Anchor 3 gets the
    // handles 2 and 4.
    for (int index = 0; index < count; index += c_iPointsPerSegment)
    {
        CControlPoint& anchor = *chain[index];
        anchor.m_pInHandle = at(index - 1);
        anchor.m_pOutHandle = at(index + 1);
        anchor.m_pPrevious = at(index - c_iPointsPerSegment);
        anchor.m_pNext = at(index + c_iPointsPerSegment);

        // A new point is its own anchor. Only this step turns the points between the anchors into
        // handles.
        for (CControlPoint* handle : anchor.GetHandles())
        {
            handle->m_pAnchor = &anchor;
        }
    }
    return chain;
}

CControlPoint::CControlPoint(CNode& owner, int index) : m_pOwner(&owner), m_iIndex(index)
{
    SetName(KivFormat("cp.%d", index));

    m_pStyle = AddProperty("Settings:Style", KPT_INTEGER, KPF_NONE);
    m_pStyle->SetEnumeration({"Corner", "Linear", "Smooth"});
    // Keeps the first update from passing the initial style to the node as an edit.
    m_pStyle->SetChanged(false);
    for (int command = 0; command < COMMAND_COUNT; ++command)
    {
        // The place in the array is the command's value, which `FindCommand` relies on. The names
        // and the enum must therefore stay in the same order.
        m_apCommands[command] = AddProperty(c_apCommandNames[command], KPT_BOOLEAN, KPF_NONE);
    }

    AddTransformProperties(true, true, true);
    for (const ETransformProperty advanced :
         {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
    {
        GetTransformProperty(advanced)->SetBasic(false);
    }
}

KivGuid CControlPoint::GetClassId() const
{
    // 5CE6FFCC-9F1E-4A6D-BCEE-7F8FCDA13C2F
    return {{0x5ce6ffcc, 0x4a6d9f1e, 0x8f7feebc, 0x2f3ca1cd}};
}

/// The one or two of an anchor; a handle has none.
std::vector<CControlPoint*> CControlPoint::GetHandles() const
{
    std::vector<CControlPoint*> handles = {m_pInHandle, m_pOutHandle};
    std::erase(handles, nullptr);
    return handles;
}

void CControlPoint::SetPoints(const KivVec3& position, const KivVec3& restPosition)
{
    m_vecRestPosition = restPosition;
    // Must come before the translation is set: `OnTransformChanged` then finds no move and reports
    // nothing to the node.
    m_vecLastPosition = position;
    SetTranslation(position);
}

void CControlPoint::SetFrame(const KivMatrix3& frame)
{
    m_matOffsetFrame = frame;
    // Without scale in the matrix, an offset is as long as the drag that made it.
    m_matOffsetFrame.Orthonormalize();
}

EControlPointStyle CControlPoint::GetStyle() const
{
    return static_cast<EControlPointStyle>(m_pStyle->GetInt());
}

void CControlPoint::SetStyle(EControlPointStyle style)
{
    m_pStyle->SetInt(static_cast<int>(style));
    m_pStyle->SetChanged(false);
}

void CControlPoint::ScaleHandles(float amount)
{
    // Both are moved here, so neither is to move the other.
    const KivVec3 center = GetTranslation();
    for (CControlPoint* handle : GetHandles())
    {
        const KivScopedValue led(handle->m_bMovedByPartner, true);
        // An `amount` of 2 gives a factor of 1.2, so a handle 5 away from its anchor ends up 6
        // away; -10 puts it on the anchor. The flag holds back only the alignment, not the report
        // of the handle's own move.
        handle->SetTranslation(LerpVec3(center, handle->GetTranslation(), 1.0f + 0.1f * amount));
    }
}

bool CControlPoint::HasMovedTo(const KivVec3& position) const
{
    const CControlPoint* const neighbor =
        IsAnchor() ? (m_pInHandle ? m_pInHandle : m_pOutHandle) : m_pAnchor;
    // The tolerance follows the size of the stroke: with the neighbor 10 away, a move below 0.001
    // on every axis is ignored.
    const float tolerance =
        neighbor ? 0.0001f * Distance(position, neighbor->GetTranslation()) : 0.001f;

    const KivVec3 move = position - m_vecLastPosition;
    const float largest = std::max({std::abs(move.x), std::abs(move.y), std::abs(move.z)});
    // If the neighbor lies at the same position the tolerance is 0, and without the first test a
    // point that stands still would count as moved.
    return largest > 0.0f && largest >= tolerance;
}

void CControlPoint::OnTransformChanged(bool)
{
    // The base of the stroke stays on the parent.
    const KivVec3 position = GetTranslation();
    // A move that is too small leaves `m_vecLastPosition` as it was, so the steps of a slow drag
    // add up until they pass the tolerance.
    if (m_iIndex <= 0 || !HasMovedTo(position))
    {
        return;
    }

    m_vecLastPosition = position;
    // A handle moved by its partner must not align that partner in turn, or the two would go on
    // moving each other.
    if (!m_bMovedByPartner)
    {
        AlignOppositeHandle();
    }

    // The offset is measured from the rest position, not from the last call. With the rest at x =
    // 2, a drag to 5 and on to 6 gives 3 and then 4, before the matrix turns it.
    m_pOwner->MoveControlPoint(m_iIndex, (position - m_vecRestPosition) * m_matOffsetFrame);
    m_pOwner->MarkDirty();
    if (m_pOwner->IsSubDivNode())
    {
        m_pOwner->GetModel()->InvalidateGenerators(m_pOwner->GetGenerator());
    }
}

void CControlPoint::AlignOppositeHandle()
{
    CControlPoint* const opposite = this == GetInHandle() ? GetOutHandle() : GetInHandle();
    if (IsAnchor() || !opposite || m_pAnchor->GetStyle() == EControlPointStyle::Corner)
    {
        return;
    }

    const KivVec3 center = m_pAnchor->GetTranslation();
    // With the anchor at 0, this handle at x = 3 and the other 5 away, Smooth mirrors the arm and
    // puts the other at -3. Linear takes only the direction and puts it at -5.
    KivVec3 arm = center - GetTranslation();
    if (m_pAnchor->GetStyle() == EControlPointStyle::Linear)
    {
        // A handle that lies on its anchor gives no line to follow.
        if (arm.IsZero())
        {
            return;
        }
        arm = arm.Normalized() * Distance(opposite->GetTranslation(), center);
    }

    const KivScopedValue led(opposite->m_bMovedByPartner, true);
    opposite->SetTranslation(center + arm);
}

void CControlPoint::OnUpdate()
{
    KivDisplayObject::OnUpdate();

    if (m_pStyle->IsChanged() && IsAnchor())
    {
        // The anchor's style is the one that counts; one handle shows it and lines the other up.
        m_pOwner->SetControlPointStyle(m_iIndex, GetStyle());
        if (CControlPoint* handle = m_pInHandle ? m_pInHandle : m_pOutHandle)
        {
            handle->SetStyle(GetStyle());
            // Called on the handle because the function does nothing for an anchor. The in handle
            // leads where there is one; a lone handle at an end of the chain has no opposite and
            // stays.
            handle->AlignOppositeHandle();
        }
    }
    UpdateCommandEnables();
}

bool CControlPoint::SetSelected(bool selected)
{
    const bool changed = SelectWithHandles(selected);
    if (selected && IsAnchor() && KivSysApp::Get().IsAltDown())
    {
        SelectToEnd();
    }
    return changed;
}

// The recursion ends after one level, since handles have no handles. The result tells only whether
// this point itself changed.
bool CControlPoint::SelectWithHandles(bool selected)
{
    const bool changed = KivDisplayObject::SetSelected(selected);
    for (CControlPoint* handle : GetHandles())
    {
        handle->SelectWithHandles(selected);
        handle->SetStyle(GetStyle());
    }

    if (!selected)
    {
        m_pOwner->MarkStrokeDirty();
    }
    UpdateCommandEnables();
    return changed;
}

void CControlPoint::SelectToEnd()
{
    if (!GetNextAnchor())
    {
        return;
    }
    for (CControlPoint* anchor = GetNextAnchor(); anchor; anchor = anchor->m_pNext)
    {
        // Not `SetSelected`, which would start another run to the end from each anchor while Alt
        // is held.
        anchor->SelectWithHandles(true);
    }
    AnnounceSelection();
}

/// The property bar presses a button on all selected points, so the handles hear of it too.
void CControlPoint::MoveSelectionTo(CControlPoint* anchor)
{
    // If the anchor heard the press first, it has already deselected its handles, and they stop
    // here.
    if (!anchor || !IsOnlySelection() || !IsSelected())
    {
        return;
    }

    SelectWithHandles(false);
    // A handle only gives up its own selection. The anchor alone passes it on, so the step is
    // taken once.
    if (IsAnchor())
    {
        anchor->SelectWithHandles(true);
        AnnounceSelection();
    }
}

void CControlPoint::RequestInsertionAfter(const CControlPoint* anchor)
{
    // Handles that hear the same press add nothing. A null anchor, as before the first one, is
    // ignored too. No point is made here: the model gets the node and the index.
    if (anchor && IsAnchor())
    {
        m_pOwner->GetModel()->SetControlPointEdit(m_pOwner, anchor->m_iIndex);
        m_pOwner->MarkDirty();
    }
}

bool CControlPoint::IsOnlySelection() const
{
    return m_pOwner->GetModel()->CountSelectedControlPoints() == 1;
}

void CControlPoint::UpdateCommandEnables()
{
    // The count also depends on other points, so this is worked out anew at each update and not
    // only when this point changes.
    const bool enabled = !IsAnchor() || IsOnlySelection();
    for (const ECommand command : {SELECT_NEXT, SELECT_PREVIOUS, ADD_AFTER, ADD_BEFORE})
    {
        m_apCommands[command]->SetEnabled(enabled);
    }
}

CControlPoint::ECommand CControlPoint::FindCommand(const KivProperty* property) const
{
    // A property that is not found gives the distance to the end of the array, which is
    // `COMMAND_COUNT` and stands for no command.
    return static_cast<ECommand>(std::ranges::find(m_apCommands, property) - m_apCommands.begin());
}

bool CControlPoint::IsActionProperty(const KivProperty* property) const
{
    return FindCommand(property) != COMMAND_COUNT || KivDisplayObject::IsActionProperty(property);
}

bool CControlPoint::IsPropertyVisible(const KivProperty* property) const
{
    const ECommand command = FindCommand(property);
    const bool concernsAnchor = property == m_pStyle || command == SELECT_NEXT ||
                                command == SELECT_PREVIOUS || command == SELECT_TO_END ||
                                command == ADD_AFTER || command == ADD_BEFORE;
    // A handle selected without its anchor hides the style and the commands that step from or add
    // to an anchor. Other properties show unless their name contains "Scale:".
    return concernsAnchor ? m_pAnchor->IsSelected()
                          : property->GetName().find("Scale:") == std::string::npos;
}

void CControlPoint::OnAction(KivProperty* property)
{
    if (const ECommand command = FindCommand(property); command != COMMAND_COUNT)
    {
        RunCommand(command);
    }
    else if (property == GetTransformProperty(TRANS_RESET))
    {
        // Takes the same path as a drag, so for a point that had been moved the node receives an
        // offset of zero.
        SetTranslation(m_vecRestPosition);
    }
    else
    {
        KivDisplayObject::OnAction(property);
    }
    UpdateCommandEnables();
}

void CControlPoint::RunCommand(ECommand command)
{
    switch (command)
    {
    case SELECT_NEXT:
        return MoveSelectionTo(GetNextAnchor());
    case SELECT_PREVIOUS:
        return MoveSelectionTo(GetPreviousAnchor());
    case SELECT_TO_END:
        return SelectToEnd();
    case SELECT_GROW:
        return m_pOwner->GetModel()->RequestGrowControlPointSelection();
    case SELECT_SHRINK:
        return m_pOwner->GetModel()->RequestShrinkControlPointSelection();
    case ADD_AFTER:
        if (IsOnlySelection())
        {
            RequestInsertionAfter(this);
        }
        return;
    case ADD_BEFORE:
        // Adding before an anchor is adding after the previous one, so on the first anchor it does
        // nothing.
        return RequestInsertionAfter(GetPreviousAnchor());
    case EDIT_GLOBAL:
        KivSysApp::Get().ShowWindowProperties();
        return KivSysApp::Get().ShowProperty("Hand Drawing");
    case COMMAND_COUNT:
        return;
    }
}
