#pragma once

#include <array>
#include <cstdint>

/// A single-sample colour and depth target of a window's size, into which a viewport draws while
/// it picks: a multisampled framebuffer cannot be read pixel by pixel, and nothing drawn for a
/// pick should reach the screen. Needs the context current for its whole life.
class CPickFramebuffer
{
public:
    CPickFramebuffer(unsigned width, unsigned height);
    ~CPickFramebuffer();

    CPickFramebuffer(const CPickFramebuffer&) = delete;
    CPickFramebuffer& operator=(const CPickFramebuffer&) = delete;

    bool IsComplete() const { return m_bComplete; }
    bool HasSize(unsigned width, unsigned height) const
    {
        return width == m_uiWidth && height == m_uiHeight;
    }

    /// Binds it, cleared to `background` with an empty depth and stencil, and remembers what was
    /// bound before, such as the widget's own framebuffer.
    void Begin(const std::array<float, 4>& background);

    /// Binds again what was bound before.
    void End() const;

private:
    unsigned m_uiWidth;
    unsigned m_uiHeight;
    uint32_t m_uiFramebuffer = 0;
    std::array<uint32_t, 2> m_auiBuffers{}; ///< Colour, then depth and stencil.
    bool m_bComplete = false;
    int m_iPrevious = 0;
};
