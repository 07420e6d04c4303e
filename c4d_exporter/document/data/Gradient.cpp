/*
 * Keeps a colour ramp in a container, with each knot a sub-container of one nested list, and
 * optionally a second gradient that holds the alpha ramp in the same form. SetMode decides whether
 * that second gradient exists. The stored form carries only a flag for it, so Read has to go
 * through SetMode before it can fill the alpha container. Knot indices are handed out on insertion
 * and completed on reading, both by way of NextKnotIndex.
 */
#include "c4d_exporter/document/data/Gradient.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iKnotListId = 1001;
constexpr int32_t c_iKnotEntryId = 0;

constexpr int32_t c_iColorId = 1000;
constexpr int32_t c_iBrightnessId = 1001;
constexpr int32_t c_iPositionId = 1002;
constexpr int32_t c_iBiasId = 1003;
constexpr int32_t c_iIndexId = 1004; ///< Unique in the gradient; 0 while there is none.

constexpr int32_t c_iLastVersionWithAlphaInColor = 11004;

std::vector<GeContainer*> ListKnots(GeContainer& data)
{
    // The pointers lead into `data` itself, so a caller that writes through them changes the
    // stored knots. Entries that hold no container are passed over, and a missing list gives an
    // empty vector.
    std::vector<GeContainer*> knots;
    if (GeContainer* list = data.GetContainer(c_iKnotListId))
    {
        for (GeContainer::Entry& entry : *list)
        {
            if (GeContainer* knot = entry.m_cValue.GetContainer())
            {
                knots.push_back(knot);
            }
        }
    }
    return knots;
}

/// One more than the highest index of any knot, and at least 1.
int32_t NextKnotIndex(GeContainer& data)
{
    // Starting from 0 gives 1 for an empty list; indices 3, 0 and 7 give 8.
    int64_t highest = 0;
    for (const GeContainer* knot : ListKnots(data))
    {
        highest = std::max<int64_t>(highest, knot->GetInt32(c_iIndexId));
    }
    return static_cast<int32_t>(highest + 1);
}

/// Gives each knot without an index the next free one.
void NumberKnots(GeContainer& data)
{
    for (GeContainer* knot : ListKnots(data))
    {
        if (knot->GetInt32(c_iIndexId) == 0)
        {
            // The search runs again for each knot, because the index just given may be the new
            // highest: 0, 4, 0 become 5, 4, 6.
            knot->SetInt32(c_iIndexId, NextKnotIndex(data));
        }
    }
}

void MoveAlphaIntoBrightness(GeContainer& data)
{
    for (GeContainer* knot : ListKnots(data))
    {
        // The alpha must be taken before the next line paints the knot white. A first component of
        // 0.5 with a brightness of 0.8 ends as white with a brightness of 0.4.
        const double alpha = knot->GetVector(c_iColorId).x;
        knot->SetVector(c_iColorId, {1.0, 1.0, 1.0});
        knot->SetFloat(c_iBrightnessId, knot->GetFloat(c_iBrightnessId) * alpha);
    }
}
} // namespace

void Gradient::SetData(int32_t id, const GeVariant& value)
{
    // The mode lives in members and not in the container, so this ID is diverted and never reaches
    // `m_cData`.
    if (id == c_iModeId)
    {
        SetMode(value.GetInt32());
    }
    else
    {
        m_cData.SetData(id, value);
    }
}

void Gradient::SetMode(int32_t mode)
{
    if (mode < Color || mode > ColorWithAlpha)
    {
        return;
    }

    m_bAlphaMode = mode == Alpha;
    if (mode != ColorWithAlpha)
    {
        // Leaving ColorWithAlpha discards the alpha knots for good. Setting ColorWithAlpha again
        // while a ramp exists keeps that ramp.
        m_pAlpha.reset();
    }
    else if (!m_pAlpha)
    {
        // Without memory for it the gradient stays without an alpha ramp.
        m_pAlpha = AnswerWithoutMemory<std::unique_ptr<Gradient>>(
            nullptr, [] { return std::make_unique<Gradient>(); });
        if (m_pAlpha)
        {
            // In this mode the inner gradient stores grey knots and has no alpha ramp of its own,
            // so the nesting ends after one level.
            m_pAlpha->SetMode(Alpha);
        }
    }
}

