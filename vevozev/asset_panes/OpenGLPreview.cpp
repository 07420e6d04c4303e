/*
 * Paints one asset at a time in an OpenGL widget and lets the mouse turn, pan or zoom it. The Show
 * methods only store a mode, a library, an id and a starting view, then ask for a repaint; paintGL
 * looks the record up again and draws it according to the mode. Mesh mode can take its mesh from a
 * callback instead of the library. GL resources are made in initializeGL or during painting and
 * released in the destructor, where the context is made current first.
 */
#include "asset_panes/OpenGLPreview.h"

#include "asset_panes/AssetBarImages.h"
#include "asset_panes/MaterialBall.h"
#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "tree_window/ViewGl.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

// All previews share this switch. Changing it repaints nothing by itself, so whoever sets it must
// invalidate the previews that are visible.
bool COpenGLPreview::s_bShowAlignmentHelp = false;

namespace
{

constexpr float c_fMeshYaw = 180.0f;
constexpr float c_fMeshPitch = -30.0f;
constexpr float c_fBallAngle = -45.0f;

} // namespace

COpenGLPreview::COpenGLPreview(QWidget* parent) : QOpenGLWidget(parent)
{
    setMinimumSize(50, 50);
}

COpenGLPreview::~COpenGLPreview()
{
    // Without a context no GL resource was ever made. The ball is reset by hand because the
    // member's own destruction would come after doneCurrent, when its GL objects could no longer
    // be freed.
    if (context() != nullptr)
    {
        makeCurrent();
        ReleasePreviewTexture(m_uiImageTexture);
        ReleasePreviewTexture(m_uiAidTexture);
        m_pBall.reset();
        doneCurrent();
    }
}

// A null library forces the mode to Nothing, which is what lets the paint branches use m_pAssets
// unchecked. The mesh callback is cleared because FindMesh would otherwise prefer it to the id.
void COpenGLPreview::Show(EMode mode, CAssets* assets, int id)
{
    m_eMode = assets != nullptr ? mode : EMode::Nothing;
    m_pAssets = assets;
    m_iAssetId = id;
    m_fnMesh = nullptr;
    updateGeometry();
    update();
}

void COpenGLPreview::ShowColorSet(CAssets* assets, int colorSetId)
{
    m_fYaw = m_fPitch = c_fBallAngle;
    Show(EMode::ColorSet, assets, colorSetId);
}

void COpenGLPreview::ShowRoughnessMap(CAssets* assets, int mapId)
{
    Show(EMode::Displacement, assets, mapId);
}

void COpenGLPreview::ShowMask(CAssets* assets, int maskId)
{
    Show(EMode::Mask, assets, maskId);
}

void COpenGLPreview::ShowTexture(CAssets* assets, int materialId, int layer, EChannelView view)
{
    // The clamp keeps PaintTexture's index into the material's layers within range.
    m_iLayer = std::clamp(layer, 0, NUM_TEXTURE_LAYERS - 1);
    m_eChannelView = view;
    // Every call returns to the unzoomed, centred view, even for the same layer.
    m_fZoom = 1.0f;
    m_fPanX = m_fPanY = 0.0f;
    Show(EMode::Texture, assets, materialId);
}

void COpenGLPreview::ShowMeshAsset(CAssets* assets, int meshId)
{
    m_fYaw = c_fMeshYaw;
    m_fPitch = c_fMeshPitch;
    Show(EMode::Mesh, assets, meshId);
}

// The callback runs again at each mesh paint, so the preview follows changes to the mesh. Whatever
// it captures must live until another Show call replaces it. An empty callback shows nothing.
void COpenGLPreview::ShowMesh(std::function<const SMesh*()> mesh)
{
    m_fYaw = c_fMeshYaw;
    m_fPitch = c_fMeshPitch;
    m_eMode = mesh ? EMode::Mesh : EMode::Nothing;
    m_pAssets = nullptr;
    m_iAssetId = -1;
    m_fnMesh = std::move(mesh);
    updateGeometry();
    update();
}

void COpenGLPreview::SetMeshIndex(int lod)
{
    m_iMeshIndex = std::clamp(lod, 0, SMesh::c_iLodCount - 1);
    update();
}

void COpenGLPreview::SetDimmed(bool dimmed)
{
    m_bDimmed = dimmed;
    update();
}

// The pointer is meant for the current paint only; keeping it would defeat the lookup by id.
const SMesh* COpenGLPreview::FindMesh() const
{
    if (m_fnMesh)
    {
        return m_fnMesh();
    }
    if (m_pAssets == nullptr)
    {
        return nullptr;
    }
    for (const SMeshAsset& mesh : m_pAssets->GetMeshes())
    {
        if (mesh.ID == m_iAssetId)
        {
            return &mesh;
        }
    }
    return nullptr;
}

void COpenGLPreview::initializeGL()
{
    // Qt calls this with the context current and before the first paint; in the constructor there
    // is no context to load a texture into.
    InitializeViewEntryPoints();
    m_uiAidTexture = LoadPreviewTexture(AssetBarImagePath("mesh_visual_aids.tga").toUtf8().data());
}

