// A run of the ambient-occlusion bake: draw the scene from each view into a depth picture of our
// own, compare every sample with the picture on the processor, and hand the values to the tree.
//
// Reading one depth picture per view costs well under a millisecond, where an occlusion query per
// sample and view took seconds for a large tree; both agree up to the rounding of the raster. The
// picture has a fixed size, so the result does not depend on the window.

#include "tree_window/3d_display_system/AmbientOcclusion.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "gl/GlGuards.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/AmbientOcclusionBlur.h"
#include "tree_window/3d_display_system/AmbientOcclusionSamples.h"

#include <numbers>

namespace
{

/// Pixels on a side of every view's picture.
constexpr int c_iPictureSize = 1024;

/// More views than this add nothing that one could see, and only cost time.
constexpr int c_iMaxDirections = 10000;

/// A field of view that reaches 180 degrees has no projection.
constexpr float c_fMaxFieldOfView = 170.0f;

/// Leaves, with the alpha test, and all else that the bake sees; shaders when the model uses them.
constexpr uint32_t c_uiBakeDrawFlags = DRAW_LEAF_CARDS | DRAW_LEAF_MESHES | DRAW_BRANCHES |
                                       DRAW_FRONDS | DRAW_MESHES | DRAW_ZONES | DRAW_TEXTURES;

/// Depth and colour of their own, bound while this lives.
class CAoTarget : KivGlGuard
{
public:
    explicit CAoTarget(int size)
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_iPreviousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_iPreviousRead);
        glGenRenderbuffers(2, m_auiBuffers.data());
        glBindRenderbuffer(GL_RENDERBUFFER, m_auiBuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, m_auiBuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_uiFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_auiBuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_auiBuffers[1]);
    }

    ~CAoTarget()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_iPreviousDraw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iPreviousRead);
        glDeleteFramebuffers(1, &m_uiFramebuffer);
        glDeleteRenderbuffers(2, m_auiBuffers.data());
    }

    bool IsComplete() const
    {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    /// Making the viewport's context current binds the viewport's own (multisampled) buffers, and
    /// so does a repaint while the progress is shown.
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer); }

private:
    GLuint m_uiFramebuffer = 0;
    std::array<GLuint, 2> m_auiBuffers{};
    GLint m_iPreviousDraw = 0;
    GLint m_iPreviousRead = 0;
};

/// What the run changes in the model, put back when it ends however it ends.
class CBakeState
{
public:
    explicit CBakeState(CTreeModel& model)
        : m_rModel(model), m_sSavedDraw(model.GetDrawState()),
          m_iSavedLod(model.GetLodState().m_nCurrent)
    {
        SDrawState& draw = model.GetDrawState();
        draw.m_uiDrawFlags = c_uiBakeDrawFlags | (m_sSavedDraw.m_uiDrawFlags & DRAW_SHADERS);
        draw.m_eRenderMode = ERenderMode::Unlit;
        model.SetWindSuppressed(true);
        model.RequestBatchRebuild();
        model.GetAoRun().m_bRender = true;
    }

    ~CBakeState()
    {
        SDrawState& draw = m_rModel.GetDrawState();
        draw.m_uiDrawFlags = m_sSavedDraw.m_uiDrawFlags;
        draw.m_eRenderMode = m_sSavedDraw.m_eRenderMode;
        m_rModel.GetLodState().m_nCurrent = m_iSavedLod;
        m_rModel.SetWindSuppressed(false);
        m_rModel.GetAoRun().m_bRender = false;
        m_rModel.RequestBatchRebuild();
    }

    CBakeState(const CBakeState&) = delete;
    CBakeState& operator=(const CBakeState&) = delete;

private:
    CTreeModel& m_rModel;
    SDrawState m_sSavedDraw;
    int m_iSavedLod;
};

/// From the model's bounds, the tree's and those of the meshes that take part.
KivBox FindSceneBox(const CTreeModel& model)
{
    KivBox box = model.GetBoundingBox();
    model.GetRootNode()->ExpandBounds(box);
    for (const CForceObject* force : model.GetForces())
    {
        const KivBox bounds = force->GetWorldBoundingBox();
        if (force->IsIncludedMesh(true) && bounds.IsValid())
        {
            box.Extend(bounds);
        }
    }
    return box;
}

int CountLodsInUse(const CTreeModel& model)
{
    const SLodState& lods = model.GetLodState();
    return lods.m_bEnabled ? std::max(lods.m_nInUse, 1) : 1;
}

/// One set for each level of detail in use, in level order.
std::vector<SAoSampleSet> CollectSamples(const CTreeModel& model)
{
    std::vector<SAoSampleSet> sets(CountLodsInUse(model));
    for (int lod = 0; lod < std::ssize(sets); ++lod)
    {
        SAoSampleSet& set = sets[lod];
        set.m_sSamples.m_iLod = lod;
        set.m_sSamples.m_uiMask = OCCLUDE_ALL;
        model.GetRootNode()->CollectGeometryFlags(set.m_sSamples);
        for (CForceObject* force : model.GetForces())
        {
            if (force->IsIncludedMesh())
            {
                force->CollectAmbientOcclusionSamples(set.m_sSamples);
            }
        }
        set.ResetCounts();
    }
    return sets;
}

