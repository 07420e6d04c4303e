#pragma once

#include "asset_panes/PreviewDrawing.h"

#include <QPushButton>

class CAssets;
class COpenGLPreview;

/// A checkable button with a thumbnail of a texture layer over its face. The thumbnail lets the
/// mouse through, so that clicks and drops reach the button.
class COpenGLPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit COpenGLPushButton(const QString& text, QWidget* parent = nullptr);

    /// Puts the text at the bottom of the button, below the thumbnail.
    void PutTextBelowThumbnail();

    /// Hides the thumbnail when there is no material, or the layer has neither a texture nor a
    /// file. A dimmed thumbnail is veiled.
    void SetTexture(CAssets* assets, int materialId, int layer, EChannelView view, bool dimmed);

    COpenGLPreview& GetThumbnail() const { return *m_pwThumbnail; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceThumbnail();

    COpenGLPreview* m_pwThumbnail;
    float m_fAspect = 1.0f;
};
