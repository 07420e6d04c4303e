#pragma once

#include "math/KivBox.h"

#include <string_view>

/// The point of a text that lies at the origin.
enum class KivTextAlignment
{
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BaselineLeft = 6,
    BaselineCenter = 7,
    BaselineRight = 8,
    BottomLeft = 9,
    BottomCenter = 10,
    BottomRight = 11,
};

/// Draws one line of text at the origin of the model-view matrix, in the plane z = 0.
class KivBaseText
{
public:
    virtual ~KivBaseText() = default;

    virtual void SetAlignment(KivTextAlignment alignment) = 0;
    virtual KivTextAlignment GetAlignment() const = 0;

    /// The height of the line in drawing units.
    virtual void SetSize(float size) = 0;
    virtual float GetSize() const = 0;

    virtual KivBox GetBounds(std::string_view text) const = 0;

    /// A text that reaches a positive `maxWidth` is cut there and ends in dots.
    virtual void Draw(std::string_view text, float maxWidth) const = 0;
};
