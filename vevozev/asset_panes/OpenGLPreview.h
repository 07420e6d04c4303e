#pragma once

#include "asset_panes/PreviewDrawing.h"

#include <QOpenGLWidget>

#include <functional>
#include <memory>

class CAssets;
class CMaterialBall;
struct SMesh;

/// Shows one asset: a colour set on a ball, a texture layer, a displacement or mask image, or a
/// mesh. It holds the library and the asset's id, and finds the record whenever it paints, since
/// an add, an undo or a close may move or free the records in between.
class COpenGLPreview : public QOpenGLWidget
{
    Q_OBJECT

public:
    enum class EMode : int
    {
        Nothing,
        ColorSet,
        Mesh,
        Displacement,
        Mask,
        Texture
    };

    explicit COpenGLPreview(QWidget* parent = nullptr);
    ~COpenGLPreview() override;

    /// A null library, or an id that it does not know, shows nothing.
    void ShowColorSet(CAssets* assets, int colorSetId);
    void ShowRoughnessMap(CAssets* assets, int mapId);
    void ShowMask(CAssets* assets, int maskId);
    void ShowTexture(CAssets* assets, int materialId, int layer, EChannelView view);
    void ShowMeshAsset(CAssets* assets, int meshId);

    /// A mesh that the caller keeps, such as a dialog's result.
    void ShowMesh(std::function<const SMesh*()> mesh);

    /// The level of detail that the mesh mode draws, 0 to 2.
    void SetMeshIndex(int lod);
    int GetMeshIndex() const { return m_iMeshIndex; }

    /// Repaints now.
    void Invalidate() { update(); }

    /// The stripes of a disabled layer.
    void SetDimmed(bool dimmed);

    EMode GetMode() const { return m_eMode; }
    int GetAssetId() const { return m_iAssetId; }
    int GetLayer() const { return m_iLayer; }

    /// Whether the mesh mode draws the figure that shows which way a mesh should face.
    static bool s_bShowAlignmentHelp;

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Show(EMode mode, CAssets* assets, int id);
    void PaintTexture(float aspect);
    void PaintColorSet(float aspect);
    const SMesh* FindMesh() const;

    EMode m_eMode = EMode::Nothing;
    CAssets* m_pAssets = nullptr;
    int m_iAssetId = -1;
    int m_iLayer = 0;
    EChannelView m_eChannelView = EChannelView::ColorAndAlpha;
    std::function<const SMesh*()> m_fnMesh;
    int m_iMeshIndex = 0;
    bool m_bDimmed = false;

    float m_fYaw = -45.0f;
    float m_fPitch = -45.0f;
    float m_fZoom = 1.0f;
    float m_fPanX = 0.0f;
    float m_fPanY = 0.0f;
    QPoint m_cLastMouse;

    unsigned m_uiImageTexture = 0;
    unsigned m_uiAidTexture = 0;
    std::unique_ptr<CMaterialBall> m_pBall;
};
