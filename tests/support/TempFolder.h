#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A fresh folder that is removed with all it holds.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();

    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_strPath; }
    std::string Path(const std::string& name) const { return m_strPath + "/" + name; }

    /// Writes a file, making the folders on its way, and answers its path.
    std::string Write(const std::string& name, std::string_view bytes) const;

    /// The file's bytes; empty when it is missing.
    std::string Read(const std::string& name) const;

    /// The relative paths of all files below the folder, sorted.
    std::vector<std::string> List() const;

private:
    std::string m_strPath;
};
