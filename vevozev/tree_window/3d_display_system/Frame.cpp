// C3dDisplaySystem: a frame, from the layout down to the traversal of the scene graph.

#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "model/Axis.h"
#include "model/Shader.h"
#include "model/ShaderManager.h"
#include "model/ShadowMap.h"
#include "model/TreeModel.h"
#include "model/UniformSlots.h"
#include "nodes/Node.h"
#include "scene/DepthPick.h"
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivLight.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/3d_camera/FrustumCull.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "wind/Fan.h"

#include <GL/glu.h>

namespace
{

/// Multi-viewport layouts are not drawn into a window this small.
constexpr unsigned c_uiMinLayoutSize = 10;

/// What objects are told their size is when sizes do not choose the detail.
constexpr int c_iFullDetail = 10000000;

/// A traversal override that still has passes after this many is taken to be broken.
constexpr int c_iMaxTraversalPasses = 100;

constexpr float c_fLetterboxShade = 0.85f;

/// Gives `view` the camera of `from`: where it stands, where it looks and how it projects.
void TakeCameraFrame(SViewRecord& view, const SViewRecord& from)
{
    // Only the camera is copied. The viewport rectangle, its size and order and the pass flags of
    // `view` stay as they were, so a caller that draws into another target sets those itself, as
    // RenderShadowDepth does.
    view.m_vecPosition = from.m_vecPosition;
    view.m_vecDirection = from.m_vecDirection;
    view.m_vecRight = from.m_vecRight;
    view.m_vecUp = from.m_vecUp;
    view.m_matModelview = from.m_matModelview;
    view.m_matViewToWorld = from.m_matViewToWorld;
    view.m_matProjection = from.m_matProjection;
    // The flat arrays hold the same two matrices again, and culling reads the arrays, not the
    // matrices. Refilling both forms together keeps what is culled in step with what is drawn.
    std::copy_n(from.m_matModelview.Data(), view.m_adModelview.size(), view.m_adModelview.begin());
    std::copy_n(from.m_matProjection.Data(), view.m_adProjection.size(),
                view.m_adProjection.begin());
    // The whole projection also serves as the pick projection, so no narrowed one is left from the
    // camera that `view` had before.
    view.m_adPickProjection = view.m_adProjection;
    view.m_fNear = from.m_fNear;
    view.m_fFar = from.m_fFar;
    view.m_bOrthographic = from.m_bOrthographic;
    view.m_fUnitsPerPixel = from.m_fUnitsPerPixel;
}

// Runs between glNewList and glEndList in ApplyRenderState. With GL_COMPILE the calls are only
// recorded, and take effect at each glCallList. Settings that depend on members of the display
// system must stay outside, or their values at recording time would be frozen into the list.
void CompileStateList()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDepthMask(GL_TRUE);
    for (int light = 0; light < 8; ++light)
    {
        glDisable(GL_LIGHT0 + light);
    }
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glDisable(GL_TEXTURE_1D);
    // Tested once, while the list is recorded; replaying the list does not ask again.
    if (GLEW_VERSION_1_2)
    {
        glDisable(GL_TEXTURE_3D);
    }
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // A local array is enough, because GL reads the values when the command is recorded, not when
    // the list is replayed.
    const std::array<float, 4> noFog{};
    glFogfv(GL_FOG_COLOR, noFog.data());
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    for (int plane = 0; plane < 6; ++plane)
    {
        glDisable(GL_CLIP_PLANE0 + plane);
    }
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace

// Draws one frame. World transforms and extents are brought up to date before any viewport is
// drawn, since projections and culling depend on them. The pick flags are read throughout the
// layout and are cleared only at the end.
void C3dDisplaySystem::DrawAllViewports()
{
    m_bCheckGLErrors = true;
    m_bAnotherPass = false;
    m_bShowOverlay = m_bOverlayShown;
    FollowMovedSelection();

    glEnable(GL_DEPTH_TEST);
    m_iSelectedCount = 0;
    for (KivDisplayObject* object : m_vObjects)
    {
        // Tree models are left out because DrawNode gives them, and what hangs below them, an
        // identity matrix in place of a world matrix.
        if (!dynamic_cast<CTreeModel*>(object))
        {
            WorldTransformPass(object, {});
        }
    }

    m_pColourPicked = nullptr;
    m_bColourPickRan = false;
    ApplyClipPlanes();
    // The flag is deliberately still set after this block. The exchange below DrawLayout clears it
    // and measures again, which also serves a flag raised while the viewports were being drawn.
    if (m_bExtentsDirty)
    {
        m_boxSceneExtents = ComputeExtents();
        for (const auto& projection : m_apProjections)
        {
            projection->SetExtents(m_boxSceneExtents);
        }
    }

    glEnable(GL_SCISSOR_TEST);
    DrawLayout();

    // Read before the flags are cleared below. SelectionChanged is sent only for a pending pick
    // that came without a hover, press or drop.
    const bool served = m_bHover || m_bClickPick || m_bDropPick;
    if (m_bPickPending || m_bHover)
    {
        m_bPickPending = false;
        m_apProjections[m_iCurrentViewport]->ClearPickPending();
        UpdateManipulatorSelection();
        if (!served)
        {
            KivSysApp::Get().SelectionChanged();
        }
    }
    if (std::exchange(m_bExtentsDirty, false))
    {
        m_boxSceneExtents = ComputeExtents();
        for (const auto& projection : m_apProjections)
        {
            projection->SetExtents(m_boxSceneExtents);
        }
    }
    m_bClickPick = false;
    m_bDropPick = false;
    // A hover is served by the frame after the move that asked for it, and by no other.
    m_bHover = false;
}

/// The gizmo follows objects that were moved by other means than its handles.
void C3dDisplaySystem::FollowMovedSelection()
{
    // While a handle is active the gizmo itself is moving the objects, so its own selection is
    // left alone.
    if (m_pTransformManipulator->HasObjects() && m_pTransformManipulator->GetActiveHandle() == 0)
    {
        UpdateManipulatorSelection();
    }
}

void C3dDisplaySystem::DrawLayout()
{
    // A single viewport is drawn at any size. Other layouts need more than 10 pixels both ways: 10
    // by 500 is skipped, 11 by 11 is drawn.
    if (m_eLayout != ELayout::LO_ONE &&
        (m_uiWidth <= c_uiMinLayoutSize || m_uiHeight <= c_uiMinLayoutSize))
    {
        return;
    }
    const std::vector<SViewportPlace> places =
        PlaceViewports(m_eLayout, m_iCurrentViewport, m_uiWidth, m_uiHeight, GetSplit());
    const int count = static_cast<int>(places.size());
    // `order` is the position in the drawing sequence; which viewport is meant comes from the
    // place itself, so the two numbers can differ.
    for (int order = 0; order < count; ++order)
    {
        // A pick made in one viewport ends the frame, and asks for another.
        if (order > 0 && m_bPickPending)
        {
            break;
        }
        DrawViewport(places[order], order, count);
    }
    // Drawn after the viewports, so that no tile paints over the lines. This also happens when a
    // pick ended the loop early.
    if (count > 1)
    {
        Begin2DOverlay();
        DrawSeparators();
    }
}

void C3dDisplaySystem::DrawViewport(const SViewportPlace& place, int order, int count)
{
    const int viewport = place.m_iViewport;
    CProjection& projection = *m_apProjections[viewport];
    SViewRecord& view = m_aViews[viewport];
    m_iDrawnViewport = viewport;

    const bool multisample = glIsEnabled(GL_MULTISAMPLE) == GL_TRUE;
    // The framebuffer is begun only if a pick will be made in this viewport. When it cannot be
    // begun, the flag is false and EndPickFramebuffer is not called either, which keeps the two
    // paired.
    const bool offscreen = WillPickIn(viewport) && BeginPickFramebuffer();
    // Has to come before the switches for picking below, because it may turn blending back on from
    // m_bBlending.
    ApplyRenderState();
    if (offscreen)
    {
        // Picked colours and depths must be those of single fragments.
        glDisable(GL_BLEND);
        glDisable(GL_DITHER);
        glDisable(GL_MULTISAMPLE);
    }

    view.m_iViewportOrder = order;
    view.m_iViewportCount = count;
    // Gives the projection its size, letterboxing included, so it must run before Apply.
    SetUpViewportRect(place.m_aiRect, projection);
    DrawBackground();
    projection.Apply(m_bFrustumCulling && m_bPickCulling && WantsPickFrustum());
    DrawScene(viewport);

    // The scene may have been drawn into a letterboxed part of the tile. The offset and the
    // viewport go back to the whole tile, so that the overlay is laid out over all of it.
    CProjection::SetLetterboxOffset(0, 0);
    const auto& [x, y, width, height] = place.m_aiRect;
    KivDisplaySystem::SetViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    // m_iShowLabels at 2 hides the labels, at 1 shows them only when several viewports are drawn,
    // and at other values shows them whenever the overlay is on.
    projection.DrawOverlay(viewport == m_iCurrentViewport, m_bShowOverlay && m_iShowLabels != 2 &&
                                                               (m_iShowLabels != 1 || count > 1));
    m_fTopEdge = static_cast<float>(view.m_aiViewport[1] + view.m_aiViewport[3]);

    if (offscreen)
    {
        EndPickFramebuffer();
        GlSetEnabled(GL_MULTISAMPLE, multisample);
    }
}

// Asks the projection of the current viewport, whichever one is being drawn, so the answer does
// not depend on the viewport in hand.
bool C3dDisplaySystem::WantsPickFrustum() const
{
    return m_apProjections[m_iCurrentViewport]->IsPickPending() || m_bHover || m_bClickPick ||
           m_bDropPick;
}

void C3dDisplaySystem::SetUpViewportRect(const ViewportRect& rect, CProjection& projection)
{
    const auto& [x, y, width, height] = rect;
    KivDisplaySystem::SetViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);

