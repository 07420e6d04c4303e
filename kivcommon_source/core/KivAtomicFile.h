#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

/// Writes a file so that its path holds either the old content or all of the new.
///
/// Bytes go to a temporary file beside the target, which `Commit` renames over it. The first
/// failure is remembered and makes `Commit` answer false, so single writes need no check. A file
/// that is not committed leaves nothing behind.
class KivAtomicFile
{
public:
    explicit KivAtomicFile(const std::string& path);
    ~KivAtomicFile();

    KivAtomicFile(const KivAtomicFile&) = delete;
    KivAtomicFile& operator=(const KivAtomicFile&) = delete;

    void Write(const void* bytes, size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

    /// Replaces bytes written earlier, such as a count in a header. Writing goes on at the end.
    void Rewrite(size_t offset, std::string_view bytes);

    /// Moves the place of the next write, counted from the start.
    void Seek(int64_t position);

    [[nodiscard]] bool Commit();

    bool IsGood() const { return m_iError == 0; }

    /// The system's description of the first failure.
    std::string GetError() const;

private:
    void Check(bool succeeded);

    std::string m_strTarget;
    std::string m_strTemporary; ///< Empty when there is nothing to rename or remove.
    std::FILE* m_pFile = nullptr;
    int m_iError = 0;
};

/// A save that was killed leaves its temporary behind, as big as the file. Removes those in
/// `folder` whose process has ended; another running program's are left alone. Every save does
/// this in its own folder; a program that knows where a killed one wrote does it at its start.
void RemoveAbandonedTemporaries(const std::string& folder);
