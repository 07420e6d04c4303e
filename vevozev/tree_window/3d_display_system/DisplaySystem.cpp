// C3dDisplaySystem: construction, the scene's objects, extents, clipping and the settings that
// the window writes.

#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "tree_window/3d_display_system/SceneBounds.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "model/ShaderManager.h"
#include "model/TreeModel.h"
#include "model/UniformSlots.h"
#include "nodes/Node.h"
#include "scene/DepthPick.h"
#include "scene/Kiv3dCamera.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/3d_camera/Camera.h"
#include "tree_window/3d_camera/FrustumCull.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/PickFramebuffer.h"
#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"
#include "tree_window/3d_display_system/TransformManipulator.h"

#include <algorithm>

namespace
{

/// Where the scene is taken to be while nothing in it has bounds.
constexpr KivBox c_boxDefaultExtents = {{-20.0f, -20.0f, -5.0f}, {20.0f, 20.0f, 50.0f}};

/// How far a flat side of the extents is widened to either side.
constexpr float c_fFlatExtentMargin = 0.1f;

constexpr float c_fAutoNearClip = 0.001f;
// The far plane follows the scene's size: a diagonal of 10 puts it at 120.
constexpr float c_fAutoFarClipPerDiagonal = 12.0f;
constexpr float c_fIconSizePerFarClip = 0.01f;

// Indexed by viewport number, so the third viewport starts as the perspective one.
constexpr std::array<EProjectionType, c_iViewportCount> c_aeInitialProjections = {
    EProjectionType::XYPlane, EProjectionType::XZPlane, EProjectionType::Perspective,
    EProjectionType::YZPlane};

void SetUpGrid(KivGrid& grid)
{
    grid.SetDragMode(KivGrid::EDragMode::None);
    grid.ResetView();
    grid.SetDensity(1.0f);
    grid.SetSpacing(10);
    grid.SetMapSize(100, 100);
    grid.MatchAspectKeepWidth();
    // The snaps start switched off but with a step already set. The setters that enable a snap
    // read the step back from the grid, so these are the steps in force when a snap is first
    // switched on.
    grid.SetTranslationSnap(false, 1.0f);
    grid.SetRotationSnap(false, 5.0f);
    grid.SetScaleSnap(false, 0.1f);
    grid.SetZoomThreshold(0.0f);
}

} // namespace

C3dDisplaySystem::C3dDisplaySystem()
    : m_pViewFrustum(std::make_unique<CFrustumCull>()),
      m_pPickFrustum(std::make_unique<CFrustumCull>()),
      m_pTransformManipulator(std::make_unique<CTransformManipulator>()),
      m_pNodeManipulator(std::make_unique<CNodeManipulator>()),
      m_pScreenTranslation(std::make_unique<CScreenSpaceTranslation>()),
      m_pSnap(std::make_unique<SSnapSettings>())
{
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        SetUpGrid(m_aGrids[viewport]);
        // After this loop every viewport has a projection. The loops over m_apProjections further
        // down rely on that and test none for null.
        m_apProjections[viewport] =
            MakeProjection(viewport, c_aeInitialProjections[viewport], nullptr);
    }
    ZoomAll(true);
}

// The depth pick lives outside this object and would outlast it, so it is cleared when it names
// something picked here. A pick of some other object is left alone.
C3dDisplaySystem::~C3dDisplaySystem()
{
    if (GetDepthPickObject() == m_pPicked || GetDepthPickObject() == m_pColourPicked)
    {
        ClearDepthPick();
    }
}

void C3dDisplaySystem::Resize(unsigned width, unsigned height)
{
    m_uiWidth = width;
    m_uiHeight = height;
    // A window can shrink to no height, and the aspect then falls back to 1 instead of dividing by
    // zero. 1920 by 1080 gives about 1.78.
    m_dAspect = height == 0 ? 1.0 : static_cast<double>(width) / height;
    glEnable(GL_LINE_SMOOTH);
    // Scaling in the modelview matrix also scales normals; this brings them back to unit length so
    // that lighting does not change with it. It and the calls around it need a current context.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
}