    const float aspect = projection.GetAspectConstraint();
    // An aspect of zero or less means no constraint. An empty tile leaves here too, before its
    // height is used as a divisor. The offset is shared by all projections, so it is reset lest
    // the bands of an earlier tile carry over.
    if (aspect <= 0.0f || width <= 0 || height <= 0)
    {
        CProjection::SetLetterboxOffset(0, 0);
        projection.SetSize(width, height);
        return;
    }

    // The whole tile is painted in the shade first and the inner rectangle over it in the plain
    // colour, so what remains of the first coat is the bands.
    GlColor(KivVec4(m_vecBackgroundColour.Xyz() * c_fLetterboxShade, 1.0f));
    DrawFullViewportQuad();
    ViewportRect inner = rect;
    // The tile is too narrow for the aspect, so the width is kept and bands go below and above.
    // With 800 by 600 and an aspect of 2, rows is 400 and band 100, giving an inner rectangle of
    // 800 by 400 that starts 100 pixels up.
    if (static_cast<float>(width) / static_cast<float>(height) < aspect)
    {
        const int rows = static_cast<int>(static_cast<float>(width) / aspect);
        const int band = (height - rows) / 2;
        inner = {x, y + band, width, rows};
        CProjection::SetLetterboxOffset(0, band);
    }
    else
    {
        // The tile is too wide, or fits exactly, so the height is kept. With 800 by 600 and an
        // aspect of 1, columns is 600 and band 100. An odd remainder leaves its extra pixel on the
        // right.
        const int columns = static_cast<int>(aspect * static_cast<float>(height));
        const int band = (width - columns) / 2;
        inner = {x + band, y, columns, height};
        CProjection::SetLetterboxOffset(band, 0);
    }
    KivDisplaySystem::SetViewport(inner[0], inner[1], inner[2], inner[3]);
    GlColor(KivVec4(m_vecBackgroundColour.Xyz(), 1.0f));
    DrawFullViewportQuad();
    projection.SetSize(inner[2], inner[3]);
}

