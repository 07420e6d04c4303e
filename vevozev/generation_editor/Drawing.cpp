// How the editor draws: ground, links, boxes with their badges, labels, rows, hover and drag
// feedback. Fixed-function GL in the grid's orthographic view.

#include "gl/GlGuards.h"

#include "core/KivNumberText.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "generation_editor/Descendants.h"
#include "generation_editor/EditorLook.h"
#include "generation_editor/EditorTextures.h"
#include "generation_editor/FontFile.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace
{

using editor_look::c_cGroundPicture;
using editor_look::c_fCountSize;
using editor_look::c_fGroundPictureOpacity;
using editor_look::c_fRowIconSize;
using editor_look::c_vecBackground;
using editor_look::c_vecCollisionIcon;
using editor_look::c_vecCount;
using editor_look::c_vecCountOffset;
using editor_look::c_vecForcesIcon;
using editor_look::c_vecGroundBand;
using editor_look::c_vecTotalLandscape;
using editor_look::c_vecTotalPortrait;

constexpr KivVec4 c_vecLink{0.9f, 0.93f, 0.9f, 1.0f};
constexpr KivVec4 c_vecSelectedLink{1.0f, 1.0f, 0.0f, 1.0f};
constexpr KivVec4 c_vecLabel{0.1f, 0.1f, 0.1f, 1.0f};
constexpr KivVec4 c_vecSelectedLabel{0.75f, 1.0f, 1.0f, 1.0f};
constexpr float c_fLabelWidthLimit = 4.0f; ///< Labels of others than the chosen one are cut.
/// Longer than any screen is wide.
constexpr float c_fLongestLinkPixels = 20000.0f;
constexpr KivVec4 c_vecHintLine{0.8156863f, 0.83137256f, 0.8509804f, 1.0f};

// The scale multiplies the colour's own alpha and leaves its hue alone: c_vecLabel with 0.4 gives
// alpha 0.4, and a scale of 0 leaves no mark under the blending that Draw sets.
void Color(const KivVec4& color, float alphaScale = 1.0f)
{
    glColor4f(color.x, color.y, color.z, color.w * alphaScale);
}

// The path climbs one level from the application folder, so app_data is expected beside that
// folder and not inside it. The file may carry a subfolder, as the cursor pictures do.
std::string DataPath(const std::string& file)
{
    return KivSysApp::Get().GetApplicationFolder() + "/../app_data/" + file;
}

/// A cursor from a 1-bit picture and its mask, or the system's own when either is missing.
std::unique_ptr<QCursor> LoadCursor(const std::string& picture, const std::string& mask,
                                    Qt::CursorShape fallback)
{
    const QString folder = QString::fromStdString(DataPath("Generation ToolBar/"));
    const QBitmap bitmap(folder + QString::fromStdString(picture));
    const QBitmap bitmapMask(folder + QString::fromStdString(mask));
    if (bitmap.isNull() || bitmapMask.isNull())
    {
        return std::make_unique<QCursor>(fallback);
    }
    // The hot spot is 5 pixels from the left edge on the top row, so it has to match where the
    // fingertip lies in the pictures.
    return std::make_unique<QCursor>(bitmap, bitmapMask, 5, 0);
}

} // namespace

void CGenerationEditor::InitializeObjectsGL()
{
    // Every new context starts from the standard view.
    m_cGrid.ResetView();
    m_cGrid.SetClipPlanes(-1.0f, 1.0f);
    m_cGrid.MatchAspectKeepWidth();
    m_cGrid.SetTranslationSnap(false, 1.0f);
    m_cGrid.SetRotationSnap(false, 15.0f);
    m_cGrid.SetScaleSnap(false, 0.1f);
    m_cGrid.SetDensity(1.0f);
    m_cGrid.SetSpacing(5);
    m_cGrid.SetUnitsScale(1.0f);
    m_cGrid.SetGridColor({1.0f, 1.0f, 1.0f, 0.0f});
    m_cGrid.SetZoomThreshold(2.0f);
    // Frames 20 units across and 33 up, with the origin, where the root's box is centred, near the
    // lower edge.
    m_cGrid.FrameRect({-10.0f, -3.0f, 10.0f, 30.0f}, 0.0f, 0.0f);
    // Textures live in the shared cache, so a new context only needs them once more to be sure.
    LoadTextures();
    LoadFont();
    m_pPointCursor = LoadCursor("hand_point.bmp", "hand_point_mask.bmp", Qt::PointingHandCursor);
    m_pGrabCursor = LoadCursor("hand_grab.bmp", "hand_grab_mask.bmp", Qt::ClosedHandCursor);
}

