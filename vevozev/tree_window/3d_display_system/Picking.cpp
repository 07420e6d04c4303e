// C3dDisplaySystem: finding the object under the mouse, inside the frame that follows a request.

#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/ModelHost.h"
#include "model/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/UniformSlots.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "scene/DepthPick.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivLight.h"
#include "tree_window/3d_camera/FrustumCull.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/PickFramebuffer.h"
#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "wind/Fan.h"

#include <GL/glu.h>

namespace
{

constexpr int c_iFullDetail = 10000000;

/// Pick colours carry an index in their red, green and blue bytes.
KivVec4 EncodePickIndex(unsigned index)
{
    // Dividing by 255 lets an 8-bit colour buffer give back the same byte. Index 300 is 0x12C, so
    // red holds 44, green 1, and reading gives 44 + 256 = 300.
    const auto byte = [index](int shift)
    { return static_cast<float>((index >> shift) & 0xffu) / 255.0f; };
    return {byte(0), byte(8), byte(16), byte(24)};
}

} // namespace

// Also true when only the pending flag is left over; SetUpPick then finds that WillPickIn fails
// and clears the flag.
bool C3dDisplaySystem::IsPickRequested() const
{
    return m_bPickPending || WantsPickFrustum();
}

bool C3dDisplaySystem::WillPickIn(int viewport) const
{
    return viewport == m_iMouseViewport && WantsPickFrustum() && !m_bShadowPass;
}

void C3dDisplaySystem::RequestDropPick(const SAssetDragData& drop, const KivMouseState& mouse)
{
    // A drag sends no mouse moves, so the drop says where the mouse is.
    m_cMouseState = mouse;
    // The viewport must be settled first, because the projection that stores the position is
    // looked up by this index. The record itself waits until ProcessPickResults has found a
    // target.
    m_iCurrentViewport = DetermineProjection(mouse);
    m_iMouseViewport = m_iCurrentViewport;
    const auto [x, y] = ConvertMouseToProjectionCoordinates(mouse);
    m_apProjections[m_iCurrentViewport]->SetMousePosition(x, y);
    m_sDropRecord = drop;
    m_bDropPick = true;
}

// Returns false, with nothing bound, when framebuffers are unavailable, the window has no area or
// the target is incomplete. EndPickFramebuffer may follow only a true result, since it uses the
// target unchecked.
bool C3dDisplaySystem::BeginPickFramebuffer()
{
    if (!glGenFramebuffers || m_uiWidth == 0 || m_uiHeight == 0)
    {
        return false;
    }
    // Built on first use and again on a size change, such as 800x600 to 1024x600. An incomplete
    // target of the right size is kept, so it is not retried at every pick.
    if (!m_pPickFramebuffer || !m_pPickFramebuffer->HasSize(m_uiWidth, m_uiHeight))
    {
        m_pPickFramebuffer = std::make_unique<CPickFramebuffer>(m_uiWidth, m_uiHeight);
    }
    if (!m_pPickFramebuffer->IsComplete())
    {
        return false;
    }
    m_pPickFramebuffer->Begin(
        {m_vecBackgroundColour.x, m_vecBackgroundColour.y, m_vecBackgroundColour.z, 1.0f});
    return true;
}

void C3dDisplaySystem::EndPickFramebuffer()
{
    m_pPickFramebuffer->End();
    glEnable(GL_DITHER);
}

