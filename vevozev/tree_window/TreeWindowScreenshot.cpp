// CTreeWindow: pictures of the view, drawn away from the screen at the size the user chose.

#include "gl/Gl.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "generation/ForceObject.h"
#include "scene/KivDisplaySystem.h"
#include "tree_window/OffscreenRenderer.h"
#include "tree_window/ScreenshotImage.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/ViewGl.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QSettings>

namespace
{

/// What the dialog last chose, and the dialog itself, for the whole program run.
struct SScreenshotState
{
    std::function<std::unique_ptr<IScreenshotDialog>()> m_fnMakeDialog;
    std::unique_ptr<IScreenshotDialog> m_pDialog;
    bool m_bDialogMade = false;
    SScreenshotOptions m_sOptions;
    KivImage m_cKeptSpecular; ///< The third pass of a material, until the fourth.
    // Counts the living CScreenshotScope objects. As a count and not a flag, it stays above zero
    // until the outermost of nested scopes has ended.
    int m_iRendering = 0;
};

// The state is built on the first call and then shared by the scope, the dialog and the rendering,
// so options chosen for one picture still stand for the next.
SScreenshotState& State()
{
    static SScreenshotState state;
    return state;
}

constexpr int c_iAntialiasingSamples = 4;

/// A view settles in a few frames: the first may compute the tree and frame it.
constexpr int c_iSettlingFrames = 2;
// Added to the settling frames, this caps the loop in RenderOffscreen at 2 + 5 = 7 draws, even if
// the view keeps asking to be drawn again.
constexpr int c_iMaxExtraFrames = 5;

constexpr int c_iBackgroundDisabled = 3;

// A normal is stored as colour by n = 2c - 1, so 0.5, 0.5, 1.0 stands for the direction (0, 0, 1).
constexpr std::array<float, 4> c_aFlatNormal{0.5f, 0.5f, 1.0f, 1.0f};

/// While it lives, the window draws as a picture wants it: no icons or guides, no ground force,
/// and the passes of a material capture. Everything is put back when it goes.
class CScreenshotScope
{
public:
    CScreenshotScope(CTreeWindow& window, const SScreenshotOptions& options, bool material,
                     int pass)
        : m_rWindow(window), m_rDisplay(window.GetDisplaySystem()), m_rModel(window.GetModel())
    {
        ++State().m_iRendering;
        CForceObject::SetGroundLeftOut(true);
        // These values must be read before the overrides below, because the destructor puts back
        // exactly what is saved here.
        m_bShowGround = m_rDisplay.m_bShowGround;
        m_bGrid = m_rDisplay.IsGridRenderingEnabled();
        m_iBackgroundStyle = m_rDisplay.m_iBackgroundStyle;
        m_eRenderMode = m_rModel.GetDrawState().m_eRenderMode;
        m_ePreviousRenderMode = m_rModel.GetDrawState().m_ePreviousRenderMode;

        // RenderScreenshot makes the same test to choose a clear colour with zero alpha. The two
        // must agree, or a ground or backdrop would fill the parts meant to be see-through.
        const bool transparent = material || options.m_bAlpha || options.m_bStreakColors;
        m_rDisplay.m_bShowGround = options.m_bGround && !transparent;
        m_rDisplay.EnableGridRendering(false);
        if (transparent)
        {
            m_rDisplay.m_iBackgroundStyle = c_iBackgroundDisabled;
        }
        // Pass 2 of a material draws normals, pass 3 the specular map and pass 4 the transmission.
        // The first pass, like a plain picture, keeps the render mode of the view.
        if (material && pass == 2)
        {
            m_rModel.SetRenderMode(ERenderMode::NormalMap);
        }
        CAssets& assets = m_rModel.GetAssets();
        assets.m_bSpecularCapture = material && pass == 3;
        assets.m_bTransmissionCapture = material && pass == 4;
        // Node markers are gathered with the batches, so these are gathered without them.
        m_rModel.RequestBatchRebuild();
    }

    // Being a destructor, this also runs when RenderScreenshot leaves early because the drawing
    // failed.
    ~CScreenshotScope()
    {
        CAssets& assets = m_rModel.GetAssets();
        assets.m_bSpecularCapture = false;
        assets.m_bTransmissionCapture = false;
        // Usually only the normal map pass gets in here. The previous mode is written after
        // SetRenderMode, so that the saved value is the one that remains.
        if (m_rModel.GetRenderMode() != m_eRenderMode)
        {
            m_rModel.SetRenderMode(m_eRenderMode);
            m_rModel.GetDrawState().m_ePreviousRenderMode = m_ePreviousRenderMode;
        }
        m_rDisplay.m_iBackgroundStyle = m_iBackgroundStyle;
        m_rDisplay.EnableGridRendering(m_bGrid);
        m_rDisplay.m_bShowGround = m_bShowGround;
        CForceObject::SetGroundLeftOut(false);
        --State().m_iRendering;
        // Requested once the settings are back, since the batches gathered for the picture lack
        // the node markers that the view shows.
        m_rModel.RequestBatchRebuild();
        m_rWindow.RequestRedraw();
    }