/// The values of each level go back in the order in which its samples came.
void DistributeValues(CTreeModel& model, std::span<const SAoSampleSet> sets)
{
    for (int lod = 0; lod < std::ssize(sets); ++lod)
    {
        SOcclusionResults results{
            .m_iLod = lod, .m_uiMask = OCCLUDE_ALL, .m_vValues = sets[lod].GetResults()};
        model.GetRootNode()->CollectGeometryInfo(results);
        for (CForceObject* force : model.GetForces())
        {
            // The same test as in collecting, or later meshes would take their neighbours' values.
            if (force->IsIncludedMesh())
            {
                force->ApplyAmbientOcclusion(results);
            }
        }
    }
}

/// As OpenGL's own perspective, with the far plane at `farDistance`.
KivMatrix4 MakePerspective(float fieldOfView, float nearDistance, float farDistance)
{
    const float focal = 1.0f / std::tan(std::min(fieldOfView, c_fMaxFieldOfView) *
                                        std::numbers::pi_v<float> / 360.0f);
    KivMatrix4 projection;
    projection.m_afValues = {focal,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             focal,
                             0.0f,
                             0.0f,
                             0.0f,
                             0.0f,
                             (farDistance + nearDistance) / (nearDistance - farDistance),
                             -1.0f,
                             0.0f,
                             0.0f,
                             2.0f * farDistance * nearDistance / (nearDistance - farDistance),
                             0.0f};
    projection.m_bProjective = true;
    return projection;
}

/// The camera of one view, upright: +Z is up in every picture.
SViewRecord MakeBakeView(const SAoDirection& direction, const KivVec3& target)
{
    SViewRecord view;
    InitAoCamera(view);
    view.m_vecPosition = direction.m_vecViewPoint;
    view.m_vecDirection = (target - direction.m_vecViewPoint).Normalized();
    view.m_vecRight = Cross(view.m_vecDirection, c_vecUnitZ).Normalized();
    view.m_vecUp = Cross(view.m_vecRight, view.m_vecDirection);
    view.m_matModelview.LookAt(direction.m_vecViewPoint, target, view.m_vecUp);
    view.m_matViewToWorld = view.m_matModelview;
    view.m_matViewToWorld.Invert();

    // A view point on a corner of the box would put the near plane on the eye.
    view.m_fFar = std::max(direction.m_fFar, FLT_MIN);
    view.m_fNear = std::max(direction.m_fNear, view.m_fFar * 1e-4f);
    view.m_fFieldOfView = direction.m_fFieldOfView;
    view.m_matProjection = MakePerspective(view.m_fFieldOfView, view.m_fNear, view.m_fFar);
    view.m_aiViewport = {0, 0, c_iPictureSize, c_iPictureSize};
    view.m_uiWidth = c_iPictureSize;
    view.m_uiHeight = c_iPictureSize;
    return view;
}

