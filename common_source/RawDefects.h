#pragma once

#include <string>
#include <vector>

/// The ways in which a raw file can contradict itself. The modeler writes none of them, so each
/// means a damaged or hand-made file.
enum class ERawDefect
{
    CountMismatch,   ///< A "Count" that the data does not bear out.
    ImpossibleCount, ///< A negative "Count", or one beyond what a file can hold.
    ColumnLength,    ///< A vertex column with more or fewer values than there are vertices.
    NotANumber,      ///< A value that is no finite number.
    BrokenFace,      ///< A face that names a vertex that does not exist, or is incomplete.
    UnknownMaterial, ///< A "MaterialID" that names no material of the file.
    LevelOutOfRange, ///< A "Lod" whose "Level" has no place among the levels of detail.
};

/// What was found wrong in one raw file while it was read and exported, kept as the first case of
/// each kind and the number of cases, so that a file full of one fault gives one line.
class CRawDefects
{
public:
    /// The file that the reports name.
    void SetFile(std::string path) { m_strFile = std::move(path); }

    /// `description` names the element and says what is wrong with it and what was made of it.
    void Note(ERawDefect kind, std::string description);

    /// Takes up the cases of `other`, as if they had been noted after those already here.
    void Append(const CRawDefects& other);

    bool IsEmpty() const { return m_vKinds.empty(); }
    size_t CountCases(ERawDefect kind) const;

    /// One line for each kind not reported before, in the order in which the kinds were met.
    std::vector<std::string> TakeReports();

private:
    struct SKind
    {
        ERawDefect m_eKind;
        std::string m_strFirst;
        size_t m_uiCases = 0;
        bool m_bReported = false;
    };

    std::string m_strFile;
    std::vector<SKind> m_vKinds;
};