void C3dDisplaySystem::ApplyRenderState()
{
    // Lights and clip planes are switched off here as well as in the list, because the list is not
    // replayed when m_bResetRenderStates is off.
    for (int light = 0; light < 8; ++light)
    {
        glDisable(GL_LIGHT0 + light);
    }
    for (int plane = 0; plane < 6; ++plane)
    {
        glDisable(GL_CLIP_PLANE0 + plane);
    }

    if (m_bResetRenderStates)
    {
        GlSetEnabled(GL_LIGHTING, m_bLighting);
        glPolygonMode(GL_FRONT_AND_BACK, m_bWireframe ? GL_LINE : GL_FILL);
        GlSetEnabled(GL_BLEND, m_bBlending);
        GlSetEnabled(GL_CULL_FACE, m_bBackfaceCulling);
        GlSetEnabled(GL_LINE_SMOOTH, m_bLineSmooth);
        // GL rejects a width or size of zero or less and keeps the old one, so both are raised to
        // at least 1: a setting of 0 draws as 1.
        glLineWidth(std::max(m_fLineWidth, 1.0f));
        GlSetEnabled(GL_POINT_SMOOTH, m_bPointSmooth);
        glPointSize(std::max(m_fPointSize, 1.0f));
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_bTwoSidedLighting ? GL_TRUE : GL_FALSE);
        GlSetEnabled(GL_ALPHA_TEST, m_bAlphaTest);
        glAlphaFunc(GL_GREATER, m_fAlphaTestValue);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &m_vecGlobalAmbient.x);
        // A context made anew may not share the list of the one before.
        if (m_uiStateList == 0 || glIsList(m_uiStateList) == GL_FALSE)
        {
            m_uiStateList = glGenLists(1);
            glNewList(m_uiStateList, GL_COMPILE);
            CompileStateList();
            glEndList();
        }
        glCallList(m_uiStateList);
        // After the list, which switches every light off.
        if (!m_bShadowPass)
        {
            // GL transforms a light's position by the modelview matrix in force when it is set.
            // With the identity loaded, the light stays fixed to the camera instead of to the
            // scene.
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            if (m_bLight0)
            {
                // Along the z axis of camera space, from behind the viewer.
                constexpr std::array<float, 4> position = {0.0f, 0.0f, 1.0f, 0.0f};
                constexpr std::array<float, 3> direction = {0.0f, 0.0f, -1.0f};
                glEnable(GL_LIGHT0);
                glLightfv(GL_LIGHT0, GL_AMBIENT, &m_vecLightAmbient.x);
                glLightfv(GL_LIGHT0, GL_DIFFUSE, &m_vecLightDiffuse.x);
                glLightfv(GL_LIGHT0, GL_SPECULAR, &m_vecLightSpecular.x);
                glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
                // A cutoff of 180 degrees makes this no spotlight, so the light reaches every
                // direction equally.
                glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
                glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
                glLightfv(GL_LIGHT0, GL_POSITION, position.data());
                glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction.data());
            }
        }
        if (m_bSeparateSpecular)
        {
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        }
        GlSetEnabled(GL_TEXTURE_2D, m_bTexturing);
    }

    // Must follow the list, which disables the stencil test and resets its function. All three
    // outcomes replace, so a fragment marks its pixel with 1 even where the depth test rejects it.
    if (m_bStencilMark)
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }
}

