/*
 * Compares the table search of BuildWalkThresholds and FindWalkStop with the plain walk it stands
 * in for. Walk subtracts weights from a draw until nothing is left; the search must name the same
 * index for every draw tried, including those where float rounding decides. Five tables of weights
 * cover smooth, random, negative, uneven and all-zero cases.
 */
#include "math/SubtractionWalk.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

/// The walk itself, one subtraction after another.
int Walk(std::span<const float> weights, float draw)
{
    float remaining = draw;
    for (size_t index = 0; index < weights.size(); ++index)
    {
        // A remainder of exactly zero stops here, not at the next weight. A negative weight makes
        // the remainder grow, so the walk goes on.
        if (remaining - weights[index] <= 0.0f)
        {
            return static_cast<int>(index);
        }
        remaining -= weights[index];
    }
    // One past the last index means that the draw outlasted all weights.
    return static_cast<int>(weights.size());
}

std::vector<float> Weights(int count, const std::function<float(int)>& weightAt)
{
    std::vector<float> weights(count);
    for (int index = 0; index < count; ++index)
    {
        weights[index] = weightAt(index);
    }
    return weights;
}

} // namespace

TEST(SubtractionWalk, StopsWhereTheWalkStopsForEveryDraw)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const std::vector<std::pair<const char*, std::vector<float>>> tables = {
        {"a ramp of a thousand samples",
         Weights(1000, [](int index) { return static_cast<float>(index) / 1000.0f; })},
        {"random values", Weights(1000, [&](int) { return unit(random); })},
        {"stretches without area and below zero",
         Weights(600, [&](int index) { return index % 100 < 30 ? 0.0f : unit(random) - 0.3f; })},
        {"tiny values beside large ones",
         Weights(500, [&](int index) { return index % 7 == 0 ? 300.0f : 1e-7f * unit(random); })},
        {"nothing but zeros", std::vector<float>(50, 0.0f)},
    };

    for (const auto& [name, weights] : tables)
    {
        const std::vector<float> thresholds = BuildWalkThresholds(weights);
        float total = 0.0f;
        for (const float weight : weights)
        {
            // Weights below zero are left out, so draws up to the total cover the whole table;
            // twice the total also tries draws beyond it.
            total += std::max(weight, 0.0f);
        }

        // Draws at random, and on either side of each step of the table, where rounding decides.
        std::vector<float> draws = {0.0f, total, 2.0f * total};
        for (int draw = 0; draw < 20000; ++draw)
        {
            draws.push_back(total * unit(random));
        }
        for (const float threshold : thresholds)
        {
            draws.push_back(threshold);
            draws.push_back(std::nextafter(threshold, 0.0f));
        }

        int differences = 0;
        for (const float draw : draws)
        {
            const int expected = Walk(weights, draw);
            // The count rises only on a mismatch, and only the first one of each table is reported
            // in full.
            if (FindWalkStop(thresholds, draw) != expected && differences++ == 0)
            {
                ADD_FAILURE() << name << ": the walk of " << draw << " stops at " << expected
                              << ", the table says " << FindWalkStop(thresholds, draw);
            }
        }
        EXPECT_EQ(differences, 0) << name;
    }
}
