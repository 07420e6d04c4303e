/*
 * Draws a texture layer's thumbnail as a child widget centred near the top of a push button.
 * SetTexture decides whether there is anything to show and stores the aspect ratio; PlaceThumbnail
 * turns that ratio and the button's size into a rectangle, both then and on every resize.
 */
#include "asset_panes/OpenGLPushButton.h"

#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"

#include <algorithm>

namespace
{

/// Around the thumbnail and below the text, in pixels.
constexpr int c_iMargin = 4;
/// The most the thumbnail may take from the top; the text lies below it.
constexpr int c_iThumbnailHeight = 26;

} // namespace

COpenGLPushButton::COpenGLPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_pwThumbnail(new COpenGLPreview(this))
{
    setObjectName("OpenGLPushButton");
    m_pwThumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pwThumbnail->setMinimumSize(8, 8);
    m_pwThumbnail->hide();
}

void COpenGLPushButton::PutTextBelowThumbnail()
{
    // The top padding is 4 + 26 = 30 pixels, which keeps the text clear of the tallest thumbnail.
    setStyleSheet(QString("text-align: bottom; padding-top: %1px; padding-bottom: %2px;")
                      .arg(c_iMargin + c_iThumbnailHeight)
                      .arg(c_iMargin));
}

void COpenGLPushButton::SetTexture(CAssets* assets, int materialId, int layer, EChannelView view,
                                   bool dimmed)
{
    const SMaterial* material = assets != nullptr ? assets->GetMaterial(materialId) : nullptr;
    const STextureLayer* shown = material != nullptr ? &material->Layers[layer] : nullptr;
    if (shown == nullptr || !(shown->Texture.IsValid() || shown->HasFile()))
    {
        m_pwThumbnail->ShowTexture(nullptr, -1, 0, view);
        m_pwThumbnail->hide();
        return;
    }
    // A layer whose file is not loaded yet has no size to read, so it counts as square until the
    // next call.
    m_fAspect = shown->Texture.IsValid() ? static_cast<float>(shown->Texture.GetWidth()) /
                                               static_cast<float>(shown->Texture.GetHeight())
                                         : 1.0f;
    m_pwThumbnail->ShowTexture(assets, materialId, layer, view);
    m_pwThumbnail->SetDimmed(dimmed);
    PlaceThumbnail();
    m_pwThumbnail->show();
}

void COpenGLPushButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    PlaceThumbnail();
}

// Fits the ratio into the room, height first. On a 100 by 60 button a ratio of 2 gives 52 by 26 at
// x 24; a ratio of 8 is limited by the width and gives 92 by 11.
void COpenGLPushButton::PlaceThumbnail()
{
    const int room = std::min(c_iThumbnailHeight, std::max(8, height() - 2 * c_iMargin));
    const int across = std::min(width() - 2 * c_iMargin, static_cast<int>(room * m_fAspect));
    const int up = std::min(room, static_cast<int>(across / std::max(m_fAspect, 0.01f)));
    m_pwThumbnail->setGeometry((width() - across) / 2, c_iMargin, across, up);
}
