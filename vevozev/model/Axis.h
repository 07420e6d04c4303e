#pragma once

#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

/// The three labelled lines in the corner of a viewport that show how the camera is turned.
class CAxis : public KivDisplayObject, public CArbolixBaseObject
{
public:
    CAxis();

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Axis"; }

    bool ContributesToExtents() const override { return false; }
    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }
    bool DrawFirst() const override { return true; }

    void Draw(int screenSize, bool culled, const SViewRecord& view) override;
};
