#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

/// A small square matrix split into a lower and an upper triangle, for solving linear systems.
template <size_t Size>
struct SLuFactors
{
    /// The upper triangle with its diagonal, and below it the lower one, whose diagonal is all 1.
    std::array<std::array<float, Size>, Size> m_aRows;

    /// The row that took the place of each row, in the order of the exchanges.
    std::array<size_t, Size> m_aPivotRows;
};

/// Factors a row-major matrix; nothing when one of its rows is zero.
template <size_t Size>
std::optional<SLuFactors<Size>> LuDecompose(const std::array<float, Size * Size>& values)
{
    // Stands in for a vanished pivot, so that a flattened transform still has an inverse.
    constexpr float c_fTinyPivot = 1e-20f;

    SLuFactors<Size> factors{};
    auto& rows = factors.m_aRows;

    // Pivots are compared relative to the largest element of their row.
    std::array<float, Size> weights{};
    for (size_t row = 0; row < Size; ++row)
    {
        std::copy_n(values.begin() + row * Size, Size, rows[row].begin());
        const auto [lowest, highest] = std::ranges::minmax(rows[row]);
        if (lowest == 0.0f && highest == 0.0f)
        {
            return std::nullopt;
        }
        weights[row] = 1.0f / std::max(-lowest, highest);
    }

    for (size_t column = 0; column < Size; ++column)
    {
        const auto merit = [&](size_t row) { return weights[row] * std::abs(rows[row][column]); };
        size_t pivotRow = column;
        for (size_t row = column + 1; row < Size; ++row)
        {
            pivotRow = merit(row) >= merit(pivotRow) ? row : pivotRow;
        }
        std::swap(rows[column], rows[pivotRow]);
        std::swap(weights[column], weights[pivotRow]);
        factors.m_aPivotRows[column] = pivotRow;

        float& pivot = rows[column][column];
        pivot = pivot == 0.0f ? c_fTinyPivot : pivot;
        for (size_t row = column + 1; row < Size; ++row)
        {
            rows[row][column] /= pivot;
            for (size_t rest = column + 1; rest < Size; ++rest)
            {
                rows[row][rest] -= rows[row][column] * rows[column][rest];
            }
        }
    }
    return factors;
}

/// The column x for which the factored matrix times x is `values`.
template <size_t Size>
std::array<float, Size> LuBackSubstitute(const SLuFactors<Size>& factors,
                                         std::array<float, Size> values)
{
    for (size_t row = 0; row < Size; ++row)
    {
        std::swap(values[row], values[factors.m_aPivotRows[row]]);
        for (size_t column = 0; column < row; ++column)
        {
            values[row] -= factors.m_aRows[row][column] * values[column];
        }
    }
    for (size_t row = Size; row-- > 0;)
    {
        for (size_t column = row + 1; column < Size; ++column)
        {
            values[row] -= factors.m_aRows[row][column] * values[column];
        }
        values[row] /= factors.m_aRows[row][row];
    }
    return values;
}

/// Inverts a row-major matrix in place; false, and unchanged, when one of its rows is zero.
template <size_t Size>
bool InvertSquareMatrix(std::array<float, Size * Size>& values)
{
    const auto factors = LuDecompose<Size>(values);
    if (!factors)
    {
        return false;
    }
    for (size_t column = 0; column < Size; ++column)
    {
        std::array<float, Size> unit{};
        unit[column] = 1.0f;
        const auto solution = LuBackSubstitute(*factors, unit);
        for (size_t row = 0; row < Size; ++row)
        {
            values[row * Size + column] = solution[row];
        }
    }
    return true;
}