void COpenGLPreview::paintGL()
{
    // Qt sizes are logical while the GL viewport counts device pixels: 100 wide at a ratio of 1.5
    // becomes 150.
    const double ratio = devicePixelRatioF();
    const int width = static_cast<int>(this->width() * ratio);
    const int height = static_cast<int>(this->height() * ratio);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    ClearPreview(width, height, m_eMode == EMode::Texture);

    switch (m_eMode)
    {
    case EMode::Nothing:
        break;
    case EMode::ColorSet:
        PaintColorSet(aspect);
        break;
    case EMode::Mesh:
        if (const SMesh* mesh = FindMesh())
        {
            DrawMeshPreview(mesh->Lods[m_iMeshIndex], m_fYaw, m_fPitch, aspect,
                            s_bShowAlignmentHelp ? m_uiAidTexture : 0);
        }
        break;
    case EMode::Displacement:
        for (const SRoughnessMap& map : m_pAssets->GetRoughnessMaps())
        {
            if (map.ID == m_iAssetId)
            {
                DrawFloatImage(map.Image, m_uiImageTexture, aspect);
            }
        }
        break;
    case EMode::Mask:
        for (const SMask& mask : m_pAssets->GetMasks())
        {
            if (mask.ID == m_iAssetId)
            {
                DrawFloatImage(mask.Image, m_uiImageTexture, aspect);
            }
        }
        break;
    case EMode::Texture:
        PaintTexture(aspect);
        break;
    }
}

void COpenGLPreview::PaintColorSet(float aspect)
{
    auto& sets = m_pAssets->GetColorSets();
    const auto colors = std::ranges::find(sets, m_iAssetId, &SColorSet::ID);
    // A set deleted since it was shown leaves just the cleared background.
    if (colors == sets.end())
    {
        return;
    }
    // The model's programs live in the context that all views share. A progress update while a
    // file is read lets this paint run in the middle of the read, and drawing with the programs
    // there crashes the GL driver; the plain ball stands in until the pane shows the set again.
    CTreeModel* const model = m_pAssets->GetTreeModel();
    if (model != nullptr && !KivSysApp::Get().IsReadingDocument())
    {
        if (!m_pBall)
        {
            m_pBall = std::make_unique<CMaterialBall>();
        }
        // When the material ball cannot draw, control falls through to the plain ball below.
        if (m_pBall->Draw(*model, *colors, m_fYaw, m_fPitch, aspect))
        {
            return;
        }
    }
    DrawColorSetBall(*colors, m_fYaw, m_fPitch, aspect);
}

void COpenGLPreview::PaintTexture(float aspect)
{
    SMaterial* material = m_pAssets->GetMaterial(m_iAssetId);
    if (material == nullptr)
    {
        return;
    }
    STextureLayer& layer = material->Layers[m_iLayer];
    // A changed layer is loaded by the first paint that needs it, while the context is current.
    if (layer.TextureDirty && layer.HasFile())
    {
        CAssets::LoadLayerTexture(*material, m_iLayer);
        m_pAssets->RequestTextureRefresh();
    }
    if (layer.Texture.IsValid())
    {
        DrawTexturePreview(layer.Texture, m_eChannelView, m_fZoom, m_fPanX, m_fPanY, aspect,
                           m_bDimmed);
    }
}

void COpenGLPreview::mousePressEvent(QMouseEvent* event)
{
    m_cLastMouse = event->position().toPoint();
}

void COpenGLPreview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QPoint moved = position - m_cLastMouse;
    // The position is stored even with no button held, so a later drag starts from the latest step
    // and does not jump.
    m_cLastMouse = position;
    if (!(event->buttons() & Qt::LeftButton))
    {
        return;
    }
    if (m_eMode == EMode::Texture)
    {
        // Both axes divide by the height, so equal drags pan equally: 50 pixels in a widget 200
        // high give 0.5. Vertical movement is subtracted because Qt's y grows downward.
        m_fPanX += 2.0f * static_cast<float>(moved.x()) / static_cast<float>(std::max(1, height()));
        m_fPanY -= 2.0f * static_cast<float>(moved.y()) / static_cast<float>(std::max(1, height()));
    }
    else
    {
        m_fYaw += static_cast<float>(moved.x());
        m_fPitch = std::clamp(m_fPitch + static_cast<float>(moved.y()), -90.0f, 90.0f);
    }
    update();
}

void COpenGLPreview::wheelEvent(QWheelEvent* event)
{
    if (m_eMode != EMode::Texture)
    {
        // An ignored event goes on to the parent, which can then scroll.
        event->ignore();
        return;
    }
    // The two factors are inverses, so one notch in and one out return to the same zoom: 1 to 1.25
    // to 1.
    m_fZoom = std::clamp(m_fZoom * (event->angleDelta().y() > 0 ? 1.25f : 0.8f), 0.1f, 50.0f);
    update();
}
