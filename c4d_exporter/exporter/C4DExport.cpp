#include "c4d_exporter/exporter/C4DExport.h"

#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/exporter/C4DScene.h"
#include "common_source/ExportHost.h"

#include <QFileInfo>

namespace
{
constexpr int32_t c_iUnitParameter = 2117;
constexpr int32_t c_iNullType = 5140;

std::string DescribeError(c4d::FileError error)
{
    switch (error)
    {
    case c4d::FileError::Open:
        return "The file cannot be opened for writing";
    case c4d::FileError::Close:
        return "The file cannot be completed; is the disk full?";
    case c4d::FileError::Write:
        return "Writing failed; is the disk full?";
    default:
        return "Writing failed (error " + std::to_string(static_cast<int>(error)) + ")";
    }
}
} // namespace

std::string MakeC4dPath(const std::string& rawPath)
{
    const QFileInfo raw(QString::fromStdString(rawPath));
    return (raw.absolutePath() + "/" + raw.completeBaseName() + ".c4d").toStdString();
}

bool WriteC4dFile(SRawData& raw, const std::string& outputPath, const SC4DOptions& options,
                  CExportHost& host)
{
    c4d::HyperFile file;
    if (!file.Open(c4d::c_iDocumentIdent, c4d::FilePath::FromText(outputPath),
                   c4d::OpenMode::Write))
    {
        host.ReportWriteFailure(outputPath, DescribeError(file.GetError()));
        return false;
    }

    c4d::BaseDocument document;
    document.SetParameterById(
        c_iUnitParameter,
        c4d::GeVariant::FromCustomData(c4d::UnitScaleData{
            .m_fScale = 1.0, .m_eUnit = static_cast<c4d::LengthUnit>(options.unitCode)}));

    std::unique_ptr<c4d::BaseObject> null = c4d::BaseObject::Alloc(c_iNullType);
    if (null == nullptr)
    {
        host.ReportWriteFailure(outputPath, "There is not enough memory for the scene");
        return false;
    }
    // The name ends at the first dot, as the target application names a scene.
    null->SetName(c4d::WideString::FromText(
        QFileInfo(QString::fromStdString(outputPath)).baseName().toStdString()));
    c4d::BaseObject& root = document.InsertObject(std::move(null), nullptr, nullptr);

    const bool cachesWritten = BuildScene(raw, options, outputPath, document, root, host);

    document.Write(file);
    // The new file replaces an old one only when everything went out; else none is left.
    if (!file.Close())
    {
        host.ReportWriteFailure(outputPath, DescribeError(file.GetError()));
        return false;
    }
    return cachesWritten;
}