    // A copy would run the destructor a second time and lower the rendering count twice.
    CScreenshotScope(const CScreenshotScope&) = delete;
    CScreenshotScope& operator=(const CScreenshotScope&) = delete;

private:
    CTreeWindow& m_rWindow;
    C3dDisplaySystem& m_rDisplay;
    CTreeModel& m_rModel;
    bool m_bShowGround = true;
    bool m_bGrid = true;
    int m_iBackgroundStyle = 0;
    ERenderMode m_eRenderMode = ERenderMode::Realistic;
    ERenderMode m_ePreviousRenderMode = ERenderMode::Wireframe;
};

} // namespace

void CTreeWindow::SetScreenshotDialogFactory(
    std::function<std::unique_ptr<IScreenshotDialog>()> factory)
{
    SScreenshotState& state = State();
    state.m_fnMakeDialog = std::move(factory);
    // The old dialog goes with its factory. The next ShowScreenshotDialog makes a new one, or
    // returns false if the new factory is empty.
    state.m_pDialog.reset();
    state.m_bDialogMade = false;
}

bool CTreeWindow::IsRenderingScreenshot()
{
    return State().m_iRendering > 0;
}

void CTreeWindow::SetScreenshotOptions(const SScreenshotOptions& options)
{
    State().m_sOptions = options;
}

double CTreeWindow::GetSequenceFrameRate() const
{
    return State().m_sOptions.m_dFrameRate;
}

bool CTreeWindow::GetSequenceIncludeWind() const
{
    return State().m_sOptions.m_bIncludeWind;
}

bool CTreeWindow::ShowScreenshotDialog(QString& path, bool material, int frames, bool skipDialog)
{
    SScreenshotState& state = State();
    if (!state.m_bDialogMade && state.m_fnMakeDialog)
    {
        state.m_pDialog = state.m_fnMakeDialog();
        // Set even when the factory returned null, so it is not asked again until another factory
        // is set.
        state.m_bDialogMade = true;
    }
    // Checked even with skipDialog, because the same object asks for the save path further down.
    if (state.m_pDialog == nullptr)
    {
        return false;
    }

    // The dialog starts from the view: its size and its background.
    SScreenshotOptions options = state.m_sOptions;
    const auto [viewWidth, viewHeight] = GetSize();
    options.m_iWidth = std::clamp(viewWidth, c_iMinScreenshotSize, c_iMaxScreenshotSize);
    options.m_iHeight = std::clamp(viewHeight, c_iMinScreenshotSize, c_iMaxScreenshotSize);
    options.m_aBackground = GetBackgroundColor();
    options.m_bToClipboard = false;
    // Material wins over the frame count: material with 30 frames still runs as Material.
    const EScreenshotKind kind = material     ? EScreenshotKind::Material
                                 : frames > 0 ? EScreenshotKind::Sequence
                                              : EScreenshotKind::TreeImage;
    if (!skipDialog && !state.m_pDialog->Run(kind, frames, options))
    {
        return false;
    }
    // The dialog worked on a copy, so cancelling it leaves the stored options alone. Cancelling
    // the later question for a path does not undo this.
    state.m_sOptions = options;

    QSettings settings;
    if (material)
    {
        settings.setValue("preferences/export_material_width", options.m_iWidth);
        settings.setValue("preferences/export_material_height", options.m_iHeight);
        settings.setValue("preferences/export_material_aspect_ratio", options.m_bKeepAspect);
        settings.setValue("preferences/export_material_transmission_scalar",
                          options.m_dTransmissionScalar);
    }
    settings.setValue("preferences/export_sequence_frame_rate", options.m_dFrameRate);
    settings.setValue("preferences/export_sequence_wind", options.m_bIncludeWind);

    if (options.m_bToClipboard)
    {
        // An empty path together with true means the clipboard, and RenderScreenshot reads it that
        // way. An empty path with false means the user gave up.
        path.clear();
        return true;
    }
    const std::string& modelPath = GetFilePath();
    // For a tree image, "/trees/oak.old.abc" gives "/trees/oak.old.jpg", as only the last suffix
    // is dropped. A bare "oak.abc" has the path ".", which is left out, giving "oak.jpg".
    QFileInfo base(QString::fromStdString(modelPath.empty() ? GetName() : modelPath));
    const QString defaultPath = (base.path() == "." ? QString() : base.path() + "/") +
                                base.completeBaseName() + (material ? ".tga" : ".jpg");
    path = state.m_pDialog->AskSavePath(defaultPath);
    return !path.isEmpty();
}

