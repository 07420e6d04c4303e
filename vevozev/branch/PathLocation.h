#pragma once

// Finding the place on a branch's paths that a position along the branch stands for.

#include "branch/SpineLod.h"

#include <optional>

/// A place between two neighbouring points of a path, good while the path stays as it is.
struct SPathSpot
{
    float Interpolate(float SSpinePoint::*field) const
    {
        return Lerp(m_pLower->*field, m_pUpper->*field, m_fFraction);
    }

    KivVec3 GetPosition() const
    {
        return LerpVec3(m_pLower->m_vPosition, m_pUpper->m_vPosition, m_fFraction);
    }

    /// Turned about the path by `roll` turns.
    KivMatrix3 GetFrame(float roll) const;

    /// Whether `GetFrame` gives the same for both, bit for bit, as it is made from the same
    /// numbers.
    bool HasSameFrame(const SPathSpot& other) const;

    const SSpinePoint* m_pLower;
    const SSpinePoint* m_pUpper; ///< The same point at the very start of the path.
    int m_iLowerIndex;
    float m_fFraction;
};

/// How far short of a point a position may fall and still be taken as reaching it, so that a child
/// at the very tip finds the last point in spite of rounding.
inline constexpr float c_fPathSlack = 1.0e-7f;

/// Nothing for a position beyond the end of the path, give or take `slack`.
std::optional<SPathSpot> LocateOnPath(std::span<const SSpinePoint> path, float position,
                                      float slack = c_fPathSlack);

/// How much the path bends at each of its points, in degrees, against the position along it; 0 at
/// both ends. A path of fewer than three points leaves `profile` as it is.
void BuildBendProfile(std::span<const SSpinePoint> path, std::vector<KivVector2>& profile);

/// Beyond the fork, children with even numbers stand on the left and the others on the right.
constexpr ESpinePart GetForkOfChild(int number)
{
    return number % 2 == 0 ? PART_LEFT : PART_RIGHT;
}

/// The part that bears a child.
ESpinePart FindPart(const SSpineLod& lod, float forkSpot, float position, int number);
