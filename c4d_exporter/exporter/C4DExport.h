#pragma once

#include "c4d_exporter/exporter/C4DOptions.h"

#include <string>

class CExportHost;
struct SRawData;

/// NAME.c4d beside the raw file "NAME.xml".
std::string MakeC4dPath(const std::string& rawPath);

/// Writes the document of the tree to `outputPath`, changing `raw` on the way. A file that cannot
/// be written is reported to the host, and leaves no partial file and an earlier one as it was.
bool WriteC4dFile(SRawData& raw, const std::string& outputPath, const SC4DOptions& options,
                  CExportHost& host);