bool CTreeWindow::RenderOffscreen(int width, int height, bool antialiasing,
                                  const std::array<float, 4>& background, KivImage& image,
                                  std::string& error)
{
    COffscreenRenderer renderer;
    // Nothing of the window has changed yet, so a failure here can return without restoring
    // anything.
    if (!renderer.Begin(dynamic_cast<QOpenGLWidget*>(GetHostWidget()), width, height,
                        antialiasing ? c_iAntialiasingSamples : 0))
    {
        error = renderer.m_strError;
        return false;
    }
    InitializeGlEntryPoints();
    // Size, region and multisampling are each noted before they are overwritten, for the restoring
    // steps after the loop.
    const std::array<int, 2> viewSize = GetSize();
    const SWindowRegion viewRegion = KivDisplaySystem::GetWindowRegion();
    Resize(width, height);
    KivDisplaySystem::SetWindowRegion(
        {.m_iWidth = width, .m_iHeight = height, .m_iFullWidth = width, .m_iFullHeight = height});
    const bool multisample = glIsEnabled(GL_MULTISAMPLE) == GL_TRUE;
    GlSetEnabled(GL_MULTISAMPLE, antialiasing);
    for (int frame = 0; frame < c_iSettlingFrames + c_iMaxExtraFrames; ++frame)
    {
        KivDisplaySystem::SetViewport(0, 0, width, height);
        ClearView(background, GetClearMask());
        Draw();
        // The earliest exit is at frame 1, after two draws. Each frame clears first, so only the
        // last one drawn ends up in the picture.
        if (frame + 1 >= c_iSettlingFrames && !GetDrawAgain())
        {
            break;
        }
    }
    GlSetEnabled(GL_MULTISAMPLE, multisample);
    // Read while the picture's size is still set. The result is only judged after the window is
    // restored, so a failed read leaves the view intact too.
    const bool read = renderer.End(image);

    // The window is left as it was, at the size of its view.
    Resize(viewSize[0], viewSize[1]);
    KivDisplaySystem::SetWindowRegion(viewRegion);
    MakeCurrent();
    if (!read)
    {
        error = "The picture cannot be read back from the graphics card.";
    }
    return read;
}

// Draws one pass per call with the stored options, so these must be set beforehand. For a
// material, pass 3 has to come before pass 4, which uses up its result.
bool CTreeWindow::RenderScreenshot(const QString& path, bool material, int pass)
{
    SScreenshotState& state = State();
    const SScreenshotOptions& options = state.m_sOptions;
    const int width = std::clamp(options.m_iWidth, c_iMinScreenshotSize, c_iMaxScreenshotSize);
    const int height = std::clamp(options.m_iHeight, c_iMinScreenshotSize, c_iMaxScreenshotSize);
    const bool transparent = material || options.m_bAlpha || options.m_bStreakColors;
    std::array<float, 4> background = options.m_aBackground;
    // Only the alpha changes here: the background colour stays, but empty parts become see-through
    // when transparency is wanted.
    background[3] = transparent ? 0.0f : 1.0f;
    if (material && pass == 2)
    {
        // Around the subject, a normal map points straight out of the picture.
        background = c_aFlatNormal;
    }
    if (material && pass >= 3)
    {
        // The highlights and what shines through are measured against black.
        background = {0.0f, 0.0f, 0.0f, 0.0f};
    }

    KivImage image;
    std::string error;
    {
        // The block ends the scope as soon as the pixels are in memory, so the view has its
        // settings back before the picture is processed and saved.
        const CScreenshotScope scope(*this, options, material, pass);
        if (!RenderOffscreen(width, height, options.m_bAntialiasing, background, image, error))
        {
            KivPrintf("<error>%s\n", error.c_str());
            return false;
        }
    }

    if (material)
    {
        if (pass == 2)
        {
            MakeOpaque(image);
        }
        if (pass == 3)
        {
            // This pass writes no file and leaves the path unused. Its picture waits here for pass
            // 4.
            state.m_cKeptSpecular = std::move(image);
            return true;
        }
        if (pass == 4)
        {
            // Moving the map out hands it over for good, so each pass 4 needs its own pass 3
            // before it.
            KivImage specular = std::move(state.m_cKeptSpecular);
            if (!CombineTransmissionMask(specular, image, options.m_dTransmissionScalar))
            {
                KivPrintf("<error>The specular map for '%s' was not rendered first.\n",
                          path.toUtf8().constData());
                return false;
            }
            image = std::move(specular);
        }
    }
    else
    {
        if (options.m_bStreakColors)
        {
            StreakColors(image);
        }
        // Streaked colours are of use only beside the alpha that they hide behind.
        if (!options.m_bAlpha && !options.m_bStreakColors)
        {
            MakeOpaque(image);
        }
    }

    if (path.isEmpty())
    {
        QGuiApplication::clipboard()->setImage(ToQImage(image));
        return true;
    }
    // The choice covers the whole "or": a material keeps alpha except in pass 2, other pictures if
    // either option is set. This matches the cases above where MakeOpaque was not called.
    const bool withAlpha = material ? pass != 2 : options.m_bAlpha || options.m_bStreakColors;
    if (!WriteImageFile(path.toStdString(), image, withAlpha, error))
    {
        KivPrintf("<error>%s\n", error.c_str());
        return false;
    }
    return true;
}
