#include "c4d_exporter/exporter/C4DExport.h"

#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/exporter/C4DScene.h"
#include "common_source/ExportHost.h"

#include <QFileInfo>

#include <new>
#include <optional>

namespace
{
constexpr int32_t c_iUnitParameter = 2117;
constexpr int32_t c_iNullType = 5140;

constexpr const char* c_szOutOfMemory = "There is not enough memory for the scene";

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

namespace
{
/// Builds the document and writes it onto `file`. Null when the document or its top object cannot
/// be made; else whether the wind caches were written as well.
std::optional<bool> WriteDocument(SRawData& raw, const std::string& outputPath,
                                  const SC4DOptions& options, CExportHost& host,
                                  c4d::HyperFile& file)
{
    const std::unique_ptr<c4d::BaseDocument> document = c4d::BaseDocument::Alloc();
    std::unique_ptr<c4d::BaseObject> null = c4d::BaseObject::Alloc(c_iNullType);
    if (document == nullptr || null == nullptr)
    {
        return std::nullopt;
    }
    document->SetParameterById(
        c_iUnitParameter,
        c4d::GeVariant::FromCustomData(c4d::UnitScaleData{
            .m_fScale = 1.0, .m_eUnit = static_cast<c4d::LengthUnit>(options.unitCode)}));

    // The name ends at the first dot, as the target application names a scene.
    null->SetName(c4d::WideString::FromText(
        QFileInfo(QString::fromStdString(outputPath)).baseName().toStdString()));
    c4d::BaseObject& root = document->InsertObject(std::move(null), nullptr, nullptr);

    const bool cachesWritten = BuildScene(raw, options, outputPath, *document, root, host);
    document->Write(file);
    return cachesWritten;
}
} // namespace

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

    // A document that lacks anything it asked memory for is incomplete, and is not written: the
    // document answers null or false and counts the failure, and the scene's own containers throw.
    const int64_t failuresBefore = c4d::HostFailedAllocations();
    std::optional<bool> cachesWritten;
    try
    {
        cachesWritten = WriteDocument(raw, outputPath, options, host, file);
    }
    catch (const std::bad_alloc&)
    {
        cachesWritten.reset();
    }
    if (!cachesWritten || c4d::HostFailedAllocations() != failuresBefore)
    {
        host.ReportWriteFailure(outputPath, c_szOutOfMemory);
        return false;
    }

    // The new file replaces an old one only when everything went out; else none is left.
    if (!file.Close())
    {
        host.ReportWriteFailure(outputPath, DescribeError(file.GetError()));
        return false;
    }
    return *cachesWritten;
}
