/*
 * Keeps the levels of a parameter's address, compares such addresses and stores them as a chunk.
 * GetDepth stops at the first ID of 0, and both Write and IsEqual take the length from it, so
 * levels behind that point are neither stored nor compared.
 */
#include "c4d_exporter/document/data/ParamPath.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

namespace c4d
{
ParamPath::ParamPath(std::initializer_list<ParamLevel> levels)
{
    DoWithoutMemory([&] { m_vLevels = levels; });
}

ParamPath::ParamPath(const ParamPath& other)
{
    DoWithoutMemory([&] { m_vLevels = other.m_vLevels; });
}

ParamPath& ParamPath::operator=(const ParamPath& other)
{
    if (this != &other)
    {
        // When memory runs out the copy is empty, and so is this path afterwards; the old levels
        // are not kept.
        ParamPath copy(other);
        m_vLevels = std::move(copy.m_vLevels);
    }
    return *this;
}

bool ParamPath::AddLevel(const ParamLevel& level)
{
    return AnswerWithoutMemory(false,
                               [&]
                               {
                                   m_vLevels.push_back(level);
                                   return true;
                               });
}

namespace
{
constexpr int32_t c_iPathChunk = 1;
constexpr int32_t c_iLevelWithSteps = 1;
constexpr int32_t c_iLevelWithCreators = 2;

bool Matches(const ParamLevel& a, const ParamLevel& b)
{
    // 0 agrees with everything, so type 5 matches 0, and 0 matches 23, but 5 does not match 23.
    // Equality therefore does not carry over from one path to the next.
    const auto agree = [](int32_t x, int32_t y) { return x == y || x == 0 || y == 0; };
    return a.m_iId == b.m_iId && agree(a.m_iType, b.m_iType) && agree(a.m_iCreator, b.m_iCreator);
}
} // namespace

ParamLevel ParamPath::GetLevel(int index) const
{
    if (index == -1)
    {
        // Searches from the back, unlike GetDepth: for the IDs 5, 0, 7 this finds 7, while the
        // depth is 1. An empty path leaves -1, which gives the zero level.
        index = static_cast<int>(m_vLevels.size()) - 1;
        while (index > 0 && m_vLevels[index].m_iId == 0)
        {
            --index;
        }
    }
    return index >= 0 && index < std::ssize(m_vLevels) ? m_vLevels[index] : ParamLevel();
}

int ParamPath::GetDepth() const
{
    return std::ranges::find(m_vLevels, 0, &ParamLevel::m_iId) - m_vLevels.begin();
}

bool ParamPath::IsEqual(const ParamPath& other) const
{
    // Starts one past the last level, so that a longer path differs: 5, 7 against 5 compares 7
    // with 0.
    for (int index = other.GetDepth(); index >= 0; --index)
    {
        if (!Matches(GetLevel(index), other.GetLevel(index)))
        {
            return false;
        }
    }
    return true;
}

bool ParamPath::Write(HyperFile& file) const
{
    file.WriteChunkStart(c_iPathChunk, c_iLevelWithCreators);
    file.WriteInt32(GetDepth());
    for (const ParamLevel& step : std::span(m_vLevels).first(GetDepth()))
    {
        file.WriteValues(step.m_iId, step.m_iType, step.m_iCreator);
    }
    return file.WriteChunkEnd();
}

bool ParamPath::Read(HyperFile& file)
{
    int32_t id = 0;
    int32_t level = 0;
    size_t depth = 0;
    if (file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level) &&
        file.Require(id == c_iPathChunk) && level >= c_iLevelWithSteps)
    {
        file.ReadCount(depth, 2 * sizeof(int32_t));
    }

    // A wrong chunk or too low a level leaves the depth at 0, so the path becomes empty and the
    // chunk is still skipped.
    m_vLevels.assign(depth, {});
    for (ParamLevel& step : m_vLevels)
    {
        file.ReadValues(step.m_iId, step.m_iType);
        // At level 1 the creator stays 0 and so matches any.
        if (level >= c_iLevelWithCreators)
        {
            file.ReadInt32(step.m_iCreator);
        }
    }
    return file.SkipToChunkEnd();
}
} // namespace c4d
