/*
 * Reads the chunks of shaders, layers, video posts, multipasses, render settings, views and view
 * panels into their nodes. Each Read gets one chunk by ID and level and tries its own IDs only
 * after the base class has declined it. True means that the chunk was taken, while false stands
 * both for an ID not handled here and for a read that failed. The level tells which fields a chunk
 * holds; for render settings, the file version also decides whether old flags and parameters are
 * converted once they are read.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/RenderData.h"
#include "c4d_exporter/document/scene/Views.h"
#include "c4d_exporter/document/transform/Transforms.h"

namespace c4d
{
namespace
{
// The writing code in RenderData.cpp and Views.cpp declares these IDs again, so a change must be
// made on both sides or the chunks are no longer recognised.
constexpr int32_t c_iPluginChunk = 110064;
constexpr int32_t c_iVideoPostsChunk = 110130;
constexpr int32_t c_iMultipassesChunk = 300001049;
constexpr int32_t c_iSettingsChunk = 300001047;
constexpr int32_t c_iVideoPostSettingsChunk = 300001060;
constexpr int32_t c_iDrawsChunk = 110124;
constexpr int32_t c_iCameraChunk = 110305;

/// Video posts of files up to this version mark themselves on in another bit as well.
constexpr int32_t c_iLastVersionWithOldOnFlag = 8009;
constexpr int32_t c_iOldOnFlag = 0x10;
constexpr int32_t c_iOnFlag = 0x4;

/// Files whose render settings still have the old names.
constexpr int32_t c_iFirstOldSettingsVersion = 8000;
constexpr int32_t c_iLastOldSettingsVersion = 8101;

/// From this version on, the old settings only need their later renamings.
constexpr int32_t c_iFirstRenamedVersion = 8080;

/// A type, an Int32 and a name that is not taken.
bool ReadPluginType(HyperFile& file, int32_t& type)
{
    int32_t ignored = 0;
    WideString name;
    // Skipping to the end lets a chunk hold more than these three values and still leaves the file
    // at the next one.
    return file.ReadValues(type, ignored, name) && file.SkipToChunkEnd();
}

bool ReadContainerChunk(HyperFile& file, GeContainer& container)
{
    return file.ReadContainer(container) && file.SkipToChunkEnd();
}

/// A chunk holding one list chunk, or nothing.
bool ReadNestedList(HyperFile& file, RootList2D& list)
{
    return file.Require(list.ReadChunks(file));
}
} // namespace

bool BaseShader::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iDataChunk:
    {
        int32_t type = 0;
        if (!ReadPluginType(file, type))
        {
            return false;
        }
        // Until this chunk is read, the shader has the type that it was made with.
        SetType(type);
        return true;
    }
    case c_iListChunk:
        return GetChildren().Read(file, id, level);
    default:
        return false;
    }
}

bool LayerObject::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iListChunk:
        return GetChildren().Read(file, id, level);
    case c_iSettingsChunk:
    {
        if (level < 0)
        {
            // No layout of the settings has a negative level.
            return file.SkipToChunkEnd();
        }
        // The first switch comes last, as it was added last.
        for (size_t index = 1; index < m_aSwitches.size(); ++index)
        {
            bool on = false;
            if (!file.ReadBool(on))
            {
                return false;
            }
            m_aSwitches[index] = on;
        }
        // Level 0 ends with the colour and leaves the first switch as it was; from level 1 on, one
        // more Bool follows for it.
        if (bool on = false; !file.ReadVector(m_cColor) || (level > 0 && !file.ReadBool(on)))
        {
            return false;
        }
        else if (level > 0)
        {
            m_aSwitches[0] = on;
        }
        return file.SkipToChunkEnd();
    }
    default:
        return false;
    }
}

bool BaseVideoPost::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iPluginChunk:
    {
        int32_t type = 0;
        if (!ReadPluginType(file, type))
        {
            return false;
        }
        // All video posts are stored under one disk type, so the post learns its own type only
        // here.
        SetType(type);
        return true;
    }
    case c_iVideoPostSettingsChunk:
        return ReadContainerChunk(file, m_cSettings);
    default:
        return false;
    }
}

bool MultipassObject::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    return id == c_iType && ReadContainerChunk(file, m_cSettings);
}

bool RenderData::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        // The upgrade changes the node's parameters, so it waits until the base class has read the
        // header chunk. It covers versions 8000 to 8101: a file of 8050 counts as older and can
        // have its count in 5128 converted, one of 8090 only gets 5131 chosen, and one of 8102 is
        // left alone.
        if (id == c_iHeaderChunk && file.GetFileVersion() >= c_iFirstOldSettingsVersion &&
            file.GetFileVersion() <= c_iLastOldSettingsVersion)
        {
            UpgradeOldSettings(GetDataInstance(), file.GetFileVersion() < c_iFirstRenamedVersion);
        }
        return true;
    }
    switch (id)
    {
    // Child render settings come as a plain list chunk, while video posts and multipasses are each
    // wrapped in a chunk of their own, which tells the three lists apart.
    case c_iListChunk:
        return GetChildren().Read(file, id, level);
    case c_iVideoPostsChunk:
        if (!ReadNestedList(file, m_cVideoPosts))
        {
            return false;
        }
        // This has to follow the reading of the list, as it walks the posts that were just read.
        // Version 8009 is still included, 8010 is not.
        if (file.GetFileVersion() <= c_iLastVersionWithOldOnFlag)
        {
            for (BaseVideoPost& post : m_cVideoPosts)
            {
                if (post.HasFlags(c_iOldOnFlag))
                {
                    post.SetFlags(c_iOnFlag);
                }
            }
        }
        return true;
    case c_iMultipassesChunk:
        return ReadNestedList(file, m_cMultipasses);
    case c_iSettingsChunk:
        return ReadContainerChunk(file, m_cSettings);
    default:
        return false;
    }
}

bool BaseDraw::Read(HyperFile& file, int32_t id, int32_t level)
{
    // The preferences answer false to any ID but their own, so other chunks go on to the base
    // class.
    if (m_sPrefs.Read(file, id, level) || BaseList2D::Read(file, id, level))
    {
        return true;
    }
    if (id != c_iCameraChunk)
    {
        return false;
    }
    WideString ignored;
    Vector position;
    Vector scale;
    Vector rotation;
    // Values come in the order in which BaseDraw::Write puts them. The parameters go straight into
    // the view's own camera, but position, scale and rotation wait in locals, so a failure here
    // leaves its transform unchanged.
    if (!file.ReadValues(ignored, m_pCamera->GetDataInstance(), position, scale, rotation))
    {
        return false;
    }
    SetLocalPos(m_pCamera->GetTransform(), position);
    SetLocalScale(m_pCamera->GetTransform(), scale);
    SetLocalRot(m_pCamera->GetTransform(), rotation);
    // Level 0 ends with the rotation, level 1 adds the camera link and level 2 a second link,
    // which is read and not kept.
    if (GeAliasLink dropped;
        (level > 0 && !m_cCameraLink.Read(file)) || (level > 1 && !dropped.Read(file)))
    {
        return false;
    }
    return file.SkipToChunkEnd();
}

bool ViewPanel::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iDrawsChunk:
        return ReadNestedList(file, m_cDraws);
    // The settings chunk uses the panel's own type number as its ID, just as ViewPanel::Write
    // does.
    case c_iType:
        return ReadContainerChunk(file, m_cSettings);
    default:
        return false;
    }
}
} // namespace c4d
