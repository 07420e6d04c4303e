#pragma once

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
class BaseDocument;
class BaseObject;

/// What a camera's parameters depend on beyond its own container.
struct SCameraContext
{
    /// The document's film aspect factor, which the vertical field of view follows.
    double m_fAspectFactor = 1.0;

    /// Whether the camera carries a target tag that links a node; parameter 1009 needs one.
    bool m_bHasLinkedTarget = false;
};

// A camera keeps its lens and exposure in its object's parameters. These answer the parameters
// that follow from others: fields of view from the focal length and sensor width, presets that
// stand for stored values, and the text of the 35 mm focal length. False leaves a parameter to the
// object, which stores it. Lengths are in millimetres, angles in radians.

bool GetCameraParameter(GeContainer& settings, const SCameraContext& context, const ParamPath& path,
                        GeVariant& value);
bool SetCameraParameter(GeContainer& settings, const SCameraContext& context, const ParamPath& path,
                        const GeVariant& value);

/// The same for a camera object, in its document.
bool GetCameraParameter(BaseObject& camera, const ParamPath& path, GeVariant& value);
bool SetCameraParameter(BaseObject& camera, const ParamPath& path, const GeVariant& value);

/// 1 over the film aspect of the document's active render settings; 1 without a document or
/// render settings, or when those fit the film to the frame. Without active settings, the first
/// are made active.
double GetAspectFactor(const BaseDocument* document);
} // namespace c4d
