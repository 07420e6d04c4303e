/*
 * Reads and writes a vector parameter whole or by component: part 0 of the path's second level
 * means the whole vector, and SelectComponent resolves the rest.
 */
#include "c4d_exporter/document/nodes/VectorParameters.h"

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
void GetVectorParameter(const ParamPath& path, const Vector& vector, GeVariant& value)
{
    const int32_t part = path.GetLevel(1).m_iId;
    if (part == 0)
    {
        value = vector;
    }
    else if (Vector copy = vector; const double* const component = SelectComponent(copy, part))
    {
        // The pointer reaches into `copy`, which lives until this if statement ends.
        value = *component;
    }
}

bool SetVectorParameter(const ParamPath& path, Vector& vector, const GeVariant& value)
{
    const int32_t part = path.GetLevel(1).m_iId;
    if (part == 0)
    {
        vector = value.GetVector();
        return true;
    }
    double* const component = SelectComponent(vector, part);
    if (component)
    {
        *component = value.GetFloat();
    }
    return component != nullptr;
}
} // namespace c4d
