#pragma once

#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

#include <array>

namespace c4d
{
class BaseObject;

/// The display settings of a view. We only keep them, so they are named by their kind.
struct BaseDrawPref
{
    static constexpr int32_t c_iChunk = 110008;
    static constexpr int32_t c_iLevel = 7;

    std::array<bool, 3> m_aSwitches = {false, true, true};
    std::array<int32_t, 2> m_aValues = {0, 0};
    std::array<bool, 6> m_aToggles = {true, true, true, true, true, false};
    FilePath m_cPath;
    std::array<double, 4> m_aSizes = {0.0, 0.0, 800.0, 600.0};
    Vector m_cDirection{-0.258819, 0.0, -0.9659258};
    bool m_bSwitch4 = false;
    std::array<int32_t, 4> m_aModes = {3, 5, 2, 0};
    bool m_bSwitch5 = false;

    bool Write(HyperFile& file) const;

    /// Fields that the level does not hold keep their values.
    bool Read(HyperFile& file, int32_t id, int32_t level);

    bool operator==(const BaseDrawPref&) const = default;
};

/// One view of a panel, with the camera that it looks through.
class BaseDraw : public BaseList2D
{
public:
    static constexpr int32_t c_iType = 110305;

    BaseDraw();
    ~BaseDraw() override;

    BaseDrawPref& GetPrefs() { return m_sPrefs; }

    /// The camera that the view has of its own, when it looks through none of the document's.
    BaseObject& GetCamera() { return *m_pCamera; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    BaseDrawPref m_sPrefs;
    GeAliasLink m_cCameraLink;
    std::unique_ptr<BaseObject> m_pCamera;
};

/// A panel of views.
class ViewPanel : public BaseList2D
{
public:
    static constexpr int32_t c_iType = 110306;

    ViewPanel() : BaseList2D(c_iType) {}

    RootBaseDraw& GetDraws() { return m_cDraws; }
    GeContainer& GetSettings() { return m_cSettings; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    GeContainer m_cSettings;
    RootBaseDraw m_cDraws{this};
};
} // namespace c4d