void C3dDisplaySystem::InitializeGL()
{
    // Has to come first: GLEW's extension flags, one of which is read next, are filled in only
    // when GLEW is initialized.
    InitializeGlEntryPoints();
    m_bSeparateSpecular = GLEW_EXT_separate_specular_color != 0;
    m_cLabelText.SetAlignment(KivTextAlignment::BottomCenter);
    m_cLabelText.SetSize(8.0f);
    m_cFigureTexture.Load(KivSysApp::Get().GetApplicationFolder() + "/../app_data/man.tga");
}

// Needs the context that made the display list to be current. Zeroing the id lets a second call
// pass without deleting anything again.
void C3dDisplaySystem::ReleaseGL()
{
    if (m_uiStateList != 0)
    {
        glDeleteLists(m_uiStateList, 1);
        m_uiStateList = 0;
    }
    m_pPickFramebuffer.reset();
}

bool C3dDisplaySystem::IdleStep()
{
    // The flag is taken down before the tree is tested, so a drop that arrives without a tree is
    // discarded, not kept for a later one.
    if (std::exchange(m_bDropPending, false) && m_pTreeModel)
    {
        DropAsset(*m_pTreeModel, m_sDropRecord, std::exchange(m_pDropTarget, nullptr));
        if (m_sDropRecord.m_eKind == EAssetKind::ColorSet)
        {
            KivSysApp::Get().NotifyColorSetDropped();
        }
        KivSysApp::Get().RequestRedraw();
    }

    // Every projection is asked, whatever the others answer.
    bool wantsMore = false;
    for (const auto& projection : m_apProjections)
    {
        // The call stands on the left of the operator on purpose: with the operands swapped, the
        // first true answer would keep the remaining projections from being stepped.
        wantsMore = projection->IdleStep() || wantsMore;
    }
    return wantsMore;
}

// ---- Objects

void C3dDisplaySystem::AddObject(KivDisplayObject* object)
{
    // An object enters the list once; adding it again changes nothing, not even its place.
    if (std::ranges::find(m_vObjects, object) != m_vObjects.end())
    {
        return;
    }
    const KivSysApp& app = KivSysApp::Get();
    // While a document is read, objects are appended in the order they come, so that the stored
    // order is not rearranged.
    if (object->DrawFirst() && !app.IsReadingDocument())
    {
        m_vObjects.insert(m_vObjects.begin(), object);
    }
    else
    {
        m_vObjects.push_back(object);
    }

    if (!object->Supports3DRendering() && !app.IsReadingDocument() && !app.IsApplyingUndo())
    {
        ReportWarning("'%s' does not support 3D rendering but has been added to a scene "
                      "graph renderer\n",
                      object->GetName().c_str());
    }
    if (auto* camera = dynamic_cast<Kiv3dCamera*>(object); camera && !app.IsReadingDocument())
    {
        // This frames the extents as last stored, without regard to the object being added. A
        // camera read from a document is left as it is.
        camera->FrameBox(m_boxSceneExtents, c_vecUnitX, c_vecUnitZ, 1.0f);
    }
    // Collecting the selection walks the whole scene, so of several adds in a row only the one
    // that finds the extents clean does it.
    if (!m_bExtentsDirty)
    {
        UpdateManipulatorSelection();
    }
    m_bExtentsDirty = true;
}

