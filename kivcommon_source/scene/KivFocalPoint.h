#pragma once

#include "scene/KivDisplayObject.h"

/// Marks the point that a camera turns about. A camera placed under one frames the box around it
/// and selects it as the thing it looks at; moving the point moves the camera with it.
class KivFocalPoint : public KivDisplayObject
{
public:
    KivFocalPoint();

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Focal point"; }

    bool ContributesToExtents() const override { return false; }

    /// A small cross at its origin, when the view shows icons.
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;
};
