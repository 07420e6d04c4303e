#pragma once

#include <iosfwd>
#include <memory>
#include <string>

class CQtGlContext;
class QOpenGLFramebufferObject;

/// A colour read back from OpenGL, in levels from 0 to 255.
struct SPixel
{
    int m_iRed = 0;
    int m_iGreen = 0;
    int m_iBlue = 0;

    bool operator==(const SPixel&) const = default;
    bool IsNear(const SPixel& other, int tolerance = 2) const;
};

std::ostream& operator<<(std::ostream& stream, const SPixel& pixel);

inline constexpr SPixel c_sBlackPixel = {0, 0, 0};
inline constexpr SPixel c_sWhitePixel = {255, 255, 255};
inline constexpr SPixel c_sRedPixel = {255, 0, 0};
inline constexpr SPixel c_sGreenPixel = {0, 255, 0};
inline constexpr SPixel c_sBluePixel = {0, 0, 255};

/// A black picture with depth and stencil that OpenGL draws into while this lives.
///
/// Each one has a fresh compatibility context in the default state. All of them share their
/// objects with each other and with Qt's widgets, as the program's contexts do. A `QApplication`
/// is made if there is none. Put no picture into texture 0: it outlives the context, which crashes
/// Mesa in a later test.
class COffscreenGl
{
public:
    explicit COffscreenGl(int width = 64, int height = 64);
    ~COffscreenGl();

    /// Needed only after something else has used another context.
    void MakeCurrent();

    /// Makes one drawing unit one pixel, from the lower left corner.
    void UsePixelProjection() const;
    void Clear() const;

    int GetWidth() const;
    int GetHeight() const;

    /// y counts from the bottom.
    SPixel ReadPixel(int x, int y) const;
    int CountPixels(const SPixel& color, int tolerance = 2) const;

    /// The pixels that are not black.
    int CountDrawnPixels() const;

    bool SavePng(const std::string& path) const;

private:
    std::unique_ptr<CQtGlContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
};

/// Gives `KivTextureText` the font that ships with the program.
bool LoadShippedFont();
