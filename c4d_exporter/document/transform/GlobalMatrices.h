#pragma once

#include "c4d_exporter/document/base/Matrix.h"

#include <unordered_map>

namespace c4d
{
class BaseObject;

/// The global matrices of the objects of a tree that stays put, each worked out once from its
/// parent's, so that asking for every object of a deep chain costs as much as the chain. The
/// values equal `BaseObject::GetGlobalMatrix` bit for bit; nothing may move an object while
/// they are kept.
class GlobalMatrices
{
public:
    const Matrix& Get(const BaseObject& object);

private:
    std::unordered_map<const BaseObject*, Matrix> m_mMatrices;
};
} // namespace c4d
