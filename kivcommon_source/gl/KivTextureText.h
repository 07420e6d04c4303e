#pragma once

#include "gl/KivBaseText.h"
#include "math/KivVector2.h"

#include <string>

/// Where a text lies, relative to its anchor.
struct STextLayout
{
    KivVector2 m_vecCorner; ///< The lower left one.
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

/// Text in the program's one bitmap font, drawn in the current colour. For the GUI thread only.
class KivTextureText final : public KivBaseText
{
public:
    /// Takes the font from the bytes of a .fnt file; false when they are damaged. The first font
    /// stays for the rest of the run. Needs no context.
    static bool Initialize(std::string_view fontFile);
    static bool IsInitialized();

    /// Call before a run of draws: `Draw` calls the glyph lists from the list base that this sets.
    /// Binds the font, sets the list base and turns blending on, and leaves all three so.
    static void Begin(bool enableTexturing = true);

    void SetAlignment(KivTextAlignment alignment) override { m_eAlignment = alignment; }
    KivTextAlignment GetAlignment() const override { return m_eAlignment; }

    void SetSize(float size) override { m_fSize = size; }
    float GetSize() const override { return m_fSize; }

    /// When set, as it is at first, `Draw` leaves the model-view matrix scaled to the font's texels
    /// and moved to the end of the text; the caller restores it.
    void SetKeepTransform(bool keep) { m_bKeepTransform = keep; }

    float GetWidth(std::string_view text) const;
    STextLayout GetLayout(std::string_view text) const;
    KivBox GetBounds(std::string_view text) const override;

    /// What `Draw` shows of a text.
    std::string Shorten(std::string_view text, float maxWidth) const;

    void Draw(std::string_view text, float maxWidth = 0.0f) const override;
    void DrawAt(float maxWidth, std::string_view text) const { Draw(text, maxWidth); }

private:
    float m_fSize = 1.0f;
    KivTextAlignment m_eAlignment = KivTextAlignment::BottomLeft;
    bool m_bKeepTransform = true;
};
