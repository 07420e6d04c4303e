#pragma once

#include "nodes/NodeRequests.h"

/// Joins the nearest two spheres over and over, until no more than `count`, at least 1, are left.
/// A joined sphere takes the place of the earlier one, and of equally near pairs the first is
/// taken.
std::vector<SLeafSphere> MergeSpheres(std::vector<SLeafSphere> spheres, size_t count);
