/*
 * Writes and copies views and view panels, reads a view's display preferences, and sets up the
 * camera that each view owns. A panel writes its views as a nested list, and each view writes its
 * common part, its preferences and then its camera. Clones are new nodes filled through CopyTo.
 * The other Read methods are in SceneReading.cpp and rely on the field order and chunk levels used
 * here.
 */
#include "c4d_exporter/document/scene/Views.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/SceneDefaults.h"
#include "c4d_exporter/document/transform/Transforms.h"

#include <new>

namespace c4d
{
namespace
{
constexpr int32_t c_iCameraChunk = 110305;
// Level 2 promises two links after the transform; BaseDraw::Read goes by the level to know how
// many to expect.
constexpr int32_t c_iCameraLevel = 2;
constexpr int32_t c_iDrawsChunk = 110124;

// The view's own camera, where a new view looks from
constexpr int32_t c_iCameraType = 5103;
constexpr int32_t c_iCameraParam1123 = 1123;
constexpr Vector c_cCameraPosition{600.0001, 300.0, -600.0};
// In radians: 45 degrees, then -20 degrees.
constexpr Vector c_cCameraRotation{0.7853981633974483, -0.3490658503988659, 0.0};
} // namespace

bool BaseDrawPref::Write(HyperFile& file) const
{
    file.WriteChunkStart(c_iChunk, c_iLevel);
    // The order is that in which the levels added fields, so the modes are not in index order: 0
    // and 3 belong to level 5, 1 and 2 to level 7. The constant false and 0 fill the places that
    // Read drops. A further field belongs at the end, with a higher level.
    file.WriteValues(m_aSwitches, m_aValues, m_aToggles, m_aSizes, m_cPath, false, m_cDirection,
                     m_bSwitch4, int32_t{0}, m_aModes[0], m_aModes[3], m_bSwitch5, m_aModes[1],
                     m_aModes[2]);
    return file.WriteChunkEnd();
}

bool BaseDrawPref::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iChunk)
    {
        return false;
    }
    bool dropped = false;
    int32_t ignored = 0;
    file.ReadValues(m_aSwitches, m_aValues, m_aToggles, m_aSizes);
    // Each level adds to those before it. A chunk of level 3, for example, holds the path, the
    // dropped Bool and the direction, and leaves the later switches and the modes at their present
    // values.
    if (level >= 1)
    {
        file.ReadFilePath(m_cPath);
    }
    if (level >= 2)
    {
        file.ReadBool(dropped);
    }
    if (level >= 3)
    {
        file.ReadVector(m_cDirection);
    }
    if (level >= 4)
    {
        file.ReadBool(m_bSwitch4);
    }
    if (level >= 5)
    {
        file.ReadValues(ignored, m_aModes[0], m_aModes[3]);
    }
    if (level >= 6)
    {
        file.ReadBool(m_bSwitch5);
    }
    if (level >= 7)
    {
        file.ReadValues(m_aModes[1], m_aModes[2]);
    }
    return file.SkipToChunkEnd();
}

BaseDraw::BaseDraw() : BaseList2D(c_iType), m_pCamera(BaseObject::Alloc(c_iCameraType))
{
    GetDataInstance() = GetViewDefaults();
    if (!m_pCamera)
    {
        // No view escapes half made: one whose camera cannot be had is not made either, and the
        // node allocation that made it answers null.
        throw std::bad_alloc();
    }
    SetLocalPos(m_pCamera->GetTransform(), c_cCameraPosition);
    SetLocalRot(m_pCamera->GetTransform(), c_cCameraRotation);
    m_pCamera->GetDataInstance().SetInt32(c_iCameraParam1123, 1);
}

// Defined here because the header only declares BaseObject, and deleting the camera needs the
// complete type.
BaseDraw::~BaseDraw() = default;

void BaseDraw::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    m_sPrefs.Write(file);

    const ObjectTransform& camera = m_pCamera->GetTransform();
    file.WriteChunkStart(c_iCameraChunk, c_iCameraLevel);
    // The empty name and the empty second link only keep the layout, as BaseDraw::Read discards
    // both.
    file.WriteValues(WideString(), m_pCamera->GetDataInstance(), camera.m_cLocalPosition,
                     camera.m_cLocalScale, camera.m_cLocalRotation, m_cCameraLink, GeAliasLink());
    file.WriteChunkEnd();
}

std::unique_ptr<BaseList2D> BaseDraw::GetClone(uint32_t flags, TransArray* translation) const
{
    // MakeNode turns the exception of a view without a camera into null, which is checked before
    // copying.
    std::unique_ptr<BaseDraw> clone = MakeNode<BaseDraw>();
    return clone && CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool BaseDraw::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseDraw*>(&destination);
    if (!copy)
    {
        return false;
    }
    copy->m_sPrefs = m_sPrefs;
    m_cCameraLink.CopyTo(copy->m_cCameraLink, translation);
    // The destination has a camera already, since the constructor throws without one, so this one
    // is copied into it. The caller's flags are not passed on to it.
    if (!m_pCamera->CopyToTranslated(*copy->m_pCamera, 0, translation))
    {
        return false;
    }
    return BaseList2D::CopyTo(destination, flags, translation);
}

void ViewPanel::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    // An empty panel gets no list chunk, but its settings are written regardless.
    if (!m_cDraws.IsEmpty())
    {
        file.WriteChunkStart(c_iDrawsChunk, 0);
        m_cDraws.Write(file);
        file.WriteChunkEnd();
    }
    file.WriteChunkStart(c_iType, 0);
    file.WriteContainer(m_cSettings);
    file.WriteChunkEnd();
}

std::unique_ptr<BaseList2D> ViewPanel::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<ViewPanel>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool ViewPanel::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<ViewPanel*>(&destination);
    if (!copy || !m_cDraws.CopyToTranslated(copy->m_cDraws, flags, translation))
    {
        return false;
    }
    m_cSettings.CopyTo(copy->m_cSettings, translation);
    return BaseList2D::CopyTo(destination, flags, translation);
}
} // namespace c4d
