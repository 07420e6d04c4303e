/*
 * Reads a whole file into a string in binary mode, sizing the buffer from the end position first.
 * Each failure prints its own message and returns nullopt.
 */
#include "generation_editor/FontFile.h"

#include "core/KivPrint.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>

std::optional<std::string> ReadFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        KivPrintf("<error>Font load failure - failed to load file '%s' [%s]\n", path.c_str(),
                  std::strerror(errno));
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // A failed tellg gives -1, so the size test catches that along with an empty file.
    if (!file || size <= 0)
    {
        KivPrintf("<error>Font load failure - file seek failed on '%s' [%s]\n", path.c_str(),
                  std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), size);
    // A short read returns nothing rather than a buffer with a tail of zeros.
    if (file.gcount() < size)
    {
        KivPrintf("<error>Font load failure - only read %d of %d from %s [%s]\n",
                  static_cast<int>(file.gcount()), static_cast<int>(size), path.c_str(),
                  std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}
