/*
 * Handles an animation track: the path of the parameter it animates, a category derived from that
 * path, a main curve that always exists and extra curves that exist only when needed. `Alloc`
 * picks the track type and lets `Init` work out the category. In files, curves and settings are
 * chunks with a level, which tells the reader which parts to expect, while the writer uses one
 * fixed level for each. Copies replace the destination's curves unless the flags exclude lists.
 */
#include "c4d_exporter/document/animation/CTrack.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

namespace c4d
{
namespace
{
// The levels written. Raising one means that `ReadCurves` or `ReadSettings` must also know what
// the new level adds, as they go by the level alone.
constexpr int32_t c_iCurvesLevel = 3;
constexpr int32_t c_iSettingsLevel = 2;

// What a curves chunk holds from its level on
constexpr int32_t c_iLevelWithFourthCurve = 1;
// Unlike the other levels, this one is compared for equality: its extra curves are not part of
// later levels.
constexpr int32_t c_iLevelWithDroppedCurves = 2;
constexpr int32_t c_iDroppedCurves = 8;
constexpr int32_t c_iLevelWithOptionalCurves = 3;

// What a settings chunk holds from its level on
constexpr int32_t c_iLevelWithCategory = 1;
constexpr int32_t c_iLevelWithWords = 2;

/// The curves that follow the first four, each behind a Bool, in the order of files.
constexpr int32_t c_aOptionalCurves[] = {5, 6, 7, 8, 10, 9};

/// Paths to parameters up to this ID are told apart by the type of their last level.
constexpr int32_t c_iLastBuiltinId = 10;

// These numbers are stored in the settings chunk, so changing one changes the meaning of existing
// files.
enum Category : int32_t
{
    FloatTrack = 1,
    OtherTrack = 2,
    PointLevelTrack = 3,
};
} // namespace

// `node` is only tested for null; the track is not attached to it here. Null is also the answer
// when memory runs out or the path cannot be taken over.
std::unique_ptr<CTrack> CTrack::Alloc(const BaseList2D* node, const ParamPath& path,
                                      WideString name)
{
    if (!node)
    {
        return nullptr;
    }
    const int32_t firstId = path.GetLevel(0).m_iId;
    const bool pointLevel = firstId == c_iPointAnimation || firstId == c_iPointAnimationB;
    auto track = MakeNode<CTrack>(pointLevel ? c_iPointLevelType : c_iType);
    if (!track)
    {
        return nullptr;
    }
    if (pointLevel)
    {
        // Two IDs lead to the same track type. This keeps which one it was, for `IsInstanceOf` and
        // the type chunk.
        track->m_iCustomType = firstId;
    }
    if (!AnswerWithoutMemory(false, [&] { return track->Init(path); }))
    {
        return nullptr;
    }
    // Comes after `Init`, whose "Time Track" is thereby replaced by the caller's name.
    track->SetName(std::move(name));
    return track;
}

// The order of the tests matters: the track type decides first, then the time track's path, and
// only then the ID and type of the path.
bool CTrack::Init(const ParamPath& path)
{
    m_iCategory = 0;
    m_cPath = path;
    // A copy with a different depth has not taken over all levels, and the track would animate
    // another parameter.
    if (m_cPath.GetDepth() != path.GetDepth())
    {
        return false;
    }
    if (GetType() == c_iPointLevelType)
    {
        m_iCategory = PointLevelTrack;
    }
    else if (path.IsEqual(ParamPath(c_iTimeTrackId)))
    {
        // Stores the path anew with an explicit Float type.
        m_cPath = {{c_iTimeTrackId, DataType::Float}};
        m_iCategory = FloatTrack;
        SetName(u"Time Track");
    }
    else if (path.GetLevel(0).m_iId <= c_iLastBuiltinId)
    {
        // Level -1 is the last one. A path that starts with ID 10 and ends in a type other than
        // Float becomes `OtherTrack`; one that starts with ID 11 becomes `FloatTrack` below,
        // whatever its type.
        m_iCategory = path.GetLevel(-1).m_iType == DataType::Float ? FloatTrack : OtherTrack;
    }
    else
    {
        m_iCategory = FloatTrack;
    }
    return true;
}

// Every kind outside the extra range answers the main curve, so null is possible only for an extra
// curve that does not exist while `create` is false. The track keeps ownership.
CCurve* CTrack::GetCurve(int32_t kind, bool create)
{
    if (kind < c_iFirstExtraCurve || kind > c_iLastExtraCurve)
    {
        return &m_cMainCurve;
    }
    std::unique_ptr<CCurve>& curve = m_aExtraCurves[kind - c_iFirstExtraCurve];
    if (!curve && create)
    {
        curve = std::make_unique<CCurve>();
    }
    return curve.get();
}

// A point-level track also passes for the parameter ID it was made with.
bool CTrack::IsInstanceOf(int32_t type) const
{
    return BaseList2D::IsInstanceOf(type) ||
           (GetType() == c_iPointLevelType && type == m_iCustomType);
}

// The clone gets its type from the constructor, because `CopyTo` does not copy it.
std::unique_ptr<BaseList2D> CTrack::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<CTrack>(GetType());
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

// Files

void CTrack::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    if (GetType() == c_iPointLevelType)
    {
        file.WriteChunkStart(c_iTypeChunk, 0);
        // The 0 fills the place that `Read` takes into `dropped`; without it the name would be
        // read from the wrong position.
        file.WriteValues(m_iCustomType, int32_t(0), GetName());
        file.WriteChunkEnd();
    }
    WriteCurves(file);