// Draws the scene of one viewport: pick set-up and frusta first, then the picking passes, then the
// walk over the objects, and only after the pick results the grid and the manipulators.
void C3dDisplaySystem::DrawScene(int viewport)
{
    SViewRecord& view = m_aViews[viewport];
    CProjection& projection = *m_apProjections[viewport];
    const bool isCurrent = viewport == m_iCurrentViewport;

    if (m_pTreeModel)
    {
        // The shader gets the start of the fog and the inverse of its length. With a far plane at
        // 101 and m_fFogStart at 0.5, depth is 100, start 50 and the factor 1 / 50 = 0.02. From
        // m_fFogStart 1 upwards the factor is 0, which avoids a division by zero.
        const float depth = view.m_fFar - 1.0f;
        const float start = depth * m_fFogStart;
        m_pTreeModel->GetShaderManager().SetFloat3(
            UNIFORM_FOG, start, m_fFogStart < 1.0f ? 1.0f / (depth - start) : 0.0f, m_fFogExponent);
    }
    if (m_bPrintSceneGraph && isCurrent)
    {
        KivPrintf("----Scene graph begin----\n");
    }

    view.m_bActive = isCurrent;
    view.m_pCamera = projection.GetCamera();
    view.m_bMouseMoved = m_bMouseMoved;
    view.m_pHoverObject = m_pHoverObject;
    view.m_bShadowPass = false;
    // A pick served by an earlier viewport of the frame may have changed the selection.
    FollowMovedSelection();

    SetUpPick(viewport);
    const bool picking = view.m_bPicking;

    // Both frusta are shared members that DrawNode reads, so they are extracted anew for each
    // viewport before anything is walked.
    m_pViewFrustum->ExtractPlanes(view.m_adProjection, view.m_adModelview);
    if (m_bPickCulling && IsPickRequested())
    {
        m_pPickFrustum->ExtractPlanes(view.m_adPickProjection, view.m_adModelview);
    }

    m_bDrawingLastObject = false;
    // A hover, or a press without a pending pick, does not ask for another pass.
    if (picking && (m_bDropPick || m_bPickPending))
    {
        m_bAnotherPass = true;
        KivSysApp::Get().RequestDrawPass();
    }
    if (!picking)
    {
        DrawGroundShadow();
    }

    // A press alone picks only what manipulators and dragging take. When its release came before
    // the frame, the click is picked too, or it would be lost.
    const bool pressOnly = m_bClickPick && !m_apProjections[m_iCurrentViewport]->IsPickPending();
    // A drop excludes the colour pass even where shaders work, and so goes to DrawPickableNodes
    // below.
    const bool colourPicks =
        picking && !pressOnly && !m_bDropPick && m_pTreeModel && m_pTreeModel->AreShadersUsable();
    if (colourPicks)
    {
        RunColourPickPass();
    }
    else if (picking && !pressOnly)
    {
        // Without the colour pass the nodes are found by their depth alone.
        DrawPickableNodes();
    }

    if (picking && m_pTreeModel)
    {
        m_pTreeModel->GetAssets().m_bPickFrame = true;
    }
    // A frame that serves a click is followed by another pass, which alone is shown, so every
    // viewport leaves the tree out of it.
    const bool skipsModel = (picking ? pressOnly : m_bClickPick) || m_bColourPickRan;
    for (size_t i = 0; i < m_vObjects.size(); ++i)
    {
        KivDisplayObject* object = m_vObjects[i];
        m_bDrawingLastObject = i + 1 == m_vObjects.size();
        const bool isModel = dynamic_cast<CTreeModel*>(object) != nullptr;
        if (!(isModel && skipsModel))
        {
            DrawNode(object, 1.0f, isModel);
        }
    }
    if (m_pTreeModel)
    {
        m_pTreeModel->GetAssets().m_bPickFrame = false;
    }

    if (!picking)
    {
        DrawHeightRuler();
        DrawWindIndicator();
    }
    CShader::Unbind();

    // Stands after the walk, in which DrawNode ran its depth tests, and before the grid and the
    // gizmos are drawn over the scene.
    ProcessPickResults();

    // The clip planes are for the objects; left on, they would cut the grid and the manipulators
    // too.
    for (int plane = 0; plane < 6; ++plane)
    {
        glDisable(GL_CLIP_PLANE0 + plane);
    }
    projection.DrawGrid();
    m_pTransformManipulator->Draw(view, isCurrent);
    m_pNodeManipulator->Draw(view, isCurrent);
}