// Pairs each member of STextures with its file and loads them in turn. m_pTextures must exist
// before this runs, since it is dereferenced at once.
void CGenerationEditor::LoadTextures()
{
    STextures& textures = *m_pTextures;
    const std::pair<KivTexture*, const char*> files[] = {
        {&textures.m_cGround, "generation_ground.png"},
        {&textures.m_cShadow, "generator_shadow.png"},
        {&textures.m_cRing, "generator_ring.png"},
        {&textures.m_cLink, "generator_link.png"},
        {&textures.m_cForceIndicator, "ForceIndicator.png"},
        {&textures.m_cNodeIndicator, "NodeIndicator.png"},
        {&textures.m_cArrow, "arrow.png"},
        {&textures.m_cHandDrawn, "generator_hand-drawn.png"},
        {&textures.m_cTarget, "generator_target.png"},
        {&textures.m_cNotHandDrawnSource, "generator_not_hand_drawn_source.png"},
        {&textures.m_cHidden, "generator_hidden.png"},
        {&textures.m_cDrop, "generator_drop.png"},
        {&textures.m_cGroupTop, "generator_group_top.png"},
        {&textures.m_cGroupBottom, "generator_group_bottom.png"},
        {&textures.m_cGroupTopSelected, "generator_group_top_selected.png"},
        {&textures.m_cGroupBottomSelected, "generator_group_bottom_selected.png"},
        {&textures.m_cMeshForce, "mesh_force_icon.png"},
        {&textures.m_cMeshForceHover, "mesh_force_icon_hover.png"},
        {&textures.m_cForce, "force_icon.png"},
        {&textures.m_cForceHover, "force_icon_hover.png"},
        {&textures.m_cCollision, "collision_object_icon.png"},
        {&textures.m_cCollisionHover, "collision_object_icon_hover.png"},
        {&textures.m_cCrosshair, "generator_crosshair.png"},
        {&textures.m_cRowSelected, "object_selected.png"},
    };
    for (const auto& [texture, file] : files)
    {
        texture->Load(DataPath(file));
    }
}

// Does nothing once the text system is initialized, so it can run again for each new context. If
// the file can't be read or is refused, the text system stays uninitialized and the next call
// tries again; until then the drawing methods test IsInitialized and leave their text out.
void CGenerationEditor::LoadFont()
{
    if (KivTextureText::IsInitialized())
    {
        return;
    }
    const std::optional<std::string> bytes = ReadFontFile(DataPath("verdana_large.fnt"));
    if (bytes && KivTextureText::Initialize(*bytes))
    {
        m_cText.SetKeepTransform(false);
    }
}

// With a tree the view has its own fixed colour. Without one it blends into the surrounding window
// by taking the palette colour of the view's widget, or the application's while there is no
// widget.
std::array<float, 4> CGenerationEditor::GetBackgroundColor() const
{
    if (m_pTreeModel != nullptr)
    {
        return {c_vecBackground.x, c_vecBackground.y, c_vecBackground.z, 1.0f};
    }
    const QColor window = m_pwView != nullptr ? m_pwView->palette().color(QPalette::Window)
                                              : QApplication::palette().color(QPalette::Window);
    return {static_cast<float>(window.redF()), static_cast<float>(window.greenF()),
            static_cast<float>(window.blueF()), 1.0f};
}