    file.WriteChunkStart(c_iSettingsChunk, c_iSettingsLevel);
    file.WriteValues(m_iValue910, m_iValue911, m_cLink, m_cPath, m_iCategory, m_aWords);
    file.WriteChunkEnd();
}

// Must mirror `ReadCurves` at the level written, curve by curve.
void CTrack::WriteCurves(HyperFile& file)
{
    file.WriteChunkStart(c_iCurvesChunk, c_iCurvesLevel);
    m_cMainCurve.WriteInChunk(file, c_iCurveChunk);
    // Runs through kind 4, just before the first optional one. These curves have no flag in front,
    // so the reader expects each of them.
    for (int32_t kind = c_iFirstExtraCurve; kind < c_aOptionalCurves[0]; ++kind)
    {
        // A missing curve is written as an empty one.
        CCurve empty;
        CCurve* const curve = GetCurve(kind, false);
        (curve ? *curve : empty).WriteInChunk(file, c_iCurveChunk);
    }
    for (const int32_t kind : c_aOptionalCurves)
    {
        CCurve* const curve = GetCurve(kind, false);
        // The flag tells the reader whether a curve follows.
        file.WriteBool(curve != nullptr);
        if (curve)
        {
            curve->WriteInChunk(file, c_iCurveChunk);
        }
    }
    file.WriteChunkEnd();
}

bool CTrack::Read(HyperFile& file, int32_t id, int32_t level)
{
    switch (id)
    {
    case c_iTypeChunk:
    {
        int32_t dropped = 0;
        WideString name;
        file.ReadValues(m_iCustomType, dropped, name);
        SetName(std::move(name));
        return file.SkipToChunkEnd();
    }
    case c_iCurvesChunk:
        return ReadCurves(file, level) && file.SkipToChunkEnd();
    case c_iSettingsChunk:
        return ReadSettings(file, level) && file.SkipToChunkEnd();
    default:
        return BaseList2D::Read(file, id, level);
    }
}

// The level decides the sequence. Level 0 holds the main curve and extra curves through kind 3,
// level 1 adds kind 4, level 2 adds eight more that are dropped, and level 3 has the flagged
// optional curves in place of those eight.
bool CTrack::ReadCurves(HyperFile& file, int32_t level)
{
    const int32_t lastKind = level >= c_iLevelWithFourthCurve ? 4 : 3;
    if (!ReadCurve(file, c_iMainCurve))
    {
        return false;
    }
    for (int32_t kind = c_iFirstExtraCurve; kind <= lastKind; ++kind)
    {
        if (!ReadCurve(file, kind))
        {
            return false;
        }
    }
    if (level == c_iLevelWithDroppedCurves)
    {
        for (int count = 0; count < c_iDroppedCurves; ++count)
        {
            CCurve dropped;
            // The curve has to be read even though nobody keeps it, to reach what follows it in
            // the file.
            if (!file.Require(dropped.ReadChunksAfterHeader(file, true)))
            {
                return false;
            }
        }
    }
    if (level >= c_iLevelWithOptionalCurves)
    {
        for (const int32_t kind : c_aOptionalCurves)
        {
            bool present = false;
            if (!file.ReadBool(present) || (present && !ReadCurve(file, kind)))
            {
                return false;
            }
        }
    }
    return file.IsGood();
}

