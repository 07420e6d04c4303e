/*
 * Holds the process's single copy of the lent cursor pointers, empty until lent.
 */
#include "tree_window/3d_display_system/ViewportCursors.h"

namespace
{

SViewportCursors s_sLent;

} // namespace

void LendViewportCursors(const SViewportCursors& cursors)
{
    s_sLent = cursors;
}

const SViewportCursors& GetViewportCursors()
{
    return s_sLent;
}
