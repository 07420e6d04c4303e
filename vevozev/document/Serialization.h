#pragma once

#include "core/KivScopedValue.h"

#include <string>

/// What is being read or written just now. Objects ask through the application, so as to leave out
/// the side effects that a user's edit would have.
struct SSerialization
{
    bool m_bWriting = false;
    bool m_bReading = false;
    bool m_bLoadingFile = false;
    bool m_bApplyingUndo = false;

    /// No other file may be begun meanwhile, and no undo step recorded.
    bool m_bUsesFile = false;

    /// What stored paths are relative to. Empty stands for the application's folder.
    std::string m_strFolder{};
};

/// Puts a serialization in force until the end of the scope. GUI thread only.
class CSerialization
{
public:
    [[nodiscard]] explicit CSerialization(SSerialization state);

    static const SSerialization& GetCurrent();

    /// False, with a message, while another file is being read or written.
    static bool MayUseFile();

private:
    KivScopedValue<SSerialization> m_cScope;
};