// The curve is created first, so that there is something to read into.
bool CTrack::ReadCurve(HyperFile& file, int32_t kind)
{
    CCurve& curve = *GetCurve(kind, true);
    if (!file.Require(curve.ReadChunksAfterHeader(file, true)))
    {
        return false;
    }
    // An extra curve without keys is removed again. The empty curve that `WriteCurves` puts in for
    // a missing one thus reads back as missing.
    if (kind != c_iMainCurve && curve.GetKeyCount() == 0)
    {
        m_aExtraCurves[kind - c_iFirstExtraCurve].reset();
    }
    return true;
}

// Values that the level does not include keep what the track already had.
bool CTrack::ReadSettings(HyperFile& file, int32_t level)
{
    file.ReadValues(m_iValue910, m_iValue911, m_cLink);
    m_cPath.Read(file);
    if (level >= c_iLevelWithCategory)
    {
        file.ReadInt32(m_iCategory);
    }
    if (level >= c_iLevelWithWords)
    {
        file.ReadValues(m_aWords);
    }
    return file.IsGood();
}

// Copies and parameters

bool CTrack::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const track = dynamic_cast<CTrack*>(&destination);
    if (!track || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    track->m_cPath = m_cPath;
    track->m_iCategory = m_iCategory;
    track->m_iValue910 = m_iValue910;
    track->m_iValue911 = m_iValue911;
    track->m_aWords = m_aWords;
    track->m_iCustomType = m_iCustomType;
    m_cLink.CopyTo(track->m_cLink, translation);
    // The settings are copied by now; the destination keeps its own curves.
    if ((flags & CopyNoList) != 0)
    {
        return true;
    }

    // Old curves go first, so an extra curve that only the destination had does not outlive the
    // copy.
    track->m_cMainCurve.ClearKeys();
    for (std::unique_ptr<CCurve>& curve : track->m_aExtraCurves)
    {
        curve.reset();
    }
    if (!m_cMainCurve.CopyTo(track->m_cMainCurve, flags, translation))
    {
        return false;
    }
    for (size_t index = 0; index < m_aExtraCurves.size(); ++index)
    {
        if (m_aExtraCurves[index])
        {
            // The copy is filled before the track takes it. If that fails, this slot stays empty,
            // while the settings and earlier curves have already been replaced.
            auto copy = std::make_unique<CCurve>();
            if (!m_aExtraCurves[index]->CopyTo(*copy, flags, translation))
            {
                return false;
            }
            track->m_aExtraCurves[index] = std::move(copy);
        }
    }
    return true;
}

bool CTrack::GetParameter(const ParamPath& path, GeVariant& value) const
{
    switch (path.GetLevel(0).m_iId)
    {
    case c_iEnabled:
        // The flag says that the track is off, so the parameter is its inverse: 1 when the flag is
        // not set.
        value = static_cast<int32_t>(!HasFlags(c_iFlagOff));
        return true;
    case c_iParam905:
        value = static_cast<int32_t>(HasFlags(c_iFlag905));
        return true;
    case c_iLink:
        // A link that leads nowhere is answered as an empty value.
        value = m_cLink.GetLink() ? GeVariant(m_cLink) : GeVariant();
        return true;
    case c_iValue910:
        value = m_iValue910;
        return true;
    case c_iValue911:
        value = m_iValue911;
        return true;
    default:
        return BaseList2D::GetParameter(path, value);
    }
}

// `c_iParam905` has no case here, though `GetParameter` answers it; setting it is left to the base
// class.
bool CTrack::SetParameter(const ParamPath& path, const GeVariant& value)
{
    switch (path.GetLevel(0).m_iId)
    {
    case c_iEnabled:
        if (value.GetInt32() != 0)
        {
            ClearFlags(c_iFlagOff);
        }
        else
        {
            SetFlags(c_iFlagOff);
        }
        return true;
    case c_iLink:
        if (const GeAliasLink* const link = value.GetAliasLink())
        {
            m_cLink = *link;
        }
        else
        {
            // A value of another type than a link clears the link, and the call still succeeds.
            m_cLink.SetLink(nullptr);
        }
        return true;
    case c_iValue910:
        m_iValue910 = value.GetInt32();
        return true;
    case c_iValue911:
        m_iValue911 = value.GetInt32();
        return true;
    default:
        return BaseList2D::SetParameter(path, value);
    }
}
} // namespace c4d
