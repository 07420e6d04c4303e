#pragma once

#include <cstdint>

/// Shows how far a long step has come, for as long as it lives. This base has nobody to show it to.
class CExportProgress
{
public:
    virtual ~CExportProgress() = default;

    /// Shows `done` of the maximum that the step was begun with, and lets the user act.
    /// False when the user wants the step to stop.
    virtual bool Update(int64_t /*done*/) { return true; }
};
