#include "assets/DirectionSet.h"
#include "assets/SmoothNormals.h"
#include "math/Directions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace
{

constexpr double c_dRadiansPerDegree = std::numbers::pi / 180.0;

/// Unit vectors in doubles, to lean them without rounding.
struct SDirection
{
    double x;
    double y;
    double z;
};

SDirection Cross(const SDirection& a, const SDirection& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

SDirection Unit(const SDirection& a)
{
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / length, a.y / length, a.z / length};
}

/// `degrees` away from `from`, on the side that `turn` (radians about it) picks.
SDirection Leaning(const SDirection& from, double degrees, double turn)
{
    const SDirection side =
        Unit(Cross(from, std::abs(from.z) < 0.9 ? SDirection{0, 0, 1} : SDirection{1, 0, 0}));
    const SDirection up = Cross(from, side);
    const double across = std::sin(degrees * c_dRadiansPerDegree);
    const double along = std::cos(degrees * c_dRadiansPerDegree);
    const double sideways = across * std::cos(turn);
    const double upwards = across * std::sin(turn);
    return {along * from.x + sideways * side.x + upwards * up.x,
            along * from.y + sideways * side.y + upwards * up.y,
            along * from.z + sideways * side.z + upwards * up.z};
}

/// As a face's normal would be.
KivVec3 ToNormal(const SDirection& direction)
{
    return UnitByReciprocal(KivVec3(static_cast<float>(direction.x),
                                    static_cast<float>(direction.y),
                                    static_cast<float>(direction.z)));
}

} // namespace

TEST(DirectionSet, AnswersAsComparingWithEveryDirection)
{
    // Normals spread over a cap wider than half the crease, as a wide fan's are, and asked about
    // with some that lie at the crease from one of them to within rounding, where the bounds of
    // the boxes cannot decide; with normals of no length and with vectors of other lengths.
    constexpr SDirection c_up = {0, 0, 1};
    const float creases[] = {80.0f, 30.0f, 1.0f, 179.0f, 0.0f, -1.0f, 180.0f};
    const double offsets[] = {0.0, 1e-6, -1e-6, 1e-3, -1e-3, 0.01, -0.01, 1.0, -1.0};
    const KivVec3 odd[] = {{}, {1e-30f, 0, 0}, {3e-23f, 2e-23f, 0}, {2, 0, 0}, {0, 0.5f, 0.5f}};
    std::mt19937 random(35);
    std::uniform_real_distribution<double> share(0, 1);
    for (const float crease : creases)
    {
        CDirectionSet set;
        std::vector<KivVec3> added;
        std::vector<SDirection> exact;
        const auto expected = [&](const KivVec3& query)
        {
            return std::ranges::any_of(added, [&](const KivVec3& normal)
                                       { return AngleBetween(query, normal) > crease; });
        };
        for (int i = 0; i < 2000; ++i)
        {
            const SDirection direction = Leaning(c_up, 50.0 * std::sqrt(share(random)),
                                                 2 * std::numbers::pi * share(random));
            const KivVec3 normal = i % 400 == 7 ? odd[i / 400] : ToNormal(direction);
            set.Add(normal);
            added.push_back(normal);
            exact.push_back(direction);

            const SDirection& near = exact[static_cast<size_t>(share(random) * exact.size())];
            const double offset = offsets[i % std::size(offsets)];
            const KivVec3 queries[] = {
                ToNormal(Leaning(near, crease + offset, 2 * std::numbers::pi * share(random))),
                ToNormal(Leaning(c_up, 60.0 * share(random), 2 * std::numbers::pi * share(random))),
                odd[i % std::size(odd)]};
            for (const KivVec3& query : queries)
            {
                ASSERT_EQ(set.AnyFartherThan(query, crease), expected(query))
                    << crease << " after " << i << ", (" << query.x << ", " << query.y << ", "
                    << query.z << ")";
            }
        }
    }
}
