#pragma once

#include <vector>

/// One float for each pixel of a tiling image, row by row from the bottom.
class CHeightField
{
public:
    CHeightField(int width, int height)
        : m_iWidth(width), m_iHeight(height), m_vValues(static_cast<size_t>(width) * height)
    {
    }

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    /// The column or row that any coordinate falls on as the image repeats.
    int WrapX(int x) const { return Wrap(x, m_iWidth); }
    int WrapY(int y) const { return Wrap(y, m_iHeight); }

    float* Row(int y) { return m_vValues.data() + static_cast<size_t>(y) * m_iWidth; }
    const float* Row(int y) const { return m_vValues.data() + static_cast<size_t>(y) * m_iWidth; }

    const std::vector<float>& Values() const { return m_vValues; }

private:
    static int Wrap(int coordinate, int size)
    {
        return coordinate >= 0 && coordinate < size ? coordinate
                                                    : (coordinate % size + size) % size;
    }

    int m_iWidth;
    int m_iHeight;
    std::vector<float> m_vValues;
};

/// Doubles a field by nearest sampling; an odd last column or row repeats its neighbour.
CHeightField Upsample(const CHeightField& coarse, int width, int height);

/// Moves the heights toward the surface whose normals have the given divergence.
/// The result does not depend on the number of threads.
void RelaxHeights(CHeightField& heights, const CHeightField& divergence, int sweeps);

/// Smooths the field in place, across its edges too. `sigma` is in pixels.
void GaussianBlur(CHeightField& field, float sigma);
