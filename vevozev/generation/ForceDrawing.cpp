// A force in the viewport: its indicator or its mesh, and how far it reaches.

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/ObjectDrawing.h"
#include "gl/GlGuards.h"
#include "gl/KivImmediateModeBuffer.h"
#include "math/PackedColor.h"
#include "math/Saturate.h"
#include "model/RenderBatch.h"
#include "model/TreeModel.h"
#include "scene/ModelList.h"
#include "scene/ViewRecord.h"

#include <map>

namespace
{

/// The indicator models fill a box of this half width, and are drawn at this share of icon size.
constexpr float c_fModelReach = 18.0f;
// An indicator thus reaches 18 * 0.015 = 0.27 icon sizes from its center when the indicator scale
// is 1.
constexpr float c_fModelScale = 0.015f;

/// Indicators take the front of the depth range, so that no tree hides them.
constexpr double c_dIndicatorDepth = 0.05;
// The miniature of a collection mesh gets a thinner slice still, a fifth of the one for
// indicators.
constexpr double c_dCollectionDepth = 0.01;

constexpr KivVec4 c_vecWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// Shared by all forces. IsDrawn heeds it during a screenshot only.
bool g_bGroundLeftOut = false;

struct SIndicatorFiles
{
    // Null for the entry that has a mesh in place of a body. Such a force must not get to
    // DrawBody, because the name is made into a std::string, which cannot take null.
    const char* m_pBody;
    const char* m_pArrow;
};

/// By type.
constexpr SIndicatorFiles c_asIndicatorFiles[c_iForceTypeCount] = {
    {"DirectionForce.qtm", "DirectionForceIndicator.qtm"},
    {"MagnetForce.qtm", "MagnetForceIndicator.qtm"},
    {"GnarlForce.qtm", "GnarlForceIndicator.qtm"},
    {"TwistForce.qtm", "TwistForceIndicator.qtm"},
    {"CurlForce.qtm", "CurlForceIndicator.qtm"},
    {"PlanarForce.qtm", "PlanarForceIndicator.qtm"},
    {nullptr, "MagnetForceIndicator.qtm"},
    {"ReturnForce.qtm", "MagnetForceIndicator.qtm"},
    {"SeasonLightForce.qtm", "MagnetForceIndicator.qtm"},
};

/// One list serves all forces: contexts share their lists, and a force may be destroyed when no
/// context is current.
GLuint GetModelList(const std::string& file)
{
    static std::map<std::string, GLuint> lists;
    const std::string path =
        KivSysApp::Get().GetApplicationFolder() + "/../app_data/Force Models/" + file;
    // The entry is made before the file is loaded and is kept whatever comes of it, so each path
    // is tried only once. That first call needs a current context.
    const auto [entry, isNew] = lists.try_emplace(path);
    if (isNew)
    {
        entry->second = LoadModel(path);
    }
    return entry->second;
}

void DrawIndicatorModel(const char* file, const KivVec3& scale)
{
    // The depth range belongs to the viewport group, which is why that bit is saved here.
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT);
    const KivGlMatrixGuard modelview;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthRange(0.0, c_dIndicatorDepth);
    // The turn reaches the vertices before the scale does. It lays the model's Y along local Z,
    // and the three factors then act along the force's own axes, as DrawArrow needs them to.
    glScalef(scale.x, scale.y, scale.z);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glCallList(GetModelList(file));
}

void DrawSkin(const CSkin& skin)
{
    const KivGlPrimitiveGuard faces(skin.HasQuads() ? GL_QUADS : GL_TRIANGLES);
    skin.DrawImmediate(true, false);
}

// The current color is not among the saved state, so it stays set for whatever is drawn next.
void DrawWire(const CSkin& skin, const KivVec4& color, float width)
{
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(width);
    GlColor(color);
    DrawSkin(skin);
}

void DrawGroundPoint(const KivVec3& position, const SViewRecord& view)
{
    const KivGlMatrixGuard modelview;
    // The position is in world space, so the view's matrix alone must take the place of the
    // force's transform. A force at (3, 4, 10) is marked at (3, 4, 0).
    glLoadMatrixf(view.m_matModelview.Data());
    glPointSize(3.0f);
    GlColor(c_vecSelectedColor);
    // The point size has to be set before this, as OpenGL does not accept it between begin and
    // end. Being declared last, this guard also ends the points before the matrix is popped.
    const KivGlPrimitiveGuard points(GL_POINTS);
    glVertex3f(position.x, position.y, 0.0f);
}