void Gradient::FlushKnots()
{
    // An empty list is stored, not removed, since InsertKnot refuses to work without one.
    m_cData.SetContainer(c_iKnotListId, {});
}

int Gradient::GetKnotCount() const
{
    const GeContainer* const knots = m_cData.GetContainer(c_iKnotListId);
    return knots ? static_cast<int>(knots->GetCount()) : 0;
}

int Gradient::InsertKnot(const GradientKnot& knot)
{
    GeContainer* const knots = m_cData.GetContainer(c_iKnotListId);
    if (!knots)
    {
        return -1;
    }

    // Only the new knot is numbered: knots stored without an index keep none until read.
    const double grey = knot.m_cColor.x;
    // All knots share one entry ID, so only their place and index tell them apart. In alpha mode
    // the first component alone counts: {0.2, 0.7, 0.9} is stored as {0.2, 0.2, 0.2}.
    knots->InsertContainer(c_iKnotEntryId,
                           {{c_iColorId, m_bAlphaMode ? Vector{grey, grey, grey} : knot.m_cColor},
                            {c_iBrightnessId, knot.m_fBrightness},
                            {c_iPositionId, knot.m_fPosition},
                            {c_iBiasId, knot.m_fBias},
                            {c_iIndexId, NextKnotIndex(m_cData)}});
    return GetKnotCount() - 1;
}

bool Gradient::CopyTo(Gradient& destination, TransArray* translation) const
{
    destination.m_cData = m_cData;
    destination.m_bAlphaMode = m_bAlphaMode;
    auto alpha = m_pAlpha ? std::make_unique<Gradient>() : nullptr;
    if (alpha)
    {
        m_pAlpha->CopyTo(*alpha, translation);
    }
    destination.m_pAlpha = std::move(alpha);
    return true;
}

bool Gradient::operator==(const Gradient& other) const
{
    // With a ramp on both sides the contents are compared. Otherwise the pointers are, which agree
    // only when both are null.
    const bool hasSameAlpha = m_pAlpha && other.m_pAlpha
                                  ? m_pAlpha->m_cData == other.m_pAlpha->m_cData
                                  : m_pAlpha == other.m_pAlpha;
    return hasSameAlpha && m_bAlphaMode == other.m_bAlphaMode && m_cData == other.m_cData;
}

// Write and Read leave the errors of single values in the file, which its reader or writer
// checks in the end; a gradient answers only for what it could not make.
bool Gradient::Write(HyperFile& file) const
{
    file.WriteValues(m_cData, m_pAlpha != nullptr);
    if (m_pAlpha)
    {
        file.WriteContainer(m_pAlpha->m_cData);
    }
    return true;
}

bool Gradient::Read(HyperFile& file, int32_t level)
{
    // Nothing is taken from the file at a lower level, and the gradient stays as it was.
    if (level < c_iLevel)
    {
        return true;
    }
    bool hasAlpha = false;
    file.ReadContainer(m_cData);
    file.ReadBool(hasAlpha);

    NumberKnots(m_cData);
    SetMode(hasAlpha ? ColorWithAlpha : Color);
    if (hasAlpha)
    {
        // SetMode leaves the pointer null when memory runs out, and then there is nowhere to put
        // the second container.
        if (!m_pAlpha)
        {
            return false;
        }
        file.ReadContainer(m_pAlpha->m_cData);
        NumberKnots(m_pAlpha->m_cData);
        if (file.GetFileVersion() <= c_iLastVersionWithAlphaInColor)
        {
            MoveAlphaIntoBrightness(m_pAlpha->m_cData);
        }
    }
    return true;
}
} // namespace c4d
