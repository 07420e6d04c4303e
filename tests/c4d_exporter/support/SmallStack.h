#pragma once

#include <functional>

/// Runs `work` on a thread of a 256 KB stack, so that work whose nesting grows with its input
/// fails on a modest input rather than only on a huge one. Answers whether the thread ran.
bool RunOnSmallStack(const std::function<void()>& work);