// A false answer holds back only the object's own Draw and bounding box. DrawNode still walks its
// children.
bool C3dDisplaySystem::IsDrawnAtAll(KivDisplayObject* object) const
{
    if (dynamic_cast<KivLight*>(object))
    {
        return m_bShowLights;
    }
    if (dynamic_cast<CFan*>(object))
    {
        const KivFanVisibility visibility = KivSysApp::Get().GetFanVisibility();
        // In the WhenWindIsOn case a fan needs a tree model to ask, so without one it is not
        // drawn.
        return visibility == KivFanVisibility::Always ||
               (visibility == KivFanVisibility::WhenWindIsOn && m_pTreeModel &&
                m_pTreeModel->IsWindOn());
    }
    if (dynamic_cast<CAxis*>(object))
    {
        return m_bShowAxis;
    }
    return true;
}

// Draws one object and then, recursively, its subtree. `isModel` is handed down unchanged, so
// everything below a tree model counts as part of it. Being culled does not end the walk: children
// are tested against the frustum by their own bounds.
void C3dDisplaySystem::DrawNode(KivDisplayObject* object, float scale, bool isModel)
{
    assert(object && "pNode");
    const SViewRecord& view = m_aViews[m_iDrawnViewport];
    // Not null, as its caller's cast to a model suggests to the analyzer.
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
    const KivMatrix4 matrix = isModel ? KivMatrix4() : object->GetWorldMatrix();
    // A camera is not drawn in the viewport that looks through it, but its children are.
    const bool isOwnCamera = object == m_apProjections[m_iDrawnViewport]->GetCamera();
    const bool isCurrent = m_iDrawnViewport == m_iCurrentViewport;
    const bool pickRequested = IsPickRequested();

    float radius = 0.0f;
    KivVec3 centre;
    if (!m_bShadowPass && m_bLevelOfDetail)
    {
        // `scale` is the parameter that is passed on below, so factors multiply down the tree: 2
        // here and 3 in a child give the child 6.
        scale *= object->GetMaxScale();
        radius = object->GetBoundingRadius() * scale;
    }

    bool culled = false;
    bool outsidePick = false;
    if (m_bFrustumCulling && !m_bShadowPass)
    {
        KivBox box = object->GetBoundingBox();
        box.Transform(matrix);
        // An object without bounds is never culled, and is as small as it can be.
        radius = 0.0f;
        if (box.IsValid())
        {
            centre = box.GetCenter();
            // Half the diagonal of the box is the radius of the sphere around it. A box of 2 by 2
            // by 1 has a diagonal of 3 and so a radius of 1.5.
            radius = box.GetSize().Length() * 0.5f;
            culled = m_pViewFrustum->IsSphereOutside(centre, radius);
            if (m_bPickCulling && m_iDrawnViewport == m_iMouseViewport && pickRequested)
            {
                outsidePick = m_pPickFrustum->IsSphereOutside(centre, radius);
            }
        }
    }
    if (IsDrawingKeyHeld())
    {
        if (const auto* node = dynamic_cast<const CNode*>(object);
            node && !node->SupportsCurveEditing())
        {
            outsidePick = true;
        }
    }

    // A merely culled object still gets its Draw call, with `culled` telling it so. Only hidden
    // objects, and cullable ones that the pick cannot hit, are passed over.
    if (!((outsidePick && object->IsCullable()) || object->IsHidden()))
    {
        // The world matrix already includes the parents. The guard therefore ends with this block,
        // before the children are walked, or a parent's placement would be applied to them twice.
        const KivGlMatrixGuard placed;
        glMultMatrixf(matrix.Data());
        bool testsDepth = true;
        if (!isOwnCamera)
        {
            if (m_bPrintSceneGraph && isCurrent)
            {
                KivPrintf(culled ? "<t+>%s (culled)\n" : "<t+>%s\n", object->GetName().c_str());
            }
            const int size = m_bLevelOfDetail ? GetProjectedSize(centre, radius) : c_iFullDetail;
            if (IsDrawnAtAll(object))
            {
                object->Draw(size, culled, view);
                if (m_bShadowPass)
                {
                    testsDepth = false;
                }
                else if (!isModel && object->IsSelected())
                {
                    // Loaded whole rather than multiplied on, so the box is placed correctly
                    // whatever Draw left in the modelview matrix.
                    glLoadMatrixf((matrix * view.m_matModelview).Data());
                    object->DrawBoundingBox(size, culled, view);
                }
            }
        }
        if (testsDepth && isCurrent && !m_bShadowPass &&
            !(outsidePick && m_bPickCulling && object->IsCullable()) && pickRequested &&
            view.m_bPicking)
        {
            CShader::Unbind();
            TestDepthPick(object);
        }
    }
    // Checked before the children are drawn, so that an error raised by this object is not
    // reported under the name of one of them.
    CheckGlErrors(*object, false);

    // An object with an override names, pass by pass, what is drawn below it, until it answers
    // false. While a pick is requested, neither its passes nor its ordinary children are walked.
    if (object->HasTraversalOverride())
    {
        if (!pickRequested)
        {
            std::vector<KivDisplayObject*> passObjects;
            int pass = 0;
            for (; pass < c_iMaxTraversalPasses; ++pass)
            {
                passObjects.clear();
                if (!object->GetTraversalPass(pass, passObjects))
                {
                    break;
                }
                for (KivDisplayObject* entry : passObjects)
                {
                    DrawNode(entry, scale, isModel);
                }
            }
            // Reached only when passes 0 to 99 all answered true. They have been drawn by then;
            // the report just ends the loop's run.
            if (pass == c_iMaxTraversalPasses)
            {
                KivContainerError(object, "Ran out of passes for scene graph traversal override");
            }
        }
    }
    else if (!(object->IsHidden() && object->HidesSubtree()))
    {
        // A child may take itself out of the graph while it draws, so the walk is over a copy.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const std::vector<KivDisplayObject*> children = object->GetChildren();
        for (KivDisplayObject* child : children)
        {
            DrawNode(child, scale, isModel);
        }
    }

    if (!m_bShadowPass && !culled && !isOwnCamera)
    {
        // Comes after the whole subtree has been drawn. Objects that were culled, and all objects
        // in the shadow pass, get no such call.
        object->AfterTraversal();
        if (m_bPrintSceneGraph && isCurrent)
        {
            KivPrintf("<t->");
        }
    }
}

