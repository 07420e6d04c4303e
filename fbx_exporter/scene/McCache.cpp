/*
 * Writes a point cache as big-endian groups of tagged chunks, plus an XML description of them.
 * Frames go either into one data file, which stays open until Close, or into a file each, which is
 * committed at once. Both times and file names come from m_iFrameCount, so frames must arrive in
 * order. Note and Commit keep the first failure in m_strError, and after it nothing more is
 * committed. Close commits the description last, so it appears only once the data it describes is
 * in place.
 */
#include "fbx_exporter/scene/PointCache.h"

#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"
#include "core/KivPaths.h"
#include "math/Saturate.h"

#include <pugixml.hpp>

#include <cmath>
#include <optional>
#include <sstream>

using namespace std::string_view_literals;

namespace
{
constexpr double c_fTicksPerSecond = 6000.0;
constexpr size_t c_uiChunkAlignment = 4;

/// One group of tagged chunks, of which the data files are a sequence.
class CChunkGroup
{
public:
    explicit CChunkGroup(std::string_view type)
    {
        m_cOut.WriteBytes("FOR4");
        // Filled in by Finish. The length counts what follows this field, the type included, but
        // not the tag and the field itself.
        m_sLength = m_cOut.Reserve<uint32_t>();
        m_cOut.WriteBytes(type);
    }

    template <typename TRange>
    void Add(std::string_view tag, const TRange& values)
    {
        m_cOut.WriteBytes(tag);
        const auto length = m_cOut.Reserve<uint32_t>();
        m_cOut.WriteArray(values);
        // Patched before the padding is added, so the length covers the values alone. Five bytes
        // of text give a length of 5 and are followed by three zeros.
        m_cOut.Patch(length, static_cast<uint32_t>(m_cOut.Size() - length.End()));
        // The negated size wraps to the distance to the next multiple of 4: 13 bytes need 3 more,
        // and 16 need none. The group starts with 12 bytes, so each chunk begins aligned.
        m_cOut.WriteZeros(-m_cOut.Size() % c_uiChunkAlignment);
    }

    void AddInt(std::string_view tag, int32_t value) { Add(tag, std::array{value}); }

    std::string Finish()
    {
        m_cOut.Patch(m_sLength, static_cast<uint32_t>(m_cOut.Size() - m_sLength.End()));
        return m_cOut.Take();
    }

private:
    KivByteWriter m_cOut{std::endian::big};
    KivByteWriter::SSlot<uint32_t> m_sLength;
};

// The result is 48 bytes long whatever the times are: 12 for the start of the group and 12 for
// each of three chunks. Close relies on this when it replaces the header in place.
std::string MakeHeader(int32_t startTime, int32_t endTime)
{
    CChunkGroup header("CACH");
    // The suffix keeps the explicit zero, which makes the version four bytes long; a plain C
    // string would end before it.
    header.Add("VRSN", "0.1\0"sv);
    header.AddInt("STIM", startTime);
    header.AddInt("ETIM", endTime);
    return header.Finish();
}

class CMcCache final : public CPointCacheWriter
{
public:
    CMcCache(const std::string& path, const SPointCacheShape& shape, bool filePerFrame)
        : m_cDescription(path), m_strStem(PathWithoutExtension(path)),
          m_strChannel(shape.m_strChannel),
          m_iTicksPerFrame(SaturateToInt(std::round(c_fTicksPerSecond / shape.m_fFrameRate)))
    {
        // A description that cannot be opened is recorded first, which keeps data files from being
        // committed without it.
        Note(m_cDescription);
        if (!filePerFrame)
        {
            m_cSingleFile.emplace(m_strStem + ".mc");
            // Holds the place of the real header, since the end time is known only in Close.
            m_cSingleFile->Write(MakeHeader(0, 0));
            Note(*m_cSingleFile);
        }
    }

