#pragma once

#include "tests/support/ProjectPaths.h"

#include <clocale>
#include <cstdlib>
#include <string>

/// While it lives, the C library writes and reads numbers with a decimal comma.
class CDecimalCommaLocale
{
public:
    CDecimalCommaLocale() : m_strPrevious(std::setlocale(LC_NUMERIC, nullptr))
    {
        // The build compiles the locale, so the system need not have it enabled.
        setenv("LOCPATH", StagedPath("../locales").c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE");
        unsetenv("LOCPATH");
    }

    ~CDecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_strPrevious.c_str()); }

    CDecimalCommaLocale(const CDecimalCommaLocale&) = delete;
    CDecimalCommaLocale& operator=(const CDecimalCommaLocale&) = delete;

    bool IsActive() const { return *std::localeconv()->decimal_point == ','; }

private:
    std::string m_strPrevious;
};