// For an object that leaves the scene, possibly to return through undo. Beyond dropping the
// pointers to it, as ForgetObject does, this gives viewports that looked through a removed camera
// a new view and brings the manipulators up to date.
void C3dDisplaySystem::RemoveObject(KivDisplayObject* object)
{
    // An object out of the scene is picked no longer, whether or not it lives on.
    for (KivDisplayObject** pointer :
         {&m_pHoverObject, &m_pPicked, &m_pColourPicked, &m_pDropTarget})
    {
        if (*pointer == object)
        {
            *pointer = nullptr;
        }
    }
    if (const auto found = std::ranges::find(m_vObjects, object); found != m_vObjects.end())
    {
        m_vObjects.erase(found);
    }

    if (dynamic_cast<Kiv3dCamera*>(object))
    {
        for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
        {
            if (m_apProjections[viewport]->GetCamera() != object)
            {
                continue;
            }
            // The object is already out of m_vObjects, so the extents computed here no longer
            // count it.
            ReplaceProjection(viewport, MakeProjection(viewport, EProjectionType::Perspective, {}),
                              ComputeExtents());
            // Framing goes by the current viewport, as whenever a view is replaced.
            if (!KivSysApp::Get().IsApplyingUndo())
            {
                m_iSelectedCount > 0 ? ZoomSelected(false) : ZoomAll(false);
            }
        }
    }
    for (const auto& projection : m_apProjections)
    {
        projection->OnObjectDeleted(object);
    }
    std::erase(m_vSceneCameras, object);
    // Comes after the erase, since the selection is collected from m_vObjects and would otherwise
    // still hold the object.
    UpdateManipulatorSelection();
    m_pNodeManipulator->RemoveObject(object);
}

// Drops every pointer held here to the object, with no new projection, framing or selection
// update. Unlike RemoveObject it also clears the shared depth pick and ends a stroke on the
// object.
void C3dDisplaySystem::ForgetObject(KivDisplayObject* object)
{
    if (GetDepthPickObject() == object || m_pPicked == object)
    {
        m_pPicked = nullptr;
        ClearDepthPick();
    }
    for (KivDisplayObject** pointer : {&m_pColourPicked, &m_pHoverObject, &m_pDropTarget})
    {
        if (*pointer == object)
        {
            *pointer = nullptr;
        }
    }
    if (const auto found = std::ranges::find(m_vObjects, object); found != m_vObjects.end())
    {
        m_vObjects.erase(found);
    }
    if (m_pStrokeNode == object)
    {
        m_pStrokeNode = nullptr;
        // A stroke cannot go on without its node, so the flag falls together with the pointer.
        m_bStroking = false;
    }
    for (const auto& projection : m_apProjections)
    {
        projection->OnObjectDeleted(object);
    }
    std::erase(m_vSceneCameras, object);
    m_pNodeManipulator->RemoveObject(object);
}

void C3dDisplaySystem::GetObjects(std::vector<KivDisplayObject*>& objects) const
{
    // Appends to what the caller already has in the list; it does not clear it first.
    objects.insert(objects.end(), m_vObjects.begin(), m_vObjects.end());
}

void C3dDisplaySystem::WorldTransformPass(KivDisplayObject* object, const KivMatrix4& parent)
{
    // Null is ruled out by contract only: the assert vanishes in builds with NDEBUG, and the next
    // line dereferences the pointer.
    assert(object && "pNode");
    if (object->IsSelected())
    {
        // The count only grows here, so it must be set to zero before a pass over the scene
        // starts.
        ++m_iSelectedCount;
    }
    // Vectors are rows in this code, so the object's own matrix stands on the left and applies
    // before its parent's.
    const KivMatrix4 world = object->GetMatrix() * parent;
    object->SetWorldMatrix(world);
    // An object with a traversal override keeps this pass away from its children: their world
    // matrices are not set here and their selection is not counted.
    if (!object->HasTraversalOverride())
    {
        for (KivDisplayObject* child : object->GetChildren())
        {
            WorldTransformPass(child, world);
        }
    }
}

void C3dDisplaySystem::UpdateManipulatorSelection()
{
    // The list is built afresh from the scene's objects on each call, so both manipulators work
    // from the same selection and nothing stale survives from an earlier one.
    std::vector<KivDisplayObject*> selected;
    for (KivDisplayObject* object : m_vObjects)
    {
        object->CollectSelected(selected);
    }
    m_pTransformManipulator->UpdateFromSelection(GetCurrentViewRecord(), selected);
    m_pNodeManipulator->UpdateFromSelection(selected);
}

