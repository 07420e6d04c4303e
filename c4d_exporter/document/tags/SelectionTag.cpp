/*
 * Writes BaseTag's chunks ahead of the selection's own, and copies the selection along with the
 * tag.
 */
#include "c4d_exporter/document/tags/SelectionTag.h"

namespace c4d
{
void SelectionTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    m_cSelection.Write(file);
}

bool SelectionTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    static_cast<SelectionTag&>(destination).m_cSelection = m_cSelection;
    return true;
}
} // namespace c4d