/// Draws one level of the scene as the view sees it, and reads back its depth.
SAoDepthPicture RenderDepth(CTreeModel& model, const SViewRecord& view, int lod)
{
    glViewport(0, 0, c_iPictureSize, c_iPictureSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    // Surfaces stand back a little, so that a sample on one is in front of it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.m_matProjection.Data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.m_matModelview.Data());

    model.GetLodState().m_nCurrent = lod;
    model.UpdateFrame(view);
    model.Draw(0, false, view);
    for (CForceObject* force : model.GetForces())
    {
        if (force->IsAmbientOccluder())
        {
            const KivGlMatrixGuard modelview;
            glMultMatrixf(force->GetWorldMatrix().Data());
            force->Draw(0, false, view);
        }
    }
    glUseProgram(0);

    SAoDepthPicture picture{.m_iSize = c_iPictureSize,
                            .m_vDepths =
                                std::vector<float>(size_t(c_iPictureSize) * c_iPictureSize),
                            .m_matWorldToClip = view.m_matModelview * view.m_matProjection};
    const KivGlClientAttribGuard pixelStore(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, c_iPictureSize, c_iPictureSize, GL_DEPTH_COMPONENT, GL_FLOAT,
                 picture.m_vDepths.data());
    return picture;
}

/// What every view is drawn with, beside what `RenderDepth` sets.
void SetBakeRenderState()
{
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glPointSize(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

/// All views, one after another; false when the user cancelled.
bool RenderViews(CTreeModel& model, std::span<const SAoDirection> directions, const KivVec3& target,
                 std::span<SAoSampleSet> sets, int& step)
{
    KivSysApp& app = KivSysApp::Get();
    const CAoTarget picture(c_iPictureSize);
    if (!picture.IsComplete())
    {
        KivPrintf("<error>Ambient occlusion could not make its render target.\n");
        return false;
    }
    const KivGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                 GL_VIEWPORT_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_POINT_BIT |
                                 GL_SCISSOR_BIT | GL_TRANSFORM_BIT);
    const KivGlMatrixGuard projection(GL_PROJECTION);
    const KivGlMatrixGuard modelview;

    for (size_t index = 0; index < directions.size(); ++index)
    {
        const bool goOn =
            app.UpdateProgress(step++, KivFormat("Rendering sample %d...\n", int(index)));

        // The progress dialog runs events, and a view painted then leaves its own framebuffer
        // and state behind.
        app.MakeCurrent();
        picture.Bind();
        SetBakeRenderState();
        const SViewRecord view = MakeBakeView(directions[index], target);
        for (int lod = 0; lod < std::ssize(sets); ++lod)
        {
            AccumulateView(sets[lod], directions[index].m_vecViewPoint,
                           RenderDepth(model, view, lod));
        }
        if (!goOn)
        {
            return false;
        }
    }
    return true;
}

/// Leaves the model computing and drawing as before the run.
void FinishRun(CTreeModel& model)
{
    model.SetRebuildAllGeometry(true);
    model.GetAoRun().m_bCompute = false;
    model.RequestBatchRebuild();
    KivSysApp& app = KivSysApp::Get();
    app.RequestRedraw();
    app.SetAutoPresent(true);
}

} // namespace

void InitAoCamera(SViewRecord& view)
{
    // A fresh record is what an occlusion view starts from: no camera object, looking along -Y
    // with +Z up, and no viewport yet.
    view = SViewRecord{};
}

std::optional<std::vector<SAoSampleSet>> BakeAmbientOcclusion(CTreeModel& model, bool distribute)
{
    SAoSettings settings = model.GetAoSettings();
    if (settings.m_nSamples > c_iMaxDirections)
    {
        KivPrintf("<warning>Ambient occlusion uses at most %d samples, not %d.\n", c_iMaxDirections,
                  settings.m_nSamples);
        settings.m_nSamples = c_iMaxDirections;
    }
    const KivBox box = FindSceneBox(model);
    const std::vector<SAoDirection> directions = MakeAoDirections(box, settings);
    if (directions.empty() && settings.m_nSamples > 0)
    {
        // A scene without size.
        return std::nullopt;
    }

    KivSysApp& app = KivSysApp::Get();
    std::vector<SAoSampleSet> sets = CollectSamples(model);
    const int lodCount = static_cast<int>(sets.size());
    const bool blur = settings.m_fBlurPercentage > 0.0f;
    app.BeginProgress("Ambient Occlusion",
                      static_cast<int>(directions.size()) + 1 + (blur ? lodCount : 0), true);
    int step = 0;
    std::optional<CBakeState> bakeState(std::in_place, model);
    if (!RenderViews(model, directions, box.GetCenter(), sets, step))
    {
        // The clearing recomputes the tree while the bake's flags still hold.
        app.EndProgress();
        ClearAmbientOcclusion(model);
        return std::nullopt;
    }
    bakeState.reset();

    app.UpdateProgress(step++, "Blurring results...");
    for (SAoSampleSet& set : sets)
    {
        NormalizeVisibility(set, box, settings);
    }
    if (blur)
    {
        app.UpdateProgress(step++, "Blurring results...");
        BlurVisibility(sets, box, box.GetLongestSide() * settings.m_fBlurPercentage);
    }
    app.UpdateProgress(step + lodCount, "Distributing results...");
    if (distribute)
    {
        DistributeValues(model, sets);
    }
    app.EndProgress();
    return sets;
}

bool ComputeAmbientOcclusion(CTreeModel& model)
{
    if (!model.GetRootNode())
    {
        return false;
    }
    KivSysApp& app = KivSysApp::Get();
    app.AddUndoStep(model.GetRootNode(), "ambient occlusion");
    app.MakeCurrent();
    if (!GLEW_ARB_framebuffer_object)
    {
        KivPrintf("<error>Ambient occlusion computations require a graphics card that supports "
                  "framebuffer objects.\n");
        return false;
    }

    app.SetAutoPresent(false);
    // Only what is stale is computed, and the leaves, whose geometry the bake needs whole.
    model.SetRebuildAllGeometry(false);
    model.GetAoRun().m_bCompute = true;
    model.Compute();
    model.SetNodesRecomputed(false);

    const std::optional<std::vector<SAoSampleSet>> baked = BakeAmbientOcclusion(model, true);
    FinishRun(model);
    app.NotifyAmbientOcclusionFinished();
    return baked.has_value();
}

void ClearAmbientOcclusion(CTreeModel& model)
{
    if (!model.GetRootNode())
    {
        return;
    }
    model.GetRootNode()->MarkDirty();
    model.Compute();
    for (CForceObject* force : model.GetForces())
    {
        force->ClearAmbientOcclusion();
    }
    model.RequestBatchRebuild();
    KivSysApp& app = KivSysApp::Get();
    app.NotifyAmbientOcclusionFinished();
    app.PresentFrame();
    app.RequestRedraw();
}