/// From each face a line as far as the force is at full strength, and on until it has faded.
void FillAttenuationLines(const SMeshGeometry& mesh, const SAttenuation& attenuation,
                          KivImmediateModeBuffer& lines)
{
    constexpr float opacity = 0.1f;
    const auto addPoint = [&](const KivVec3& point, float alpha)
    {
        lines.AddIndex(lines.GetNumVertices());
        lines.Color4(1.0f, 1.0f, 1.0f, alpha);
        lines.Vertex3v(point);
    };

    // Indices left over after the last full triangle are skipped.
    for (size_t first = 0; first + 3 <= mesh.Indices.size(); first += 3)
    {
        const auto corner = [&](size_t offset)
        { return mesh.Vertices[mesh.Indices[first + offset]].Position * mesh.OrigScale; };
        const KivVec3 center = (corner(0) + corner(1) + corner(2)) / 3.0f;
        const KivVec3 normal = Cross(corner(1) - corner(0), corner(2) - corner(0)).Normalized();
        addPoint(center, opacity);
        addPoint(center + normal * attenuation.m_fStart, opacity);
        // The point is added twice because the list is drawn as separate pairs, not as a strip.
        // With a start of 2 and an end of 5, one line covers 0 to 2 at even opacity and the next
        // fades from 2 to 5.
        addPoint(center + normal * attenuation.m_fStart, opacity);
        addPoint(center + normal * attenuation.m_fEnd, 0.0f);
    }
    lines.FinishVertices();
    lines.FinishIndices();
}

// This rests on the order of the enumeration: Outline and all values before it count.
bool IsOutlineStyle(ESelectionStyle style)
{
    return style <= ESelectionStyle::Outline;
}

} // namespace

struct CForceObject::SDrawBuffers
{
    // Keyed by the skin's address, so an entry is good only for as long as that skin stays in
    // place with the same geometry.
    std::map<const CSkin*, CRenderBatch> m_mapSurfaces;
    bool m_bSurfacesOccluded = false; ///< Whether the render mode showed occlusion at their making.
    KivImmediateModeBuffer m_cAttenuationLines;
};

// Makes the buffers at the first draw that asks for them, so a force that needs none never
// allocates any.
CForceObject::SDrawBuffers& CForceObject::GetDrawBuffers()
{
    if (!m_pDrawBuffers)
    {
        m_pDrawBuffers = std::make_shared<SDrawBuffers>();
    }
    return *m_pDrawBuffers;
}

void CForceObject::SetGroundLeftOut(bool leftOut)
{
    g_bGroundLeftOut = leftOut;
}

bool CForceObject::IsDrawn(const SViewRecord& view) const
{
    // This comes before the other tests, so even a mesh that is part of the model vanishes while
    // the user interacts.
    if (IsHidden() || m_pTreeModel->GetDegradationSettings().IsInteracting())
    {
        return false;
    }

    const ERenderMode mode = m_pTreeModel->GetRenderMode();
    const bool screenshot = KivSysApp::Get().IsRenderingScreenshot();
    // The name has to match exactly, case included.
    if (screenshot && g_bGroundLeftOut && GetName() == "ground")
    {
        return false;
    }
    // What is left in these two cases is the model itself, so indicators and overlay meshes drop
    // out.
    if (screenshot || mode == ERenderMode::Overdraw)
    {
        return IsIncludedMesh();
    }
    const bool meshesOnly = view.m_bShadowPass || mode == ERenderMode::GeometryNormals ||
                            mode == ERenderMode::NormalMap;
    // A mesh that is not part of the model passes here even in the shadow pass. DrawMesh then
    // leaves out its faces and its wire.
    return IsMeshForce() || !meshesOnly;
}

void CForceObject::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    if (!IsDrawn(view))
    {
        return;
    }
    // Has to come before anything below reads the skins or the mesh box.
    RefreshMeshes();
    m_fIndicatorWorldScale = view.m_fIconSize * m_sProperties.m_pIndicatorScale->GetReal();

    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                                 GL_LIGHTING_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT);
    BeginPlainDrawing();
    GlSetEnabled(GL_BLEND, !m_pTreeModel->GetDrawState().m_bShadowPass);
    GlSetEnabled(GL_ALPHA_TEST, m_pTreeModel->GetRenderMode() != ERenderMode::Overdraw);

    const float modelScale = m_fIndicatorWorldScale * c_fModelScale;
    if (!view.m_bShadowPass && !IsIncludedMesh())
    {
        DrawArrow(modelScale);
    }
    if (IsMeshForce())
    {
        DrawMesh(view);
    }
    else
    {
        DrawBody(modelScale);
    }

    if (!view.m_bShadowPass && ShowsAttenuation())
    {
        // The alpha test is set for foliage, and would drop these faint lines.
        glDisable(GL_ALPHA_TEST);
        if (IsMeshForce())
        {
            DrawAttenuationLines(view);
        }
        else
        {
            DrawAttenuationRings(view);
        }
    }
    if (IsSelected())
    {
        DrawGroundPoint(ComputeWorldMatrix().GetTranslation(), view);
    }
}

