#pragma once

#include "core/KivMultiProperty.h"
#include "nodes/PropertyRecord.h"

/// A generator's weighted list of materials, seen by its columns: the mesh, where the record has
/// one, then the material and the weight.
struct SMaterialList
{
    static constexpr size_t c_uiGeometryColumn = 0;

    SMaterialList(KivProperty& list, const SPropertyRecord& record)
        : m_cTable(static_cast<KivMultiProperty&>(list)),
          m_uiMaterialColumn(record.m_bGeometryColumn ? 1 : 0)
    {
    }

    size_t GetRowCount() const { return m_cTable.GetInstanceCount(); }

    KivProperty& Geometry(size_t row) const { return *m_cTable.GetChild(row, c_uiGeometryColumn); }
    KivProperty& Material(size_t row) const { return *m_cTable.GetChild(row, m_uiMaterialColumn); }
    KivProperty& Weight(size_t row) const
    {
        return *m_cTable.GetChild(row, m_uiMaterialColumn + 1);
    }

    KivMultiProperty& m_cTable;
    size_t m_uiMaterialColumn;
};
