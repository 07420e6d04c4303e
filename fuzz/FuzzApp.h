#pragma once

#include "document/HeadlessApp.h"

#include <filesystem>

/// The one application of a fuzz program, made at the first input and kept: readers report through
/// it, and the documents they fill belong to it. Its messages are dropped after each input.
inline CHeadlessApp& FuzzApp()
{
    static CHeadlessApp app(std::filesystem::temp_directory_path().string());
    return app;
}