// Runs before a viewport's pick drawing and decides whether ProcessPickResults will act on that
// view, through the view's m_bPicking. The flag is cleared first, so a view that took part in an
// earlier pick does not count again.
void C3dDisplaySystem::SetUpPick(int viewport)
{
    SViewRecord& view = m_aViews[viewport];
    view.m_bPicking = false;
    if (!IsPickRequested())
    {
        return;
    }
    const CProjection& current = *m_apProjections[m_iCurrentViewport];
    if (!WillPickIn(viewport))
    {
        m_bPickPending = false;
        return;
    }

    view.m_bPicking = true;
    // During a stroke the view still counts as picking, so hover and click handling can go on, but
    // no depth pick is begun and the selection stays as it is.
    if (m_pStrokeNode)
    {
        m_bPickPending = false;
        return;
    }
    m_bPickPending = true;
    BeginDepthPick(m_cMouseState.GetX(), m_cMouseState.GetY());
    // RunColourPickPass reads its colour and depth at this pixel, so it has to be set before that
    // pass.
    m_aiPickPixel = KivDisplaySystem::WindowToViewport(m_cMouseState.GetX(), m_cMouseState.GetY());

    // A plain click replaces the selection.
    const KivSysApp& app = KivSysApp::Get();
    const bool plain = !app.IsControlDown() && !app.IsShiftDown() && !app.IsAltDown();
    const bool selecting =
        !m_pTreeModel || m_pTreeModel->GetHost().GetPickMode() == EPickMode::Selection;
    // The selection is emptied before the result is known, so a plain click on nothing leaves
    // nothing selected. With a modifier held it stays, for SelectPicked to toggle or extend.
    if (plain && current.IsPickPending() && !m_bDropPick && selecting)
    {
        KivSysApp::Get().SelectAll(false);
    }
}

// Appends the object and its descendants, parents first. Being uneditable or outside the pick
// frustum leaves out only the object itself: its children are still visited, as they may qualify
// on their own.
void C3dDisplaySystem::CollectPickables(KivDisplayObject* object,
                                        std::vector<KivDisplayObject*>& pickables)
{
    assert(object && "pNode");
    const auto* node = dynamic_cast<const CNode*>(object);
    bool isCandidate = !node || node->IsEditable(true);
    if (isCandidate && m_bPickCulling)
    {
        // Not null, as the failed cast to a node suggests to the analyzer.
        KivBox box = object->GetBoundingBox(); // NOLINT(clang-analyzer-core.CallAndMessage)
        box.Transform(object->GetWorldMatrix());
        // The sphere around the box has half its diagonal as radius: a 2 x 2 x 1 box has a
        // diagonal of 3 and a radius of 1.5. An object without a valid box cannot be judged and
        // stays in.
        if (box.IsValid() &&
            m_pPickFrustum->IsSphereOutside(box.GetCenter(), box.GetSize().Length() * 0.5f))
        {
            isCandidate = false;
        }
    }
    if (isCandidate)
    {
        pickables.push_back(object);
    }

    // Hiding a node cuts off its children, while another object must also say that it hides its
    // subtree. The hidden object itself may already be listed; the draw loops leave it to
    // IsDrawnAtAll.
    if (node ? node->IsHidden() : object->IsHidden() && object->HidesSubtree())
    {
        return;
    }
    for (KivDisplayObject* child : object->GetChildren())
    {
        CollectPickables(child, pickables);
    }
}

