/*
 * Rebuilds a box around its eight moved corners, so turning it and back can enlarge it.
 */
#include "math/KivBox.h"

#include "math/KivMatrix4.h"

void KivBox::Transform(const KivMatrix4& matrix)
{
    if (!IsValid())
    {
        return;
    }
    KivBox bounds;
    for (int corner = 0; corner < c_iCornerCount; ++corner)
    {
        bounds.Extend(matrix.TransformPoint(GetCorner(corner)));
    }
    *this = bounds;
}