// ---- The indicator

void CForceObject::DrawArrow(float scale) const
{
    // The type indexes the file table, so a value outside it draws nothing.
    if (m_eType < 0 || m_eType >= c_iForceTypeCount)
    {
        return;
    }

    // A mesh force is scaled for its mesh's sake, which the arrow must not follow.
    KivVec3 scales = {scale, scale, scale};
    const KivVec3 ownScale = GetScale();
    // For a force without a mesh the loop does not run at all, and its arrow follows the force's
    // scale.
    for (int axis = 0; axis < 3 && IsMeshForce(); ++axis)
    {
        // At scale 0.3 and an own scale of (2, 1, 0), the factors become (0.15, 0.3, 0.3). An axis
        // scaled to zero is left alone rather than divided by.
        scales[axis] /= ownScale[axis] != 0.0f ? ownScale[axis] : 1.0f;
    }
    GlColor(UnpackColorRGBA(m_sProperties.m_pColor->GetColor()));
    DrawIndicatorModel(c_asIndicatorFiles[m_eType].m_pArrow, scales);
}

void CForceObject::DrawBody(float scale)
{
    constexpr KivVec4 disabled = {0.6f, 0.6f, 0.6f, 1.0f};
    constexpr KivVec4 inUse = {1.104902f, 1.2078432f, 1.3176471f, 1.75f};

    const KivVec3 scales = {scale, scale, scale};
    // The indicator's size depends on the view's icon size, so the box is renewed at each draw. A
    // scale of 0.15 gives a box from -2.7 to 2.7 on every axis.
    SetBoundingBox({scales * -c_fModelReach, scales * c_fModelReach});
    if (m_eType < 0 || m_eType >= c_iForceTypeCount)
    {
        return;
    }

    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_BLEND);
    // The order decides: a disabled force looks disabled even when selected, and selection hides
    // whether it is in use.
    UseObjectMaterial(!m_bEnabled    ? disabled
                      : IsSelected() ? c_vecSelectedColor
                      : m_bInUse     ? inUse
                                     : c_vecObjectColor);
    DrawIndicatorModel(c_asIndicatorFiles[m_eType].m_pBody, scales);
}

// ---- The mesh

void CForceObject::DrawMesh(const SViewRecord& view)
{
    CSkin* const current = FindLodSkin(m_pTreeModel->GetCurrentLod());
    // Without a skin for the current level the first one serves, so the list must not be empty
    // here.
    CSkin& skin = current ? *current : m_vLodMeshes.front();
    if (!skin.HasIndices())
    {
        return;
    }

    const KivGlMatrixGuard modelview;
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT);
    if (m_bCollectionMesh)
    {
        // The collection is the tree's own geometry, so the force shows just a miniature of it.
        const KivVec3 size = m_cMeshBox.IsValid() ? m_cMeshBox.GetSize() : KivVec3();
        const float extent = std::max({size.x, size.y, size.z});
        // The longest side comes out at 1.5 icon sizes. A box of (4, 2, 10) at icon size 2 is
        // scaled by 0.3 and ends up 3 long. An empty box keeps its scale, which avoids a division
        // by zero.
        const float scale = extent > 0.0f ? view.m_fIconSize * 1.5f / extent : 1.0f;
        glScalef(scale, scale, scale);
    }

    // Pushes filled faces slightly back in depth. Lines are not affected by this mode, so wires
    // over the same faces win the depth test instead of flickering.
    const KivGlEnableGuard offset(GL_POLYGON_OFFSET_FILL, true);
    glPolygonOffset(1.0f, 2.0f);
    if (IsIncludedMesh(true))
    {
        DrawIncludedMesh(skin);
    }
    else if (!view.m_bShadowPass)
    {
        DrawOverlayMesh(skin);
    }

    if (!m_bCollectionMesh)
    {
        DrawMeshOutline(skin);
        if (!view.m_bShadowPass && !IsIncludedMesh())
        {
            DrawOverlayWire(skin);
        }
    }
    else if (IsSelected())
    {
        // Swapping the miniature's matrix for the view's puts the wire around the collection at
        // its real place and size.
        glLoadMatrixf(view.m_matModelview.Data());
        DrawWire(skin, {c_vecSelectedColor.Xyz(), 0.75f}, 1.0f);
    }
}