// Draws the bound texture, tinted by the current colour, centred on a layout point. Callers must
// bind and set the colour first: the wrap settings go to whichever texture is bound. Texturing is
// left enabled, so code that draws plain lines afterwards has to disable it.
void CGenerationEditor::DrawQuad(const KivVector2& layout, float size, float aspect,
                                 float rotation) const
{
    const KivVector2 centre = ToView(layout);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Guards end in reverse order, so the primitive is closed before the matrix is restored; GL
    // accepts no matrix call between glBegin and glEnd.
    const KivGlMatrixGuard matrix;
    glTranslatef(centre.x, centre.y, 0.0f);
    // Rotation is set after the translation, so the quad turns about its own centre and not about
    // the origin.
    glRotatef(rotation, 0.0f, 0.0f, 1.0f);
    const float halfWidth = size / 2.0f;
    // The aspect scales the height only: size 2 with aspect 0.5 gives a quad 2 wide and 1 high.
    const float halfHeight = size * aspect / 2.0f;
    const KivGlPrimitiveGuard quad(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(halfWidth, halfHeight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-halfWidth, halfHeight);
}

// Takes a point in view units, unlike DrawQuad, which takes layout units and converts them itself.
// Callers turn the point for landscape before they pass it, and choose size, alignment and colour
// beforehand.
void CGenerationEditor::DrawTextAt(const KivVector2& view, const std::string& text, float maxWidth)
{
    const KivGlMatrixGuard matrix;
    glTranslatef(view.x, view.y, 0.0f);
    m_cText.Draw(text, maxWidth);
}

// Draws one frame from back to front: grid, ground, links, boxes, rows, overlay and drag box. With
// blending on and the depth test off, a later call covers an earlier one, so the order of the
// calls is the stacking order.
void CGenerationEditor::Draw()
{
    // Cleared before anything is drawn, so a request for another frame that is made during this
    // one is not lost.
    m_bDrawAgain = false;
    // Comes before all drawing, because the hover and drag state hold plain pointers to generators
    // that are used further down.
    ForgetVanishedGenerators();
    if (m_bAutoLandscape)
    {
        UpdateAutomaticOrientation();
    }
    m_vecForcesIcon = c_vecForcesIcon;
    m_vecCollisionIcon = c_vecCollisionIcon;

    // Must precede the state changes below, as it covers them: the colour buffer group holds the
    // colour mask and blend function, the line group the line width, and the enable group the
    // switches.
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT |
                                 GL_COLOR_BUFFER_BIT);
    // The view is composed into its window by its alpha: translucent pictures must not lower it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);

    if (m_bZoomPending)
    {
        // The zoom is done here, ahead of the grid and everything else, so the whole frame is
        // drawn with the new view.
        m_bZoomPending = false;
        Zoom(EZoom::All);
    }
    const auto [width, height] = GetSize();
    if (m_pTreeModel == nullptr)
    {
        // Without a tree the view follows the window's size in pixels, with a tenth added: 800 by
        // 600 shows -440 to 440 by -330 to 330. Message sizes are therefore close to pixels, and
        // 20 units come out at about 18. An empty window is passed over, as it would give a view
        // of no extent.
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        if (w > 0.0f && h > 0.0f)
        {
            m_cGrid.SetView({-0.55f * w, -0.55f * h, 0.55f * w, 0.55f * h});
        }
    }
    m_cGrid.Draw();

    if (m_pTreeModel == nullptr)
    {
        DrawEmptyState();
    }
    else
    {
        CTreeModel::Objects selection;
        m_pTreeModel->GatherSelection(selection, false);
        DrawGround();
        // 0.75 is the standing text size, the one generator labels rely on. DrawLinks and DrawRows
        // change it and put it back before they return.
        m_cText.SetSize(0.75f);
        DrawLinks();
        DrawGenerators();
        DrawRows();
        DrawOverlay();
    }
    DrawDragBox();
}

void CGenerationEditor::DrawEmptyState()
{
    if (!KivTextureText::IsInitialized())
    {
        return;
    }
    const QColor window = m_pwView != nullptr ? m_pwView->palette().color(QPalette::Window)
                                              : QApplication::palette().color(QPalette::Window);
    // Qt's factor 200 halves the brightness, or doubles it for lighter. A window grey of 0.94
    // becomes 0.47 per channel, a length of about 0.81, and is kept. A grey of 0.2 becomes 0.1, a
    // length of about 0.17, so the lighter 0.4 is taken instead.
    QColor color = window.darker(200);
    if (std::hypot(color.redF(), color.greenF(), color.blueF()) < 0.5)
    {
        color = window.lighter(200);
    }
    KivTextureText::Begin(true);
    m_cText.SetAlignment(KivTextAlignment::BottomCenter);
    m_cText.SetSize(20.0f);
    glColor4f(color.redF(), color.greenF(), color.blueF(), 1.0f);
    // The second line of the message comes first in the code; the first line stands 25 units above
    // it.
    DrawTextAt({0.0f, 0.0f}, "to view its generators.");
    DrawTextAt({0.0f, 25.0f}, "Please load or create a tree");
}

