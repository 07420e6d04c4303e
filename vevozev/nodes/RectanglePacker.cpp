/*
 * Packs rectangles into a square that is as small as a limited search finds, and reports their
 * places as fractions of its side. The search starts with a square of the same area as all the
 * rectangles together and enlarges it step by step. At each size the pieces are placed one after
 * another into a fresh bin, first widest first and then in orders that are shuffled a little more
 * each time. The first order in which every piece finds a place wins. Randomness comes from a
 * fixed seed, so equal input gives equal results.
 */
#include "nodes/RectanglePacker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace
{

constexpr int c_iAttemptsPerBinSize = 100;
constexpr int c_iExchangesPerAttempt = 5;
// The side grows by 10 percent for each step, and the area thus by 21 percent.
constexpr float c_fBinGrowth = 1.1f;
// Measured in the square of the requested sizes' unit; smaller leftovers are dropped from the free
// list.
constexpr float c_fSmallestUsefulArea = 0.0001f;

/// Rectangles count as similar while the largest is less than this many times as long as the
/// smallest.
constexpr float c_fSimilarSizeRatio = 5.0f;

struct SArea
{
    float Size() const { return m_fWidth * m_fHeight; }

    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

struct SPiece : SArea
{
    void Turn()
    {
        std::swap(m_fWidth, m_fHeight);
        m_bTurned = !m_bTurned;
    }

    // The index in the caller's list, which survives the sorting and shuffling of the pieces.
    size_t m_uiRectangle = 0;
    bool m_bTurned = false;
};

struct SRules
{
    bool m_bAllowTurning = false;
    bool m_bSimilarSizes = false;
};

/// A square that pieces are cut from, each cut running right through what is left.
class CBin
{
public:
    CBin(float side, const SRules& rules) : m_sRules(rules), m_vFree{{side, side}} {}

    /// Puts the piece into the smallest free area that takes it.
    bool Place(SPiece& piece)
    {
        // An area smaller than the piece cannot hold it, so the search skips those: a piece of
        // size 6 starts at 8 among 4, 5, 8 and 12. From there on the shape decides.
        auto area = std::ranges::lower_bound(m_vFree, piece.Size(), {}, &SArea::Size);
        while (area != m_vFree.end() && !TurnToFit(piece, *area))
        {
            ++area;
        }
        if (area == m_vFree.end())
        {
            return false;
        }

        piece.m_fX = area->m_fX;
        piece.m_fY = area->m_fY;
        CutOut(piece, area);
        return true;
    }

private:
    using Areas = std::vector<SArea>;

    /// Of two ways to fit, takes the one that comes closer to a side of the area.
    bool TurnToFit(SPiece& piece, const SArea& area) const
    {
        // The smaller of the two margins, negative if the piece does not fit. A 5 by 4 piece in a
        // 10 by 6 area has margins 5 and 2, so 2; turned it has 6 and 1, so 1, and it is turned.
        const float gap =
            std::min(area.m_fWidth - piece.m_fWidth, area.m_fHeight - piece.m_fHeight);
        const float turnedGap =
            std::min(area.m_fWidth - piece.m_fHeight, area.m_fHeight - piece.m_fWidth);
        const bool fits = gap >= 0.0f;
        const bool isBetterTurned = fits ? turnedGap > 0.0f && turnedGap < gap : turnedGap >= 0.0f;
        if (m_sRules.m_bAllowTurning && isBetterTurned)
        {
            piece.Turn();
            return true;
        }
        return fits;
    }

    void CutOut(const SPiece& piece, Areas::iterator area)
    {
        // The piece sits in the area's corner and leaves an L shape, whose outer corner goes to
        // one of the two remainders. For a 4 by 3 piece in a 10 by 10 area, the strip beside is 6
        // wide and the one above 7 high. Normally the upper one then gets the full width (10 by 7
        // and 6 by 3); with similar sizes the one beside gets the full height (6 by 10 and 4 by
        // 7).
        SArea beside = {area->m_fWidth - piece.m_fWidth, piece.m_fHeight,
                        area->m_fX + piece.m_fWidth, area->m_fY};
        SArea above = {piece.m_fWidth, area->m_fHeight - piece.m_fHeight, area->m_fX,
                       area->m_fY + piece.m_fHeight};
        const bool cutsAcross = m_sRules.m_bSimilarSizes ? above.m_fHeight >= beside.m_fWidth
                                                         : above.m_fHeight <= beside.m_fWidth;
        if (cutsAcross)
        {
            beside.m_fHeight = area->m_fHeight;
        }
        else
        {
            above.m_fWidth = area->m_fWidth;
        }

        // What remains of the area only shrank, so it belongs at its old place or before.
        InsertBefore(m_vFree.erase(area), cutsAcross ? beside : above);
        InsertBefore(m_vFree.end(), cutsAcross ? above : beside);
    }

    void InsertBefore(Areas::iterator limit, const SArea& area)
    {
        if (area.Size() >= c_fSmallestUsefulArea)
        {
            // `upper_bound` puts an area behind others of equal size, which keeps the order that
            // `m_vFree` promises and `Place` needs for its binary search.
            m_vFree.insert(
                std::ranges::upper_bound(m_vFree.begin(), limit, area.Size(), {}, &SArea::Size),
                area);
        }
    }

    SRules m_sRules;
    Areas m_vFree; ///< Smallest first; equal ones oldest first.
};

std::vector<SPiece> MakePieces(std::span<const SPackRect> rectangles, bool allowTurning)
{
    std::vector<SPiece> pieces;
    for (const SPackRect& rectangle : rectangles)
    {
        SPiece piece = {{rectangle.m_fRequestedWidth, rectangle.m_fRequestedHeight}, pieces.size()};
        if (allowTurning && piece.m_fHeight < piece.m_fWidth)
        {
            // All pieces start upright, so that the sort by width compares their shorter sides.
            piece.Turn();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

void SortWidestFirst(std::vector<SPiece>& pieces)
{
    std::ranges::sort(pieces, {},
                      [](const SPiece& piece) {
                          // The index breaks ties, which makes the order independent of how the
                          // sort treats equal pieces.
                          return std::tuple(-piece.m_fWidth, -piece.m_fHeight, piece.m_uiRectangle);
                      });
}

void ExchangeSome(std::vector<SPiece>& pieces, std::mt19937& random)
{
    for (int exchange = 0; exchange < c_iExchangesPerAttempt; ++exchange)
    {
        // The list must not be empty here. Taking the generator's output directly, without a
        // distribution, gives the same sequence with every standard library.
        const size_t first = random() % pieces.size();
        const size_t second = random() % pieces.size();
        std::swap(pieces[first], pieces[second]);
    }
}

/// The pieces at their places in a bin of this side; empty when no order that was tried fits.
std::vector<SPiece> TryBin(float side, std::vector<SPiece> order, const SRules& rules,
                           std::mt19937& random)
{
    for (int attempt = 0; attempt < c_iAttemptsPerBinSize; ++attempt)
    {
        if (attempt > 0)
        {
            // Exchanges add up: each attempt alters the order of the one before, not the sorted
            // one.
            ExchangeSome(order, random);
        }
        CBin bin(side, rules);
        // Placing moves and may turn the pieces, so each attempt works on a copy.
        std::vector<SPiece> placed = order;
        if (std::ranges::all_of(placed, [&bin](SPiece& piece) { return bin.Place(piece); }))
        {
            return placed;
        }
    }
    return {};
}

} // namespace

bool PackRectangles(std::span<SPackRect> rectangles, bool allowTurning)
{
    std::vector<SPiece> pieces = MakePieces(rectangles, allowTurning);
    float total = 0.0f;
    float smallest = FLT_MAX;
    float largest = 0.0f;
    for (const SPiece& piece : pieces)
    {
        // Written so that NaN fails as well. Nothing has been stored in the caller's rectangles at
        // this point.
        if (!(piece.m_fWidth > 0.0f && piece.m_fHeight > 0.0f))
        {
            return false;
        }
        total += piece.Size();
        smallest = std::min(smallest, piece.Size());
        largest = std::max(largest, piece.Size());
    }
    // The root turns a ratio of areas into one of lengths: areas of 100 and 4 give 5, which just
    // no longer counts as similar.
    const SRules rules = {allowTurning, std::sqrt(largest / smallest) < c_fSimilarSizeRatio};
    SortWidestFirst(pieces);

    std::mt19937 random(0);
    // No smaller square could hold the total area. An empty list gives side 0 and skips the loop,
    // so the result is false; an overflowing side ends it likewise.
    for (float side = std::sqrt(total); side > 0.0f && std::isfinite(side); side *= c_fBinGrowth)
    {
        const std::vector<SPiece> placed = TryBin(side, pieces, rules, random);
        for (const SPiece& piece : placed)
        {
            SPackRect& rectangle = rectangles[piece.m_uiRectangle];
            rectangle.m_fX = piece.m_fX / side;
            rectangle.m_fY = piece.m_fY / side;
            // Width and height are those after turning. In a square of side 10, a width of 2.5
            // becomes 0.25.
            rectangle.m_fWidth = piece.m_fWidth / side;
            rectangle.m_fHeight = piece.m_fHeight / side;
            rectangle.m_bRotated = piece.m_bTurned;
        }
        if (!placed.empty())
        {
            return true;
        }
    }
    return false;
}
