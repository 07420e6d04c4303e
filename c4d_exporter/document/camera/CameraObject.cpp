#include "c4d_exporter/document/camera/CameraParameters.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iTargetTag = 5676;
constexpr int32_t c_iTargetLink = 1001;

// The parameters that depend on more than the camera's container.
constexpr int32_t c_iVerticalView = 4600;
constexpr int32_t c_iTargetFlag = 1009;

constexpr int32_t c_iFilmFit = 5033;
constexpr int32_t c_iFitToFrame = 1150;
constexpr int32_t c_iFilmAspect = 6006;

/// Only what the parameter needs is looked up, since asking for the aspect factor marks the
/// document's render settings.
SCameraContext ContextOf(const BaseObject& camera, const ParamPath& path)
{
    SCameraContext context;
    const int32_t id = path.GetLevel(0).m_iId;
    if (id == c_iVerticalView)
    {
        context.m_fAspectFactor = GetAspectFactor(camera.GetDocument());
    }
    else if (id == c_iTargetFlag)
    {
        const BaseTag* const target = camera.GetTag(c_iTargetTag);
        context.m_bHasLinkedTarget =
            target && target->GetDataInstance().GetLink(c_iTargetLink) != nullptr;
    }
    return context;
}
} // namespace

bool GetCameraParameter(BaseObject& camera, const ParamPath& path, GeVariant& value)
{
    return GetCameraParameter(camera.GetDataInstance(), ContextOf(camera, path), path, value);
}

bool SetCameraParameter(BaseObject& camera, const ParamPath& path, const GeVariant& value)
{
    return SetCameraParameter(camera.GetDataInstance(), ContextOf(camera, path), path, value);
}

double GetAspectFactor(const BaseDocument* document)
{
    if (!document || const_cast<BaseDocument*>(document)->GetRenderData().IsEmpty())
    {
        return 1.0;
    }
    // Asking marks the first render settings active when none are.
    const RenderData* const active = const_cast<BaseDocument*>(document)->GetActiveRenderData();
    if (!active || active->GetDataInstance().GetInt32(c_iFilmFit) == c_iFitToFrame)
    {
        return 1.0;
    }
    const double aspect = active->GetDataInstance().GetFloat(c_iFilmAspect);
    return aspect != 0.0 ? 1.0 / aspect : 1.0;
}
} // namespace c4d