void CForceObject::DrawIncludedMesh(CSkin& skin)
{
    const SDrawState& draw = m_pTreeModel->GetDrawState();
    const bool overdraw = draw.m_eRenderMode == ERenderMode::Overdraw;
    const bool wireframe = draw.m_eRenderMode == ERenderMode::Wireframe;
    {
        // The inner block ends this state before the wire overlay below is drawn.
        const KivGlAttribGuard state(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_TEXTURE_BIT);
        GlSetEnabled(GL_LIGHTING, !overdraw);
        glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
        if (overdraw)
        {
            // Overdraw counts every layer, so faces behind others must not be rejected.
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
        }

        if (m_pTreeModel->AreShadersUsable())
        {
            SDrawBuffers& buffers = GetDrawBuffers();
            const bool occluded = (m_pTreeModel->GetDrawFlags() & DRAW_OCCLUSION) != 0;
            // Occlusion goes into the attributes stored in the batches, so when the flag flips,
            // those of all skins are dropped and made anew.
            if (buffers.m_bSurfacesOccluded != occluded)
            {
                buffers.m_mapSurfaces.clear();
                buffers.m_bSurfacesOccluded = occluded;
            }
            CRenderBatch& surface = buffers.m_mapSurfaces[&skin];
            // Filled at the skin's first draw and reused from then on.
            if (surface.IsEmpty())
            {
                skin.SetAttributes(!occluded, GetOcclusionParams(), m_cMeshBox, false);
                surface.Append(skin);
            }
            m_pTreeModel->BeginMeshShader(GetMaterial(), ComputeWorldMatrix(), nullptr);
            surface.Draw();
            m_pTreeModel->EndMeshShader();
        }
        else
        {
            // Lets the current color act as the lit material. Normalizing is needed because the
            // force's scale would stretch the normals and change the brightness.
            glEnable(GL_COLOR_MATERIAL);
            glEnable(GL_NORMALIZE);
            GlColor(GetPlainMeshColor());
            DrawSkin(skin);
        }
    }

    // The wire would distort the overdraw count, and in wireframe mode the edges are there
    // already.
    if (draw.m_bWireOverlay && !overdraw && !wireframe)
    {
        DrawWire(skin, draw.m_vWireColor, 1.0f);
    }
}

void CForceObject::DrawOverlayMesh(const CSkin& skin) const
{
    if (m_bCollectionMesh && !IsIncludedMesh())
    {
        // Set before this method's own guard, so it outlasts the call. DrawMesh restores it at its
        // end, and until then the selection wire of the collection uses the same front slice.
        glDepthRange(0.0, c_dCollectionDepth);
    }

    const KivVec4 color = GetPlainMeshColor();
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    GlColor(color);
    if (m_pTreeModel->GetRenderMode() != ERenderMode::Overdraw)
    {
        UseObjectMaterial(color);
    }
    DrawSkin(skin);
}

/// The edges of a mesh that is no part of the model, over its selection outline.
void CForceObject::DrawOverlayWire(const CSkin& skin) const
{
    constexpr KivVec4 selectedWire = {0.8f, 0.8f, 0.3f, 1.0f};
    const bool outlined = IsOutlineStyle(m_pTreeModel->GetDrawState().m_eSelectionStyle);
    // The factor of 1.25 lifts the edges off faces of the same color.
    DrawWire(skin, IsSelected() && outlined ? selectedWire : GetPlainMeshColor() * 1.25f, 1.0f);
}