// Draws each candidate in a colour made from its list position, then turns the pixel under the
// mouse back into that position. Needs a tree model and the pixel set by SetUpPick.
// ProcessPickResults later weighs the result against the depth pick.
void C3dDisplaySystem::RunColourPickPass()
{
    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    // White reads back as index 0xffffff, or 16777215, which lies past the end of any shorter
    // list, so bare background yields no object.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_pColourPicked = nullptr;

    std::vector<KivDisplayObject*> pickables;
    for (KivDisplayObject* object : m_vObjects)
    {
        if (dynamic_cast<CTreeModel*>(object))
        {
            CollectPickables(object, pickables);
        }
    }
    m_pTreeModel->BindFrameUniforms(view);
    {
        // The index's fourth byte is the alpha, which is 0 for all but huge lists.
        const KivGlEnableGuard noAlphaTest(GL_ALPHA_TEST, false);
        for (unsigned index = 0; index < pickables.size(); ++index)
        {
            DrawForPick(pickables[index], index);
        }
    }
    m_bColourPickRan = true;

    BeginDepthPick(m_cMouseState.GetX(), m_cMouseState.GetY());
    std::array<GLubyte, 4> colour{};
    glReadPixels(m_aiPickPixel[0], m_aiPickPixel[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 colour.data());
    glReadPixels(m_aiPickPixel[0], m_aiPickPixel[1], 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &m_fColourPickedDepth);
    // Alpha is left out, so only the lower 24 bits of an index survive. The range check turns
    // background and stray colours into null.
    const unsigned index = colour[0] | (colour[1] << 8) | (colour[2] << 16);
    m_pColourPicked = index < pickables.size() ? pickables[index] : nullptr;
}

void C3dDisplaySystem::DrawForPick(KivDisplayObject* object, unsigned index)
{
    assert(object && "pNode");
    // A skipped object still keeps its list position, so the indices of the others go on matching
    // the list.
    if (!IsDrawnAtAll(object))
    {
        return;
    }
    {
        const KivGlMatrixGuard placed;
        glMultMatrixf(object->GetWorldMatrix().Data());
        const KivVec4 colour = EncodePickIndex(index);
        // The colour goes both to the shader uniform and to the current GL colour, so it reaches
        // drawing that reads either one.
        m_pTreeModel->GetShaderManager().SetVector4(UNIFORM_PICK_COLOR, colour);
        GlColor(colour);
        object->Draw(c_iFullDetail, false, m_aViews[m_iDrawnViewport]);
        // Without this, a texture left bound by one object could tint the next one's index colour.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    CheckGlErrors(*object, true);
}

// Finds candidates as the colour pass does but identifies them by depth, so they are drawn without
// index colours.
void C3dDisplaySystem::DrawPickableNodes()
{
    std::vector<KivDisplayObject*> pickables;
    for (KivDisplayObject* object : m_vObjects)
    {
        if (dynamic_cast<CTreeModel*>(object))
        {
            CollectPickables(object, pickables);
        }
    }
    const KivGlEnableGuard noAlphaTest(GL_ALPHA_TEST, false);
    for (KivDisplayObject* object : pickables)
    {
        if (!IsDrawnAtAll(object))
        {
            continue;
        }
        {
            const KivGlMatrixGuard placed;
            glMultMatrixf(object->GetWorldMatrix().Data());
            object->Draw(c_iFullDetail, false, m_aViews[m_iDrawnViewport]);
        }
        // Must directly follow the object's own draw: the test is told only which object came
        // last, and a later draw would be credited to the wrong one.
        TestDepthPick(object);
        CheckGlErrors(*object, true);
    }
}

// Merges both pick results and hands the object to one taker: a stroke if the drawing key is held,
// else a waiting drop, else focus, selection and hover. A null pick is valid and clears the hover
// object.
void C3dDisplaySystem::ProcessPickResults()
{
    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    if (!view.m_bPicking || !(m_bPickPending || m_bHover || m_bClickPick || m_bDropPick))
    {
        return;
    }
    CProjection& current = *m_apProjections[m_iCurrentViewport];
    CModelHost* host = m_pTreeModel ? &m_pTreeModel->GetHost() : nullptr;
    const bool selecting = !host || host->GetPickMode() == EPickMode::Selection;

    m_bHasPickPoint = false;
    m_pPicked = GetDepthPickObject();
    m_fPickedDepth = GetDepthPickDepth();
    // Smaller depth is nearer. With 0.40 from the depth pick and 0.35 from the colour pass, the
    // colour pass wins; on a tie the depth pick stays.
    if (!m_pPicked || (m_pColourPicked && m_fPickedDepth > m_fColourPickedDepth))
    {
        m_pPicked = m_pColourPicked;
        m_fPickedDepth = m_fColourPickedDepth;
    }

    bool servedDrop = false;
    if (IsDrawingKeyHeld() && selecting)
    {
        if (m_bHover && m_pTreeModel)
        {
            if (!m_bStroking)
            {
                m_pHoverObject = m_pPicked;
            }
            m_pTreeModel->SetEditFocusObject(m_bStroking ? nullptr : m_pPicked);
        }
        BeginStroke(m_pPicked);
    }
    else if (m_bDropPick)
    {
        // The drop may ask the user, which must not happen inside a paint.
        m_bDropPick = false;
        m_bDropPending = true;
        m_pDropTarget = m_pPicked;
        // m_bDropPick is already cleared here, so this local is what keeps the click handling
        // below from also starting a drag.
        servedDrop = true;
    }
    else
    {
        if (m_pPicked)
        {
            m_pNodeManipulator->SetFocusObject(m_pPicked);
            if (m_bPickPending && current.IsPickPending())
            {
                SelectPicked();
            }
        }
        if (m_bHover)
        {
            m_pHoverObject = m_pPicked;
            if (m_pTreeModel)
            {
                m_pTreeModel->SetEditFocusObject(m_pPicked);
            }
        }
    }

    if (m_bClickPick && !m_bStroking && !servedDrop)
    {
        AttachScreenTranslation(m_pPicked);
    }
}

// Needs a non-null m_pPicked. Shift selects the whole subtree, Control toggles the object and
// otherwise it is selected.
void C3dDisplaySystem::SelectPicked()
{
    const KivSysApp& app = KivSysApp::Get();
    if (app.IsShiftDown())
    {
        m_pPicked->SetSelectedRecursive(true);
    }
    else
    {
        m_pPicked->SetSelected(app.IsControlDown() ? !m_pPicked->IsSelected() : true);
    }

    // Lights and fans switch to rotation and leave early, so m_bHasPickPoint stays false, as
    // ProcessPickResults reset it.
    if (dynamic_cast<KivLight*>(m_pPicked) || dynamic_cast<CFan*>(m_pPicked))
    {
        m_pTransformManipulator->m_uiModeFlags = MANIPULATE_ROTATE;
        m_bShowRotateMode = true;
        return;
    }

    const SViewRecord& view = m_aViews[m_iCurrentViewport];
    const auto [x, y] = m_apProjections[m_iCurrentViewport]->GetMousePosition();
    std::array<double, 3> world{};
    if (gluUnProject(x, y, m_fPickedDepth, view.m_adModelview.data(), view.m_adProjection.data(),
                     view.m_aiViewport.data(), &world[0], &world[1], &world[2]) == GL_TRUE)
    {
        m_vecPickPoint = {static_cast<float>(world[0]), static_cast<float>(world[1]),
                          static_cast<float>(world[2])};
        m_bHasPickPoint = true;
    }
    // For a force, its own position replaces the surface point under the mouse.
    if (const auto* force = dynamic_cast<const CForceObject*>(m_pPicked))
    {
        m_vecPickPoint = force->GetTranslation();
    }
}

// Starts a screen-parallel drag from the clicked object, or ends the current one if that object
// cannot be dragged. It runs after SelectPicked, so an object selected by this very click can be
// dragged at once.
void C3dDisplaySystem::AttachScreenTranslation(KivDisplayObject* object)
{
    auto* force = dynamic_cast<CForceObject*>(object);
    auto* collision = dynamic_cast<CCollisionObject*>(object);
    const bool isSelectedCollision = collision && collision->IsSelected();
    if (!object || (!force && !collision) || dynamic_cast<CFan*>(object) ||
        dynamic_cast<KivLight*>(object))
    {
        m_pScreenTranslation->End();
        return;
    }
    // An unselected force or a mesh force is refused, unless the object is also a selected
    // collision object.
    if (force && (!force->IsSelected() || force->GetForceType() == FT_MESH) && !isSelectedCollision)
    {
        m_pScreenTranslation->End();
        return;
    }
    if (!force && !isSelectedCollision)
    {
        m_pScreenTranslation->End();
        return;
    }

    std::vector<KivDisplayObject*> moved = {object};
    if (m_pTreeModel)
    {
        for (CForceObject* other : m_pTreeModel->GetForces())
        {
            // The clicked object is already first in the list, so it is skipped here to avoid a
            // second entry.
            if (other != object && other->IsSelected())
            {
                moved.push_back(other);
            }
        }
        for (CControlPoint* point : m_pTreeModel->GetControlPoints())
        {
            if (point->IsSelected())
            {
                moved.push_back(point);
            }
        }
    }
    // The picked depth fixes the grabbed point and so the drag plane, and every listed object then
    // moves by the same offset.
    m_pScreenTranslation->Begin(m_aViews[m_iCurrentViewport],
                                {m_cMouseState.GetX(), m_cMouseState.GetY()}, m_fPickedDepth,
                                moved);
}
