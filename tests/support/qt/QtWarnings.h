#pragma once

#include <string>

/// While it lives, Qt warnings that begin with `start` are what the test expects rather than
/// faults; at least one must come, or the test fails. For events that a widget rightly ignores,
/// of which Qt's test events warn.
class CExpectedQtWarning
{
public:
    explicit CExpectedQtWarning(std::string start);
    ~CExpectedQtWarning();
    CExpectedQtWarning(const CExpectedQtWarning&) = delete;
    CExpectedQtWarning& operator=(const CExpectedQtWarning&) = delete;

    /// Whether `message` is expected here or by an expectation around this one.
    bool Takes(const std::string& message);

private:
    std::string m_strStart;
    int m_iSeen = 0;
    CExpectedQtWarning* m_pOuter;
};
