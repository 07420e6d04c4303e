#pragma once

class QCursor;

/// The cursors that the viewports show over the crossing of the separators and over the
/// transform manipulator's handles. The main window owns them and lends them here for as long as
/// it lives; a view without the main window falls back on Qt's own shapes.
struct SViewportCursors
{
    const QCursor* m_pSizeAll = nullptr;
    const QCursor* m_pRotate = nullptr;
};

/// GUI thread only. Lending empty cursors takes them back.
void LendViewportCursors(const SViewportCursors& cursors);
const SViewportCursors& GetViewportCursors();