    void WriteFrame(std::span<const KivVec3> points) override
    {
        const int32_t time = m_iFrameCount * m_iTicksPerFrame;
        if (m_cSingleFile)
        {
            m_cSingleFile->Write(MakeSample(points, time));
            Note(*m_cSingleFile);
        }
        else
        {
            KivAtomicFile file(m_strStem + "Frame" + std::to_string(m_iFrameCount) + ".mc");
            file.Write(MakeHeader(time, time));
            file.Write(MakeSample(points, std::nullopt));
            Commit(file);
        }
        ++m_iFrameCount;
    }

    void Close() override
    {
        // The time of the last frame, not the one after it: three frames of 200 ticks end at 400.
        // With no frames it is 0 rather than negative.
        const int32_t endTime = std::max(m_iFrameCount - 1, 0) * m_iTicksPerFrame;
        if (m_cSingleFile)
        {
            m_cSingleFile->Rewrite(0, MakeHeader(0, endTime));
            Commit(*m_cSingleFile);
        }
        m_cDescription.Write(MakeDescription(endTime));
        Commit(m_cDescription);
    }

    std::string GetError() const override { return m_strError; }

private:
    /// A file that holds a single frame has the time in its header only.
    std::string MakeSample(std::span<const KivVec3> points, std::optional<int32_t> time) const
    {
        CChunkGroup sample("MYCH");
        if (time)
        {
            sample.AddInt("TIME", *time);
        }
        // The terminating zero belongs to the name and is counted in the chunk's length.
        sample.Add("CHNM", m_strChannel + '\0');
        // Counts points, whereas the chunk after it holds three floats for each of them.
        sample.AddInt("SIZE", static_cast<int32_t>(points.size()));
        sample.Add("FVCA", ToCoordinates(points));
        return sample.Finish();
    }

    std::string MakeDescription(int32_t endTime) const
    {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("Autodesk_Cache_File");
        pugi::xml_node type = root.append_child("cacheType");
        // The optional stays engaged after its file is committed, so it still tells the two
        // layouts apart here.
        type.append_attribute("Type") = m_cSingleFile ? "OneFile" : "OneFilePerFrame";
        type.append_attribute("Format") = "mcc";
        root.append_child("time").append_attribute("Range") =
            ("0-" + std::to_string(endTime)).c_str();
        root.append_child("cacheTimePerFrame").append_attribute("TimePerFrame") = m_iTicksPerFrame;
        root.append_child("cacheVersion").append_attribute("Version") = "2.0";

        pugi::xml_node channel = root.append_child("Channels").append_child("channel0");
        channel.append_attribute("ChannelName") = m_strChannel.c_str();
        channel.append_attribute("ChannelType") = "FloatVectorArray";
        channel.append_attribute("ChannelInterpretation") = "Points";
        channel.append_attribute("SamplingType") = "Regular";
        channel.append_attribute("SamplingRate") = m_iTicksPerFrame;
        channel.append_attribute("StartTime") = 0;
        channel.append_attribute("EndTime") = endTime;

        std::ostringstream text;
        document.save(text, "  ");
        return text.str();
    }

    void Commit(KivAtomicFile& file)
    {
        // An earlier failure skips the commit altogether, and the file is then left uncommitted.
        if (m_strError.empty() && !file.Commit())
        {
            Note(file);
        }
    }

    void Note(const KivAtomicFile& file)
    {
        if (m_strError.empty() && !file.IsGood())
        {
            m_strError = file.GetError();
        }
    }

    KivAtomicFile m_cDescription;
    std::optional<KivAtomicFile> m_cSingleFile; ///< None when each frame has its own.
    std::string m_strStem;
    std::string m_strChannel;
    std::string m_strError;
    int32_t m_iTicksPerFrame;
    int32_t m_iFrameCount = 0;
};
} // namespace

std::unique_ptr<CPointCacheWriter> OpenMcCache(const std::string& path,
                                               const SPointCacheShape& shape, bool filePerFrame)
{
    return std::make_unique<CMcCache>(path, shape, filePerFrame);
}