void CGenerationEditor::DrawGround() const
{
    glDisable(GL_TEXTURE_2D);
    const KivRect& view = m_cGrid.GetView();
    Color(c_vecGroundBand);
    // The band reaches from the edge of the view to the root's line and is drawn only when that
    // part is in sight. A view from y -3 upward gets a band from -3 to 0.
    if (!m_bLandscape && view.y0 < 0.0f)
    {
        glRectf(view.x0, view.y0, view.x1, 0.0f);
    }
    if (m_bLandscape && view.x0 < 0.0f)
    {
        glRectf(view.x0, view.y0, 0.0f, view.y1);
    }
    // A picture that failed to load was reported then; the quad is drawn with what is bound.
    m_pTextures->m_cGround.Bind();
    glColor4f(1.0f, 1.0f, 1.0f, c_fGroundPictureOpacity);
    glEnable(GL_TEXTURE_2D);
    const KivRect& rect = c_cGroundPicture;
    const KivGlPrimitiveGuard quad(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(rect.x0, rect.y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(rect.x1, rect.y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(rect.x1, rect.y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(rect.x0, rect.y1);
}

// Draws an S-shaped curve between two layout points. Each point is converted by ToView, so the
// same formula serves both orientations. The caller sets colour and line width and disables
// texturing.
void CGenerationEditor::DrawLinkCurve(const KivVector2& from, const KivVector2& to,
                                      bool ghost) const
{
    // Deep in a zoom a link can be far longer than any screen, and its points only need to be
    // close where it can be seen.
    const float pixels = std::min(from.Distance(to) / std::max(m_cGrid.GetUnitsPerPixel(), 1e-6f),
                                  c_fLongestLinkPixels);
    // The number of points grows with the length on screen: 300 pixels give 32 points for a link
    // and 632 for a ghost. The 2 keeps the division by count - 1 valid even when both ends
    // coincide.
    int count = 2 + static_cast<int>((ghost ? 2.1f : 0.1f) * pixels);
    if (!ghost)
    {
        count = std::max(count, 20);
    }
    const float start = from.x + 0.5f;
    const float end = to.x - 0.5f;
    const KivGlPrimitiveGuard strip(GL_LINE_STRIP);
    for (int index = 0; index < count; ++index)
    {
        const float t = static_cast<float>(index) / static_cast<float>(count - 1);
        // The exponent runs from -6 to 6, so step goes from about 0.0025 through 0.5 at the middle
        // to about 0.9975. The curve leaves and arrives almost straight along y and swings
        // sideways in between.
        const float step = 1.0f / (1.0f + std::exp(-(12.0f * t - 6.0f)));
        const KivVector2 point{start + (end - start) * step, from.y + (to.y - from.y) * t};
        // A link runs its whole way under the boxes, which are drawn over it; a ghost stops short.
        if (ghost && (point.Distance(from) < 0.85f || point.Distance(to) < 0.85f))
        {
            continue;
        }
        GlVertex(ToView(point));
    }
}

// Draws each link as a faint shadow, a curve, a picture at its middle and the target's node count.
// Links that touch a dragged generator are left out; DrawOverlay draws ghost curves to the dragged
// targets.
void CGenerationEditor::DrawLinks()
{
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.5f);
    m_cText.SetSize(0.45f);
    for (CLink* link : m_pTreeModel->GetLinks())
    {
        CGenerator* source = link->GetSource();
        CGenerator* target = link->GetTarget();
        if (source == nullptr || target == nullptr || source->m_bDragged || target->m_bDragged)
        {
            continue;
        }
        // The frame that ends a collapse turns the folded generators hidden; their links must go
        // in that frame too, for no other frame may follow to take them away.
        target->GetFadeFactor(m_fAnimProgress);
        if (target->m_eFadePolicy == EFadePolicy::Hidden)
        {
            continue;
        }
        const KivVector2 from = PositionOf(source);
        const KivVector2 to = PositionOf(target);
        // Needed for each link, because DrawQuad enabled texturing for the previous link's
        // picture.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, 0.1f);
        DrawLinkCurve(from + KivVector2{0.05f, 0.0f}, to + KivVector2{0.05f, 0.0f}, false);
        const KivVec4& color = link->IsSelected() ? c_vecSelectedLink : c_vecLink;
        Color(color);
        DrawLinkCurve(from, to, false);

        const KivVector2 middle = (from + to) * 0.5f;
        m_pTextures->m_cLink.Bind();
        DrawQuad(middle, 0.4f);
        if (KivTextureText::IsInitialized())
        {
            // Begun anew for each link, since the link picture was bound after the previous text.
            KivTextureText::Begin(true);
            m_cText.SetAlignment(KivTextAlignment::MiddleLeft);
            // The landscape anchor is the middle turned into view units, x from y and y from -x,
            // then moved 0.3 down. In portrait the text starts 0.24 to the right, just clear of
            // the picture's half width of 0.2.
            const KivVector2 anchor = m_bLandscape ? KivVector2{middle.y, -middle.x - 0.3f}
                                                   : KivVector2{middle.x + 0.24f, middle.y};
            DrawTextAt(anchor, target->GetNodeCountText());
        }
    }
    m_cText.SetSize(0.75f);
}

// Boxes and labels take two passes, so that no box covers a neighbour's label and the text needs
// only one Begin for all labels.
void CGenerationEditor::DrawGenerators()
{
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        DrawGeneratorBox(generator);
    }
    if (!KivTextureText::IsInitialized())
    {
        return;
    }
    KivTextureText::Begin(true);
    m_cText.SetAlignment(KivTextAlignment::BottomCenter);
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        DrawGeneratorLabel(generator);
    }
}

// Stacks one generator's pictures from the shadow up to the badges, all scaled by its fade. A
// dragged generator is left to DrawDragGhosts, and one that has faded out is skipped entirely.
void CGenerationEditor::DrawGeneratorBox(CGenerator* generator)
{
    if (generator->m_bDragged)
    {
        return;
    }
    const KivVector2 at = PositionOf(generator);
    const float fade = generator->GetFadeFactor(m_fAnimProgress);
    if (fade <= 0.0f)
    {
        return;
    }
    STextures& textures = *m_pTextures;
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f * fade);
    textures.m_cShadow.Bind();
    DrawQuad({at.x, at.y - 0.15f}, 2.2f);

    const bool selected = generator->IsSelected();
    // Halving red tints the icon of a selected generator cyan. The hidden picture below shares
    // this tint.
    glColor4f(selected ? 0.5f : 1.0f, 1.0f, 1.0f, fade);
    generator->DrawIcon();
    DrawQuad(at, 2.0f);
    if (generator->IsHiddenSelf())
    {
        textures.m_cHidden.Bind();
        DrawQuad(at, 2.0f);
    }

    // Back to white, so that the selection tint doesn't reach the group marker and the badges.
    glColor4f(1.0f, 1.0f, 1.0f, fade);
    if (generator->m_bCollapsed)
    {
        std::vector<CGenerator*> descendants;
        std::ranges::copy(CollectDescendants(*m_pTreeModel, generator),
                          std::back_inserter(descendants));
        // A folded group hides its members' own tint, so the marker shows that at least one
        // generator below is selected.
        const bool anySelected = std::ranges::any_of(descendants, [](const CGenerator* below)
                                                     { return below->IsSelected(); });
        const KivVector2 marker =
            m_bLandscape ? KivVector2{at.x + 1.0f, at.y} : KivVector2{at.x, at.y - 1.0f};
        (anySelected ? textures.m_cGroupTopSelected : textures.m_cGroupTop).Bind();
        DrawQuad(marker, 2.0f, 0.5f);
        (anySelected ? textures.m_cGroupBottomSelected : textures.m_cGroupBottom).Bind();
        DrawQuad(marker, 2.0f, 0.5f);
    }
    // Both offsets name the same spot on screen. Landscape turns layout (x, y) into view (y, -x),
    // so portrait (0.5, -0.5) and landscape (0.5, 0.5) both end up right of the centre and below
    // it. A new badge needs a pair that keeps this relation.
    const auto badge = [&](const KivVector2& portrait, const KivVector2& landscape)
    { return at + (m_bLandscape ? landscape : portrait); };
    if (generator->IsHandDrawn())
    {
        textures.m_cHandDrawn.Bind();
        DrawQuad(badge({0.5f, -0.5f}, {0.5f, 0.5f}), 2.0f);
        if (generator->m_bHandDrawnTarget)
        {
            textures.m_cTarget.Bind();
            DrawQuad(badge({0.5f, -0.5f}, {0.5f, 0.5f}), 2.0f);
        }
    }
    if (!generator->m_bHandDrawnSource)
    {
        textures.m_cNotHandDrawnSource.Bind();
        DrawQuad(badge({-0.75f, -0.5f}, {0.5f, -0.75f}), 1.0f);
    }
    if (generator->IsAnyForceSelected())
    {
        textures.m_cForceIndicator.Bind();
        DrawQuad(badge({-1.0f, 0.5f}, {-0.5f, -1.0f}), 1.0f);
    }
    if (generator->m_bHasSelectedNodes)
    {
        textures.m_cNodeIndicator.Bind();
        DrawQuad(badge({1.0f, 0.5f}, {-0.5f, 1.0f}), 1.0f);
    }
}

