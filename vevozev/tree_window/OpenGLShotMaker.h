#pragma once

#include "assets/CutoutGeometry.h"
#include "gl/KivImage.h"
#include "math/KivBox.h"
#include "math/KivMatrix3.h"
#include "math/KivMatrix4.h"

#include <QOpenGLWidget>

#include <optional>
#include <string>

class CTreeModel;
struct SWindowRegion;
class CTreeWindow;
struct SViewRecord;

/// The camera of a shot: how much of the scene it takes in (the side of the square it shows, in
/// scene units) and the turn and shift of the scene into its view.
struct SShotCamera
{
    float m_fZoom = 1.0f;
    KivMatrix4 m_mOrientation;
};

/// Who is told after each repaint of the shot maker, once its cutout fits the view just drawn.
class IShotMakerListener
{
public:
    virtual ~IShotMakerListener() = default;
    virtual void StoreCurrentShot() = 0;
};

/// The passes of a shot, in the order that they are rendered.
enum class EShotPass : int
{
    Color = 1,    ///< With alpha.
    Normal = 2,   ///< Without alpha.
    Specular = 3, ///< Only kept, for the next.
    Mask = 4      ///< Writes the kept highlights with this pass's silhouette as their alpha.
};

/// The view of the simplification tool: the model, of which the tree window shows only the node
/// being shot and what hangs on it, seen square on through a camera of its own, with the cutout
/// mesh of the opaque pixels drawn over it in cyan. The image that a shot renders and the image
/// that the cutout is cut from are drawn with the same projection, so the mesh fits its texture.
///
/// A new subject is fitted whole into the view: centred across on its base point, with its lowest
/// pixel just above the middle of the bottom edge, where a dot marks that the picture will attach
/// to its parent. GUI thread only.
class COpenGLShotMaker : public QOpenGLWidget
{
public:
    explicit COpenGLShotMaker(QWidget* parent = nullptr);
    ~COpenGLShotMaker() override;

    void SetDialog(IShotMakerListener* listener) { m_pListener = listener; }
    void SetTreeWindow(CTreeWindow* window, CTreeModel* model);

    /// Switches the cutout overlay and takes the settings it is computed with; repaints.
    void SetShot(bool showCutout, const SCutoutSettings& settings);

    /// Looks at a node anew: centred on `base`, upright towards the middle of `bounds` (or along
    /// the frame's growth axis, its third row), and far enough away that `bounds` fit; the next
    /// draw fits the view to what it shows.
    void SetSubject(const KivVec3& base, const KivMatrix3& frame, const KivBox& bounds);

    /// Takes a shot's camera as it is, and repaints.
    void ApplyShotCamera(const SShotCamera& camera);
    const SShotCamera& GetCamera() const { return m_sCamera; }

    /// The cutout of the view as it was last drawn.
    const CCutoutGeometry& GetCutout() const { return m_cCutout; }

    /// Draws the shot square at the output resolution and writes it as an uncompressed Targa file.
    /// False, with a message naming the file, when it cannot be drawn or written.
    bool RenderShot(const std::string& path, EShotPass pass);

    /// Computes the cutout of the current view at once, as a repaint does.
    void UpdateCutout();

    /// While set, the view does not paint itself: a run is rendering.
    bool m_bCapture = false;
    int m_iResolution = 1024;        ///< Pixels on a side of a shot.
    float m_fNormalIntensity = 1.0f; ///< 1 keeps the normals as rendered, 0 makes them flat.

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// What a shot is drawn on: the window's colour, black for highlights and masks, or the
    /// flat normal around a normal map.
    enum class EShotBackground
    {
        Window,
        Black,
        FlatNormal
    };

    /// Draws the model into the square of the bound framebuffer that `region` gives.
    void DrawView(const SWindowRegion& region, bool transparent, EShotBackground backdrop);
    void FillViewRecord(SViewRecord& view, int side) const;
    bool RenderSquare(int side, EShotBackground backdrop, KivImage& image, std::string& error);
    void DrawOverlay() const;
    /// What of the view the subject covers: across from the middle and up from the bottom edge,
    /// as fractions of the view's side, and whether it touches an edge.
    struct SSubjectExtent
    {
        float m_fLeft = 0.0f;
        float m_fRight = 0.0f;
        float m_fBottom = 0.0f;
        float m_fTop = 0.0f;
        bool m_bCutOff = false;
    };

    /// Zooms and shifts the view until the whole subject fills it, centred across.
    void FitView();
    /// Of a small picture of the view; none when nothing is seen.
    std::optional<SSubjectExtent> MeasureSubject();
    /// Moves the scene up in the view, by scene units.
    void Lift(float units);
    void ZoomAboutCentre(float factor);
    void Zoom(float steps);

    CTreeWindow* m_pTreeWindow = nullptr;
    CTreeModel* m_pTreeModel = nullptr;
    IShotMakerListener* m_pListener = nullptr;

    SShotCamera m_sCamera;
    bool m_bRefitPending = false;

    bool m_bShowCutout = false;
    SCutoutSettings m_sCutoutSettings;
    CCutoutGeometry m_cCutout;
    KivImage m_cKeptSpecular;

    QPoint m_cLastMouse;
};