void C3dDisplaySystem::CheckGlErrors(const KivDisplayObject& object, bool picking) const
{
    if (!m_bCheckGLErrors)
    {
        return;
    }
    // GL may hold several error flags at once and returns one per call, so the loop reads until
    // none is left. Otherwise the rest would be blamed on the next object.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        const auto* text = reinterpret_cast<const char*>(gluErrorString(error));
        if (picking)
        {
            ReportError("OpenGL error [%s] detected after rendering [%s] for picking\n", text,
                        object.GetName().c_str());
        }
        else
        {
            ReportError("OpenGL error 0x%x [%s] detected after rendering [%s]\n", error, text,
                        object.GetName().c_str());
        }
    }
}

void C3dDisplaySystem::DrawShadowMap()
{
    if (!m_pTreeModel)
    {
        m_boxShadowExtents = {};
        return;
    }
    // The map is rendered only when the model wants it, but the extents are fetched on every call.
    // RenderShadowMap hands the light's view back to RenderShadowDepth, which draws the objects
    // from there.
    if (m_pTreeModel->WantsShadowMap())
    {
        m_pTreeModel->RenderShadowMap([this](const SViewRecord& light)
                                      { RenderShadowDepth(light, CShadowMap::c_iSize); });
    }
    m_boxShadowExtents = m_pTreeModel->GetShadowExtents();
}