// Relies on DrawGenerators for Begin and alignment, and on the standing text size. A faded-out
// generator isn't skipped here; its label is drawn with alpha 0 and leaves no trace.
void CGenerationEditor::DrawGeneratorLabel(CGenerator* generator)
{
    if (generator->m_bDragged)
    {
        return;
    }
    const KivVector2 at = PositionOf(generator);
    const float fade = generator->GetFadeFactor(m_fAnimProgress);
    Color(generator->IsSelected() ? c_vecSelectedLabel : c_vecLabel, fade);
    // The label sits 0.9 above the box's centre on screen in both orientations. For a box at
    // layout (2, 5) that is view (2, 5.9) in portrait and (5, -1.1) in landscape, where the box
    // itself is at (5, -2).
    const KivVector2 anchor =
        m_bLandscape ? KivVector2{at.y, 0.9f - at.x} : KivVector2{at.x, at.y + 0.9f};
    DrawTextAt(anchor, generator->GetName(), LabelWidthLimit(generator));
}

// A limit of 0 stands for no limit, so the selected or hovered generator shows its whole name.
float CGenerationEditor::LabelWidthLimit(const CGenerator* generator) const
{
    const bool whole = generator->IsSelected() || generator == m_pHoverGenerator;
    return whole ? 0.0f : c_fLabelWidthLimit;
}

