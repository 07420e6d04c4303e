#pragma once

#include "c4d_exporter/document/base/BaseTime.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/image/ImageHolder.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"
#include "c4d_exporter/document/scene/RenderData.h"

#include <array>

namespace c4d
{
class BaseMaterial;
class BaseObject;

/// The time settings of a document, which keep its range inside its bounds.
class DocumentPref : public GeListNode
{
public:
    static constexpr int32_t c_iChunk = 110015;
    static constexpr int32_t c_iLevel = 4;

    /// No time lies before this, in seconds.
    static constexpr double c_fEarliest = -600.0;

    int32_t GetFramesPerSecond() const { return m_iFramesPerSecond; }

    /// Kept within 1 to 1000.
    void SetFramesPerSecond(int32_t frames);

    const BaseTime& GetMinTime() const { return m_cMinTime; }
    const BaseTime& GetMaxTime() const { return m_cMaxTime; }
    const BaseTime& GetRangeStart() const { return m_cRangeStart; }
    const BaseTime& GetRangeEnd() const { return m_cRangeEnd; }

    void SetMinTime(const BaseTime& time);
    void SetMaxTime(const BaseTime& time);
    void SetRangeStart(const BaseTime& time);
    void SetRangeEnd(const BaseTime& time);

    double m_fValue = 1.0;                             ///< Parameter 1006
    std::array<int32_t, 5> m_aFlags = {0, 1, 1, 1, 1}; ///< 1007 to 1011

    void Write(HyperFile& file) override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    int32_t m_iFramesPerSecond = 30;
    BaseTime m_cMinTime;
    BaseTime m_cMaxTime = BaseTime::FromSeconds(3.0);
    BaseTime m_cRangeStart;
    BaseTime m_cRangeEnd = BaseTime::FromSeconds(3.0);
};

/// A whole scene: its objects, materials, layers, render settings and views, which it owns, and
/// its settings and information.
class BaseDocument : public BaseList2D
{
public:
    static constexpr int32_t c_iType = 110059;

    // Parameters
    static constexpr int32_t c_iTime = 1000;
    static constexpr int32_t c_iFramesPerSecond = 1001;
    static constexpr int32_t c_iMinTime = 1002;
    static constexpr int32_t c_iMaxTime = 1003;
    static constexpr int32_t c_iRangeStart = 1004;
    static constexpr int32_t c_iRangeEnd = 1005;
    static constexpr int32_t c_iValueSetSelector = 1020;

    // Entries of the information
    static constexpr int32_t c_iCreatorName = 2000;
    static constexpr int32_t c_iCreatorId = 2001;
    static constexpr int32_t c_iWriterName = 2003;
    static constexpr int32_t c_iWriterId = 2004;
    static constexpr int32_t c_iCreationDate = 2020;
    static constexpr int32_t c_iWriteDate = 2022;

    BaseDocument();
    ~BaseDocument() override;

    /// A new document with its settings and information, or null when memory runs out.
    static std::unique_ptr<BaseDocument> Alloc();

    RootObject& GetObjects() { return m_cObjects; }
    RootMaterial& GetMaterials() { return m_cMaterials; }
    RootLayer& GetLayers() { return m_cLayers; }
    RootRenderData& GetRenderData() { return m_cRenderData; }
    RootViewPanel& GetViewPanels() { return m_cViewPanels; }
    DocumentPref& GetPrefs() { return m_cPrefs; }
    const DocumentPref& GetPrefs() const { return m_cPrefs; }
    ImageHolder& GetPreview() { return m_cPreview; }

    /// As the file's information gave it; a document writes it as false, whatever it holds.
    int32_t GetDocumentFlag() const { return m_iDocumentFlag; }

    /// Behind `previous`, or else the last child of `parent`, or else at the end of the top level.
    BaseObject& InsertObject(std::unique_ptr<BaseObject> object, BaseObject* parent,
                             BaseObject* previous);

    /// The first render settings marked active; without, the first are marked. Null, with a
    /// report, when there are none.
    RenderData* GetActiveRenderData();

    /// Behind `previous`, or at the end.
    BaseMaterial& InsertMaterial(std::unique_ptr<BaseMaterial> material, BaseMaterial* previous);

    /// The set of four values that the selector chooses.
    std::array<int32_t, 4>& GetValueSet();
    const std::array<int32_t, 4>& GetValueSet() const;

    /// The settings containers, the first with the defaults of the settings.
    std::array<GeContainer, 6>& GetSettings() { return m_aSettings; }

    // What `ReadDocument` reads besides the settings, information, layers and views
    static constexpr uint32_t c_uReadObjects = 0x1;
    static constexpr uint32_t c_uReadMaterials = 0x2;
    static constexpr uint32_t c_uReadAll = c_uReadObjects | c_uReadMaterials;
    /// Ends the reading with the preview, for a look at a file without loading it.
    static constexpr uint32_t c_uReadPreviewOnly = 0x400;

    /// The whole document, behind the file's header. It first records the writer and the date.
    void Write(HyperFile& file) override;

    /// Reads the document's chunk, the one behind the file's header, into this document, which
    /// should be new. False leaves the error in the file; what was read stays.
    bool ReadDocument(HyperFile& file, uint32_t readFlags = c_uReadAll);

    /// The document's own chunks; its common part, which every write renews, is not taken.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

    /// With every object, material, layer and setting, linked among themselves.
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

private:
    /// `Write`, which may run out of memory on the way.
    void WriteDocument(HyperFile& file);
    void WriteInformation(HyperFile& file) const;
    void WriteSettings(HyperFile& file) const;
    bool ReadInformation(HyperFile& file, int32_t level);
    bool ReadSettings(HyperFile& file, int32_t level);

    /// The program's name and ID, as the information has them: the library's saver follows the
    /// name, and stands for a missing ID.
    static void GetWriter(int32_t& id, WideString& name);

    uint32_t m_uReadFlags = c_uReadAll;

    RootObject m_cObjects{this};
    RootMaterial m_cMaterials{this};
    RootLayer m_cLayers{this};
    RootRenderData m_cRenderData{this};
    RootViewPanel m_cViewPanels{this};
    int32_t m_iDocumentFlag = 0;
    ImageHolder m_cPreview;
    BaseTime m_cTime;
    std::array<FilePath, 2> m_aPaths;
    std::array<std::array<int32_t, 4>, 4> m_aValueSets = {};
    int32_t m_iParam1019 = 0;
    int32_t m_iValueSetSelector = 200000088;
    int32_t m_iSettingsWord = 11;
    int32_t m_iSettingsWord3 = 1;
    std::array<bool, 16> m_aSettingsFlags = {true, true, true, false, true, true, true, false,
                                             true, true, true, false, true, true, true, false};
    std::array<bool, 12> m_aLastSettingsFlags = {false, false, true,  false, true,  false,
                                                 false, false, false, false, false, false};
    std::array<GeContainer, 6> m_aSettings;
    DocumentPref m_cPrefs;
};
} // namespace c4d
