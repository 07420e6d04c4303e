#pragma once

#include "assets/FloatImage.h"

/// The built-in displacement: a smooth tile of 64 by 64 values from -0.5 to 0.5, in steps of 1/255.
/// The shapes of saved trees depend on every value.
const SFloatImage& GetDisplacementNoise();