void CGenerationEditor::DrawRows()
{
    int forces = 0;
    int meshForces = 0;
    bool forceSelected = false;
    bool meshForceSelected = false;
    for (const CForceObject* force : m_pTreeModel->GetForces())
    {
        // Each force counts in exactly one row: three forces with one mesh force among them give 2
        // and 1. One selected force is enough to mark its row.
        const bool mesh = force->IsMeshForce();
        (mesh ? meshForces : forces) += 1;
        (mesh ? meshForceSelected : forceSelected) |= force->IsSelected();
    }
    STextures& textures = *m_pTextures;
    struct SRow
    {
        KivVector2 m_vecAt;
        const char* m_szLabel;
        int m_iCount;
        bool m_bSelected;
        KivTexture* m_pIcon;
        KivTexture* m_pHover;
    };
    const SRow rows[] = {
        {m_vecForcesIcon, "Forces", forces, forceSelected, &textures.m_cForce,
         &textures.m_cForceHover},
        {m_vecMeshForcesIcon, "Mesh Forces", meshForces, meshForceSelected, &textures.m_cMeshForce,
         &textures.m_cMeshForceHover},
    };
    for (const SRow& row : rows)
    {
        // The selection picture goes under the icon, so it has to be drawn first.
        if (row.m_bSelected)
        {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            textures.m_cRowSelected.Bind();
            DrawQuad(row.m_vecAt, c_fRowIconSize);
        }
        // An empty row is dimmed to 0.35 unless it is selected. A selected row uses the hover
        // picture as its icon.
        glColor4f(1.0f, 1.0f, 1.0f, row.m_bSelected || row.m_iCount > 0 ? 1.0f : 0.35f);
        (row.m_bSelected ? row.m_pHover : row.m_pIcon)->Bind();
        DrawQuad(row.m_vecAt, c_fRowIconSize);
        if (!KivTextureText::IsInitialized())
        {
            continue;
        }
        const KivVector2 centre = ToView(row.m_vecAt);
        // Repeated for each row, because the icons bind their own textures in between.
        KivTextureText::Begin(true);
        m_cText.SetAlignment(KivTextAlignment::BottomCenter);
        m_cText.SetSize(0.375f);
        Color(c_vecLabel);
        DrawTextAt({centre.x, centre.y + 0.66f}, row.m_szLabel);
        m_cText.SetSize(c_fCountSize);
        m_cText.SetAlignment(KivTextAlignment::MiddleLeft);
        Color(c_vecCount);
        DrawTextAt(centre + c_vecCountOffset, FormatThousands(row.m_iCount));
    }
    m_cText.SetSize(0.75f);
}