KivVec4 CForceObject::GetPlainMeshColor() const
{
    if (m_bCollectionMesh)
    {
        constexpr KivVec4 disabled = {0.3f, 0.3f, 0.3f, 1.0f};
        constexpr KivVec4 inUse = {0.7892157f, 0.8627451f, 0.9411765f, 1.25f};
        constexpr KivVec4 tint = {0.5921569f, 0.6666667f, 0.74509805f, 0.627451f};
        const KivVec4 color = !m_bEnabled    ? disabled
                              : IsSelected() ? c_vecSelectedColor
                              : m_bInUse     ? inUse
                                             : c_vecWhite;
        // The tint dims and thins all but the selected color. In use, red becomes 0.789 * 0.592 =
        // 0.467 and alpha 1.25 * 0.627 = 0.784.
        return IsSelected() ? color : color * tint;
    }
    if (m_pTreeModel->GetRenderMode() == ERenderMode::Overdraw)
    {
        return {1.0f, 0.0f, 0.0f, 0.05f};
    }
    return IsIncludedMesh(true) ? c_vecWhite
                                : UnpackColorRGBA(m_sProperties.m_pMeshColor->GetColor());
}

void CForceObject::DrawMeshOutline(const CSkin& skin) const
{
    const SDrawState& draw = m_pTreeModel->GetDrawState();
    const bool hovered = m_pTreeModel->GetEditFocus() == this;
    const bool asWire = draw.m_eSelectionStyle == ESelectionStyle::Wire;
    // Any other selection style gives no mark, though a hovered mesh is still outlined.
    const bool marked = IsSelected() && (asWire || IsOutlineStyle(draw.m_eSelectionStyle));
    if (draw.m_bShadowPass || !(hovered || marked))
    {
        return;
    }

    // Hovering wins over selection.
    const KivVec4 color = hovered ? c_vecWhite : c_vecSelectedColor;
    if (asWire)
    {
        DrawWire(skin, color, 1.0f);
        return;
    }

    // Of a thick wire, only what sticks out beyond the mesh is left.
    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT |
                                 GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    // Earlier contents of the stencil are lost, since the guard brings back settings and not
    // pixels.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Pixels that fail the depth test are marked too. Otherwise lines would appear inside the
    // silhouette wherever something stands in front of the mesh.
    glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    GlColor(color);
    DrawSkin(skin);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    DrawWire(skin, color, 3.0f);
}

// ---- The reach

bool CForceObject::ShowsAttenuation() const
{
    if (m_sAttenuation.m_eType == EAttenuationType::None)
    {
        return false;
    }

    const int indicator = m_sProperties.m_pAttenuationIndicator->GetInt();
    switch (static_cast<EAttenuationIndicator>(indicator))
    {
    case EAttenuationIndicator::Selected:
        return IsSelected();
    case EAttenuationIndicator::Always:
        return true;
    case EAttenuationIndicator::Never:
        return false;
    }
    // Reached only when the property holds a number outside the enumeration. The reach then stays
    // hidden.
    KivPrintf("<error>Unknown force indicator type [%d].\n", indicator);
    return false;
}

void CForceObject::DrawAttenuationRings(const SViewRecord& view) const
{
    const auto drawRing = [&, center = ComputeWorldMatrix().GetTranslation()](float radius)
    {
        // A radius of 10 gives 200 segments, 1 gives the minimum of 24 and 30 the maximum of 400.
        // Saturating first keeps a huge radius within the range of int.
        const int segments = Clamp(SaturateToInt(radius * 20.0f), 24, 400);
        // Spanned by the view's right and up vectors, the ring always faces the viewer.
        DrawCircle(center, view.m_vecRight, view.m_vecUp, radius, segments);
    };

    const KivGlMatrixGuard modelview;
    glLoadMatrixf(view.m_matModelview.Data());
    glLineWidth(1.5f);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    drawRing(m_sAttenuation.m_fEnd);
    if (m_sAttenuation.HasFalloff())
    {
        drawRing(m_sAttenuation.m_fStart);
    }
}

void CForceObject::DrawAttenuationLines(const SViewRecord& view)
{
    const SMeshAsset* const asset = FindMeshAsset();
    if (!asset || asset->Lods.front().Indices.empty())
    {
        return;
    }

    KivImmediateModeBuffer& lines = GetDrawBuffers().m_cAttenuationLines;
    // The lines are built once and kept, so a new mesh or another attenuation shows only after
    // this buffer has been emptied.
    if (lines.IsEmpty())
    {
        // The first level of detail is used whichever one is drawn, so the lines do not jump when
        // the level changes.
        FillAttenuationLines(asset->Lods.front(), m_sAttenuation, lines);
    }

    const KivGlMatrixGuard modelview;
    if (m_bCollectionMesh)
    {
        // A collection's vertices are already placed in the tree's space, so the force's transform
        // must not move them again.
        glLoadMatrixf(view.m_matModelview.Data());
    }
    lines.DrawIndexed(KivPrimitive::Lines);
}
