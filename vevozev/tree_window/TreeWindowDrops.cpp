// CTreeWindow: assets dragged out of the panes and dropped on the view.

#include "tree_window/TreeWindow.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

void CTreeWindow::Drop(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const QWidget* view = GetHostWidget();
    if (mime == nullptr || mime->formats().isEmpty() || view == nullptr)
    {
        return;
    }
    const QByteArray bytes = mime->data(mime->formats().front());
    const std::optional<SAssetDragData> asset =
        DecodeAssetDragBytes({bytes.constData(), static_cast<size_t>(bytes.size())});
    if (!asset)
    {
        return;
    }

    // The view counts device pixels from its lower left corner.
    const double ratio = view->devicePixelRatioF();
    KivMouseState mouse;
    mouse.SetPosition({static_cast<float>(event->position().x() * ratio),
                       static_cast<float>((view->height() - event->position().y()) * ratio)});
    m_cDisplay.RequestDropPick(*asset, mouse);
    RequestRedraw();
}