// Draws what must lie above boxes and rows: the start hint, hover feedback, ghost links, the node
// total and, last of all, the drag ghosts.
void CGenerationEditor::DrawOverlay()
{
    STextures& textures = *m_pTextures;
    const bool text = KivTextureText::IsInitialized();
    // A single generator means that nothing has been added to the root yet.
    if (m_pTreeModel->GetGenerators().size() == 1)
    {
        DrawStartHint(text);
    }

    if (m_pHoverGenerator != nullptr && m_bHandCursor)
    {
        glColor4f(0.75f, 1.0f, 1.0f, 1.0f);
        (m_mapDragged.empty() ? textures.m_cRing : textures.m_cCrosshair).Bind();
        DrawQuad(PositionOf(m_pHoverGenerator), 2.0f);
    }

    const KivVector2 mouse = MouseLayoutPoint();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (IsOnRowIcon(mouse, m_vecForcesIcon))
    {
        textures.m_cForceHover.Bind();
        DrawQuad(m_vecForcesIcon, c_fRowIconSize);
    }
    if (IsOnRowIcon(mouse, m_vecMeshForcesIcon))
    {
        textures.m_cMeshForceHover.Bind();
        DrawQuad(m_vecMeshForcesIcon, c_fRowIconSize);
    }

    // A press that hasn't moved yet draws no ghost links, so a plain click doesn't make them flash
    // up.
    if (!m_mapDragged.empty() && HasMovedSincePress(m_cMouseState))
    {
        glDisable(GL_TEXTURE_2D);
        glLineWidth(1.5f);
        glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
        for (CLink* link : m_pTreeModel->GetLinks())
        {
            CGenerator* source = link->GetSource();
            CGenerator* target = link->GetTarget();
            if (source == nullptr || target == nullptr || !m_mapDragged.contains(target))
            {
                continue;
            }
            const auto dragged = m_mapDragged.find(source);
            // The map holds each dragged generator's offset from the pointer. A source that is
            // dragged too moves with the pointer, while one that stays behind keeps its laid-out
            // position.
            const KivVector2 from =
                dragged != m_mapDragged.end() ? mouse + dragged->second : PositionOf(source);
            // Indexing is fine here because the target was found in the map above; with an absent
            // key it would insert an entry.
            DrawLinkCurve(from, mouse + m_mapDragged[target], true);
        }
    }

    if (text)
    {
        int total = 0;
        for (const CGenerator* generator : m_pTreeModel->GetGenerators())
        {
            total += generator->GetNodeCount();
        }
        KivTextureText::Begin(true);
        m_cText.SetSize(c_fCountSize);
        Color(c_vecCount);
        m_cText.SetAlignment(m_bLandscape ? KivTextAlignment::TopLeft : KivTextAlignment::TopRight);
        DrawTextAt(m_bLandscape ? c_vecTotalLandscape : c_vecTotalPortrait,
                   "Total: " + FormatThousands(total));
    }
    DrawDragGhosts();
}

void CGenerationEditor::DrawStartHint(bool text)
{
    // Without the font the line and its arrow still point at the root.
    if (text)
    {
        KivTextureText::Begin(true);
        m_cText.SetSize(0.5625f);
        glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
        m_cText.SetAlignment(m_bLandscape ? KivTextAlignment::BottomLeft
                                          : KivTextAlignment::BottomCenter);
        // Text and line use view units. The second text line is 0.5625 lower, so in portrait its
        // anchor is at 3.4375, just where the line towards the root begins.
        const KivVector2 first = m_bLandscape ? KivVector2{3.0f, 0.0f} : KivVector2{0.0f, 4.0f};
        DrawTextAt(first, "Add to this generator");
        DrawTextAt({first.x, first.y - 0.5625f}, "to begin modeling");
    }
    glDisable(GL_TEXTURE_2D);
    Color(c_vecHintLine);
    // Ended explicitly and not by a guard, because the arrow is drawn later in the same scope.
    glBegin(GL_LINES);
    if (m_bLandscape)
    {
        glVertex2f(3.0f, 0.0f);
        glVertex2f(1.5f, 0.0f);
    }
    else
    {
        glVertex2f(0.0f, 3.4375f);
        glVertex2f(0.0f, 2.5f);
    }
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_pTextures->m_cArrow.Bind();
    if (m_bLandscape)
    {
        // DrawQuad takes layout units, so (0, 1.5) lands at view (1.5, 0), the end of the
        // landscape line nearest the root. The arrow is turned a quarter clockwise to suit.
        DrawQuad({0.0f, 1.5f}, 0.5f, 1.0f, -90.0f);
    }
    else
    {
        DrawQuad({0.0f, 2.5f}, 0.5f);
    }
}