void C3dDisplaySystem::ResetNodeManipulators()
{
    // Clearing first forces the node manipulators to be set up anew from the selection, instead of
    // being matched against what they held.
    m_pNodeManipulator->Clear();
    UpdateManipulatorSelection();
    KivSysApp::Get().RequestRedraw();
}

// ---- Extents and clipping

KivBox C3dDisplaySystem::ComputeExtents() const
{
    KivBox extents;
    for (const KivDisplayObject* object : m_vObjects)
    {
        if (const auto* model = dynamic_cast<const CTreeModel*>(object))
        {
            const KivBox& bounds = model->GetStatistics().m_cBounds;
            // A tree without bounds is skipped, so that it does not stretch the box that the other
            // objects make up.
            if (HasBounds(bounds))
            {
                extents.Extend(bounds);
            }
        }
        else
        {
            // Not null: the analyzer reads the failed cast above as a hint that it might be.
            object->AccumulateExtents(extents); // NOLINT(clang-analyzer-core.CallAndMessage)
        }
    }
    // Nothing contributed any bounds. Callers still get a box with size, which the far clip plane
    // is derived from.
    if (!extents.IsValid())
    {
        return c_boxDefaultExtents;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        // A flat object such as a ground plane at z = 0 becomes -0.1 to 0.1, so the box has
        // volume. A single point is widened on all three axes.
        if (extents.m_vecMin[axis] == extents.m_vecMax[axis])
        {
            extents.m_vecMin[axis] -= c_fFlatExtentMargin;
            extents.m_vecMax[axis] += c_fFlatExtentMargin;
        }
    }
    return extents;
}

// Reads m_boxSceneExtents, which must be up to date. Only the stored automatic distances change;
// ApplyClipPlanes carries them to the views.
void C3dDisplaySystem::SetAutoClipFromExtents()
{
    m_fAutoNearClip = c_fAutoNearClip;
    m_fAutoFarClip = c_fAutoFarClipPerDiagonal * m_boxSceneExtents.GetSize().Length();
}

void C3dDisplaySystem::UpdateExtents()
{
    // An empty scene keeps the extents and clip planes that it had last.
    if (m_vObjects.empty())
    {
        return;
    }
    m_boxSceneExtents = ComputeExtents();
    SetAutoClipFromExtents();
    ApplyClipPlanes();
}

void C3dDisplaySystem::ApplyClipPlanes()
{
    for (SViewRecord& view : m_aViews)
    {
        view.m_bAutoClipPlanes = m_bAutoClipPlanes;
        // The clip scales act on the automatic distances alone; manual ones are used as they
        // stand. With an automatic far plane of 120 and a scale of 0.5, the views get 60.
        view.m_fNear = m_bAutoClipPlanes ? m_fNearClipScale * m_fAutoNearClip : m_fManualNearClip;
        view.m_fFar = m_bAutoClipPlanes ? m_fFarClipScale * m_fAutoFarClip : m_fManualFarClip;
    }
}

void C3dDisplaySystem::ScaleScene(float factor)
{
    for (const auto& projection : m_apProjections)
    {
        projection->ScaleScene(factor);
    }
    // The extents are measured again from the objects, not multiplied by the factor, so the
    // objects should have their new size before this call.
    UpdateExtents();
}

void C3dDisplaySystem::ApplyIconSettings()
{
    for (SViewRecord& view : m_aViews)
    {
        // Icons grow with the scene, as their size hangs on the automatic far plane even when the
        // manual planes are in use. A far plane of 120 and a scale of 1 give 1.2.
        view.m_fIconSize = m_fAutoFarClip * c_fIconSizePerFarClip * m_fIconScale;
        view.m_eIconMode = m_eIconMode;
        view.m_fIconScale = m_fIconScale;
    }
}

void C3dDisplaySystem::SetIconMode(EIconMode mode)
{
    m_eIconMode = mode;
    ApplyIconSettings();
}

void C3dDisplaySystem::SetIconScale(float scale)
{
    m_fIconScale = scale;
    ApplyIconSettings();
}

// ---- Settings

