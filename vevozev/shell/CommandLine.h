#pragma once

#include <string>
#include <vector>

/// One "-set GENERATOR PROPERTY VALUE".
struct SPropertySetting
{
    std::string m_strGenerator;
    std::string m_strProperty;
    std::string m_strValue;
};

/// What the modeler was started with:
///
///     ArbolixVevozev [MODEL] [-set GENERATOR PROPERTY VALUE]... [-randomize]
///     ArbolixVevozev -dbimages LIST [-set ...]... [-randomize]
///     ArbolixVevozev -h
struct SCommandLine
{
    std::string m_strModel;
    std::string
        m_strImageList; ///< A file that names one model a line, for pictures without a window.
    std::vector<SPropertySetting> m_vSettings;
    bool m_bRandomize = false;
    bool m_bHelp = false;

    /// Empty when the command line is good.
    std::string m_strError;

    /// Whether the models are to change after loading.
    bool ChangesModels() const { return m_bRandomize || !m_vSettings.empty(); }
};

/// Reads the arguments after the program's name.
SCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// The text that -h prints.
std::string CommandLineUsage();