// Draws the drop mark under the pointer, then faint copies of the dragged generators at their
// offsets from it. Pictures come before labels, as in DrawGenerators, so one Begin serves all the
// names.
void CGenerationEditor::DrawDragGhosts()
{
    if (m_mapDragged.empty())
    {
        return;
    }
    STextures& textures = *m_pTextures;
    const KivVector2 mouse = MouseLayoutPoint();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const SDropZone& zone : m_vDropZones)
    {
        if (!zone.Contains(mouse))
        {
            continue;
        }
        // The mark sits in the middle of its zone, except beside a neighbour, where it keeps 1.5
        // from one edge. For a zone from x 2 to 6, After gives 3.5, Before 4.5 and other kinds 4.
        const float middleY = (zone.m_cRect.y0 + zone.m_cRect.y1) / 2.0f;
        float x = (zone.m_cRect.x0 + zone.m_cRect.x1) / 2.0f;
        if (zone.m_eKind == SDropZone::EKind::After)
        {
            x = zone.m_cRect.x0 + 1.5f;
        }
        else if (zone.m_eKind == SDropZone::EKind::Before)
        {
            x = zone.m_cRect.x1 - 1.5f;
        }
        textures.m_cDrop.Bind();
        DrawQuad({x, middleY}, 2.0f);
    }
    for (const auto& [generator, offset] : m_mapDragged)
    {
        const KivVector2 at = mouse + offset;
        glColor4f(1.0f, 1.0f, 1.0f, 0.1f);
        textures.m_cShadow.Bind();
        DrawQuad({at.x, at.y - 0.15f}, 2.2f);
        glColor4f(generator->IsSelected() ? 0.5f : 1.0f, 1.0f, 1.0f, 0.2f);
        generator->DrawIcon();
        DrawQuad(at, 2.0f);
    }
    if (!KivTextureText::IsInitialized())
    {
        return;
    }
    KivTextureText::Begin(true);
    m_cText.SetAlignment(KivTextAlignment::BottomCenter);
    m_cText.SetSize(0.75f);
    for (const auto& [generator, offset] : m_mapDragged)
    {
        const KivVector2 at = mouse + offset;
        Color(c_vecLabel, 0.4f);
        const KivVector2 anchor =
            m_bLandscape ? KivVector2{at.y, 0.9f - at.x} : KivVector2{at.x, at.y + 0.9f};
        DrawTextAt(anchor, generator->GetName(), LabelWidthLimit(generator));
    }
}

// Runs with or without a tree. Both corners are already in view units, so they go to GL without
// ToView.
void CGenerationEditor::DrawDragBox() const
{
    const KivGrid::EDragMode mode = m_cGrid.GetDragMode();
    if (mode == KivGrid::EDragMode::None)
    {
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    if (mode == KivGrid::EDragMode::Zoom)
    {
        glColor4f(0.8f, 0.8f, 0.8f, 0.8f);
    }
    else
    {
        glColor4f(1.0f, 1.0f, 0.0f, 0.8f);
    }
    const KivVector2 from = m_vecPressPosition;
    const KivVector2 to = m_cGrid.GetMousePosition();
    // The loop closes itself from the fourth corner to the first, and the corners may come in any
    // order, so the box can be pulled in every direction.
    const KivGlPrimitiveGuard loop(GL_LINE_LOOP);
    glVertex2f(from.x, from.y);
    glVertex2f(to.x, from.y);
    glVertex2f(to.x, to.y);
    glVertex2f(from.x, to.y);
}
