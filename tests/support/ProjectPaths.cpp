/*
 * Puts a folder given by a string-literal macro before a relative path.
 */
#include "tests/support/ProjectPaths.h"

std::string StagedPath(const std::string& relative)
{
    return ARBOLIX_STAGE "/" + relative;
}

std::string SourcePath(const std::string& relative)
{
    return ARBOLIX_SOURCE "/" + relative;
}
