#pragma once

#include "math/KivVec3.h"
#include "wind/WindOptions.h"
#include "wind/WindParams.h"

/// All that the "Wind" section of a file holds: enough to replay a model's wind elsewhere.
struct SWindSettings : SWindParams
{
    /// What a file without the section means: a light wind along +x that moves nothing. Unlike
    /// in a new `SWindParams`, every parameter is 0.
    SWindSettings();

    WindOptions effectOptions = {};
    float maxLevel1Length = 0.0f;
    KivVec3 windAnchor; ///< The foot of the tree.

    /// Where the modeler's wind source stood.
    float vevozevStrength = 0.3f;
    KivVec3 vevozevDirection = c_vecUnitX;

    bool operator==(const SWindSettings&) const = default;
};
