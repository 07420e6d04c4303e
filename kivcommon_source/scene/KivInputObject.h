#pragma once

#include "scene/KivDisplayObject.h"

/// The base of generators and links: objects of the generation graph, which take no part in 3D
/// drawing or in the bounds of the scene.
class KivInput : public KivDisplayObject
{
public:
    KivInput();

    KivCategory GetCategory() const override { return KivCategory::InputObject; }
    std::array<float, 4> GetIconColor() const override { return {1.0f, 0.5f, 0.5f, 1.0f}; }
    bool ContributesToExtents() const override { return false; }

    void Draw(int, bool, const SViewRecord&) override {}
    void DrawBoundingBox(int, bool, const SViewRecord&) override {}
};
