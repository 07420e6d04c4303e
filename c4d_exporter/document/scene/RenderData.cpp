/*
 * Writes and clones render settings with the video posts and multipasses they own, and converts
 * parameters of older files. Writing puts a node's common part first, then a nested chunk for each
 * of the two lists that is not empty, then the settings container. Cloning makes a new node and
 * fills it through CopyTo, which covers one node and its lists; child render settings are added by
 * GetClone. Chunk IDs and the order of values must match the Read methods in SceneReading.cpp.
 */
#include "c4d_exporter/document/scene/RenderData.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/TreeWriting.h"
#include "c4d_exporter/document/scene/SceneDefaults.h"
#include "math/Saturate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace c4d
{
namespace
{
constexpr int32_t c_iVideoPostsChunk = 110130;
constexpr int32_t c_iMultipassesChunk = 300001049;
constexpr int32_t c_iSettingsChunk = 300001047;
constexpr int32_t c_iPluginChunk = 110064;
constexpr int32_t c_iVideoPostSettingsChunk = 300001060;

void WriteContainerChunk(HyperFile& file, int32_t id, const GeContainer& container)
{
    file.WriteChunkStart(id, 0);
    file.WriteContainer(container);
    file.WriteChunkEnd();
}
} // namespace

void BaseVideoPost::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    file.WriteChunkStart(c_iPluginChunk, 0);
    // The post is stored under the shared disk type, so its own type travels in this chunk.
    // BaseVideoPost::Read takes that type and drops the Int32 and the name.
    file.WriteValues(GetType(), int32_t{0}, GetName());
    file.WriteChunkEnd();
    WriteContainerChunk(file, c_iVideoPostSettingsChunk, m_cSettings);
}

std::unique_ptr<BaseList2D> BaseVideoPost::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<BaseVideoPost>(GetType());
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool BaseVideoPost::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseVideoPost*>(&destination);
    if (!copy)
    {
        return false;
    }
    // The destination may have been made with the default type, so it takes over this post's type.
    copy->SetType(GetType());
    m_cSettings.CopyTo(copy->m_cSettings, translation);
    return BaseList2D::CopyTo(destination, flags, translation);
}

MultipassObject::MultipassObject() : BaseList4D(c_iType, std::make_unique<RootMultipass>())
{
    GetDataInstance().SetInt32(c_iParam1002, 1);
}

void MultipassObject::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    // The chunk ID is the object's own type number, and MultipassObject::Read looks for the
    // settings under it.
    WriteContainerChunk(file, c_iType, m_cSettings);
}

std::unique_ptr<BaseList2D> MultipassObject::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<MultipassObject>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool MultipassObject::CopyTo(PrivateChunk& destination, uint32_t flags,
                             TransArray* translation) const
{
    auto* const copy = dynamic_cast<MultipassObject*>(&destination);
    if (!copy)
    {
        return false;
    }
    m_cSettings.CopyTo(copy->m_cSettings, translation);
    return BaseList2D::CopyTo(destination, flags, translation);
}

RenderData::RenderData() : BaseList4D(c_iType, std::make_unique<RootRenderData>())
{
    GetDataInstance() = GetRenderDataDefaults();
}

void RenderData::UpgradeOldSettings(GeContainer& settings, bool older)
{
    // The count in 5128 is converted only for older files with both switches on; the choice of
    // 5131 below is made for either kind of file.
    if (older && settings.GetInt32(5100) != 0 && settings.GetInt32(5126) != 0)
    {
        settings.SetFloat(5129, 0.0);
        // A file may hold any count here, so the arithmetic saturates rather than overflows; a
        // negative count has no root and makes the least.
        const double samples = settings.GetInt32(5128);
        // Adding 0.5 before cutting off rounds to the nearest whole number: for a count of 100,
        // sqrt(100 / pi) is 5.64 and gives 6.
        int64_t side =
            SaturateToInt<int64_t>(std::trunc(std::sqrt(samples / std::numbers::pi) + 0.5));
        // 6 * pi is 18.85 and rounds to 19, so 6 becomes 6 * 19 = 114.
        side *=
            SaturateToInt<int64_t>(std::trunc(static_cast<double>(side) * std::numbers::pi + 0.5));
        // Half as much again, in whole numbers: 114 becomes 171.
        side += side / 2;
        // The largest Int32 count leads to about 3.2 billion, too much for an Int32, so the limit
        // has to come before the cast. A count of 0 gives 0 and is raised to 1.
        settings.SetInt32(5128, static_cast<int32_t>(std::clamp<int64_t>(side, 1, 10000)));
    }
    // 5126 wins when 5124 is set too; with neither set, 5131 keeps its value.
    if (settings.GetInt32(5126) != 0)
    {
        settings.SetInt32(5131, 1);
    }
    else if (settings.GetInt32(5124) != 0)
    {
        settings.SetInt32(5131, 2);
    }
}

void RenderData::Write(HyperFile& file)
{
    const auto after = [&](RenderData& data)
    {
        if (!data.m_cVideoPosts.IsEmpty())
        {
            file.WriteChunkStart(c_iVideoPostsChunk, 0);
            data.m_cVideoPosts.Write(file);
            file.WriteChunkEnd();
        }
        if (!data.m_cMultipasses.IsEmpty())
        {
            file.WriteChunkStart(c_iMultipassesChunk, 0);
            data.m_cMultipasses.Write(file);
            file.WriteChunkEnd();
        }
        WriteContainerChunk(file, c_iSettingsChunk, data.m_cSettings);
    };
    // The qualified call writes just the common part; a virtual call would come back to
    // RenderData::Write.
    WriteTree(
        *this, file, [&](RenderData& data) { data.BaseList2D::Write(file); }, after);
}

std::unique_ptr<BaseList2D> RenderData::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<RenderData>();
    if (!CopyToTranslated(*clone, flags, translation))
    {
        return nullptr;
    }
    if ((flags & CopyNoChildren) != 0)
    {
        return clone;
    }

    // CopyNoChildren limits each copy to a single node, so that CopyTree alone handles the descent
    // and no child is copied twice.
    const auto copyOne = [&](const RenderData& data)
    {
        auto copy = std::make_unique<RenderData>();
        return data.CopyToTranslated(*copy, flags | CopyNoChildren, translation) ? std::move(copy)
                                                                                 : nullptr;
    };
    const auto attach = [](std::unique_ptr<RenderData> copy, RenderData& parent)
    { parent.GetChildren().AppendChunk(std::move(copy)); };
    return CopyTree(*this, *clone, copyOne, attach) ? std::move(clone) : nullptr;
}

bool RenderData::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<RenderData*>(&destination);
    // A list that fails to copy ends the work early and can leave the destination partly filled;
    // GetClone then discards it.
    if (!copy || !m_cVideoPosts.CopyToTranslated(copy->m_cVideoPosts, flags, translation) ||
        !m_cMultipasses.CopyToTranslated(copy->m_cMultipasses, flags, translation))
    {
        return false;
    }
    m_cSettings.CopyTo(copy->m_cSettings, translation);
    return BaseList2D::CopyTo(destination, flags, translation);
}
} // namespace c4d