void C3dDisplaySystem::SetTreeModel(CTreeModel* model)
{
    m_pTreeModel = model;
    // Setting the stored colour again looks idle but hands it to the new tree's shaders, which
    // have not received it yet. The pointer must be set first; null is allowed.
    SetBackgroundColour(m_vecBackgroundColour);
}

void C3dDisplaySystem::SetBackgroundColour(const KivVec4& colour)
{
    // Fog thickens into the background.
    m_vecBackgroundColour = colour;
    if (m_pTreeModel)
    {
        m_pTreeModel->GetShaderManager().SetVector4(UNIFORM_FOG_COLOR, colour);
    }
}

// Applies a change to the current viewport's grid, or to every grid when m_bGridChangesToAll is
// set. The setters below go through here, so they all obey that switch.
template <typename TApply>
void C3dDisplaySystem::ForGrids(TApply apply)
{
    if (!m_bGridChangesToAll)
    {
        apply(m_aGrids[m_iCurrentViewport]);
        return;
    }
    for (KivGrid& grid : m_aGrids)
    {
        apply(grid);
    }
}

void C3dDisplaySystem::SetGridColour(const KivVec4& colour)
{
    // Goes past ForGrids: the colour is the same in all viewports whatever the switch says.
    for (KivGrid& grid : m_aGrids)
    {
        grid.SetGridColor(colour);
    }
}

void C3dDisplaySystem::SetGridType(KivGrid::EType type)
{
    ForGrids([type](KivGrid& grid) { grid.SetGridType(type); });
}

void C3dDisplaySystem::EnableGridRendering(bool enabled)
{
    ForGrids([enabled](KivGrid& grid) { grid.SetRenderingEnabled(enabled); });
}

bool C3dDisplaySystem::IsGridRenderingEnabled() const
{
    // Answers for the current viewport only; the other grids may differ if they were changed one
    // at a time.
    return m_aGrids[m_iCurrentViewport].IsRenderingEnabled();
}

void C3dDisplaySystem::SetGridSpacing(int spacing)
{
    ForGrids([spacing](KivGrid& grid) { grid.SetSpacing(spacing); });
}

// A snap setter changes one half of the current grid's pair and hands the pair to all grids.

void C3dDisplaySystem::SetTranslationSnapEnabled(bool enabled)
{
    // Taken as a copy before any grid changes. If the current grid has a step of 1 and another has
    // 5, enabling the snap for all leaves both with 1.
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetTranslationSnap();
    ForGrids([&](KivGrid& grid) { grid.SetTranslationSnap(enabled, snap.m_fStep); });
}

void C3dDisplaySystem::SetTranslationSnapStep(float step)
{
    // The enabled state is carried over, so a step can be set while the snap is off and takes
    // effect once it is switched on.
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetTranslationSnap();
    ForGrids([&](KivGrid& grid) { grid.SetTranslationSnap(snap.m_bEnabled, step); });
}

void C3dDisplaySystem::SetRotationSnapEnabled(bool enabled)
{
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetRotationSnap();
    ForGrids([&](KivGrid& grid) { grid.SetRotationSnap(enabled, snap.m_fStep); });
}

void C3dDisplaySystem::SetRotationSnapUnits(float units)
{
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetRotationSnap();
    ForGrids([&](KivGrid& grid) { grid.SetRotationSnap(snap.m_bEnabled, units); });
}

void C3dDisplaySystem::SetScaleSnapEnabled(bool enabled)
{
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetScaleSnap();
    ForGrids([&](KivGrid& grid) { grid.SetScaleSnap(enabled, snap.m_fStep); });
}

void C3dDisplaySystem::SetScaleSnapUnits(float units)
{
    // As with the other snaps, the current grid supplies the half that is not being set, and the
    // other grids lose their own value for it when changes go to all.
    const KivGrid::SSnap snap = m_aGrids[m_iCurrentViewport].GetScaleSnap();
    ForGrids([&](KivGrid& grid) { grid.SetScaleSnap(snap.m_bEnabled, units); });
}
