#include "c4d_exporter/document/transform/GlobalMatrices.h"

#include "c4d_exporter/document/objects/BaseObject.h"

#include <vector>

namespace c4d
{
const Matrix& GlobalMatrices::Get(const BaseObject& object)
{
    if (const auto known = m_mMatrices.find(&object); known != m_mMatrices.end())
    {
        return known->second;
    }

    // The objects up to the first one known or the root, worked out from the top down.
    std::vector<const BaseObject*> unknown = {&object};
    const Matrix* above = nullptr;
    for (const BaseObject* parent = object.GetUp(); parent != nullptr; parent = parent->GetUp())
    {
        if (const auto known = m_mMatrices.find(parent); known != m_mMatrices.end())
        {
            above = &known->second;
            break;
        }
        unknown.push_back(parent);
    }
    for (auto node = unknown.rbegin(); node != unknown.rend(); ++node)
    {
        const Matrix global =
            above ? *above * (*node)->GetLocalMatrix() : (*node)->GetLocalMatrix();
        above = &m_mMatrices.insert_or_assign(*node, global).first->second;
    }
    // `unknown` starts with the object itself, so the loop has set `above`.
    return *above; // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
}
} // namespace c4d
