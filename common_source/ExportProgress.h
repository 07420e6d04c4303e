#pragma once

/// Shows how far a long step has come, for as long as it lives. This base has nobody to show it to.
class CExportProgress
{
public:
    virtual ~CExportProgress() = default;

    /// Takes the finished share, 0 to 1. False when the user wants the step to stop.
    virtual bool Update(double /*share*/) { return true; }
};