void C3dDisplaySystem::RenderShadowDepth(const SViewRecord& light, int size)
{
    // While this is set, DrawNode leaves out culling, level of detail, picking, selection boxes
    // and AfterTraversal. An early return added below would have to clear it, and to put the
    // borrowed record back.
    m_bShadowPass = true;
    m_iSelectedCount = 0;
    for (KivDisplayObject* object : m_vObjects)
    {
        WorldTransformPass(object, {});
    }

    // The perspective viewport lends its record, so that icons keep their size in the map.
    m_iDrawnViewport = VIEWPORT_UPPER_RIGHT;
    SViewRecord& view = m_aViews[m_iDrawnViewport];
    // A full copy, because the record is about to be overwritten with the light's camera and the
    // size of the map. It is put back at the end; otherwise the viewport would be left with the
    // light's view.
    const SViewRecord camera = view;
    TakeCameraFrame(view, light);
    view.m_aiViewport = {0, 0, size, size};
    view.m_uiWidth = static_cast<unsigned>(size);
    view.m_uiHeight = static_cast<unsigned>(size);
    view.m_iViewportOrder = 0;
    view.m_iViewportCount = 1;
    view.m_bShadowPass = true;
    view.m_bPicking = false;

    // The target is a framebuffer of its own, which knows nothing of the window's tiles.
    CProjection::SetLetterboxOffset(0, 0);
    glViewport(0, 0, size, size);
    glScissor(0, 0, size, size);
    glEnable(GL_SCISSOR_TEST);
    {
        // Both matrices are saved before the light's are loaded, and come back when the block
        // ends. DrawNode multiplies each object's world matrix onto the modelview loaded here.
        const KivGlMatrixGuard projection(GL_PROJECTION);
        glLoadMatrixf(view.m_matProjection.Data());
        const KivGlMatrixGuard modelview;
        glLoadMatrixf(view.m_matModelview.Data());
        for (KivDisplayObject* object : m_vObjects)
        {
            DrawNode(object, 1.0f, dynamic_cast<CTreeModel*>(object) != nullptr);
        }
    }
    view = camera;
    m_bShadowPass = false;
}
