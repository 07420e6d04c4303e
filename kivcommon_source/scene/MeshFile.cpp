/*
 * Reads text meshes into indexed geometry and writes geometry back as the same format or as OBJ.
 * On the way in, each line becomes a corner, three corners make a triangle, and a CVertexWelder
 * merges equal corners into shared vertices. ReadQtmMesh expects a scanner set up by OpenMeshText,
 * as ReadQtmFile does it. On the way out, the whole text is built in memory at the mesh's loaded
 * size and then written in one call.
 */
#include "scene/MeshFile.h"

#include "core/KivFiles.h"
#include "core/KivNumberText.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "core/KivTextScanner.h"
#include "math/Saturate.h"
#include "scene/VertexWelder.h"

#include <span>

namespace
{

// Position and normal take three numbers each and the texture coordinate two; the remaining five
// of a corner may be missing.
constexpr size_t c_uiRequiredNumbers = 8;

/// A short line is reported and completed with defaults.
SMeshVertex ReadCorner(KivTextScanner& scanner)
{
    // Starts from a default vertex, so numbers the line lacks keep their defaults, such as 1, 1, 1
    // for AuxB.
    MeshCorner corner = ToCorner({});
    size_t count = 0;
    for (const char* word; count < corner.size() && (word = scanner.GetNextWord(false)); ++count)
    {
        corner[count] = ParseFloat(word);
    }
    if (count < c_uiRequiredNumbers)
    {
        KivPrintf("<error> Invalid mesh vertex data on line %d\n", scanner.GetLineNumber());
    }

    SMeshVertex vertex = ToVertex(corner);
    // A zero normal stays as it is, since it has no length to divide by.
    if (const float length = vertex.Normal.Length(); length != 0.0f)
    {
        vertex.Normal *= 1.0f / length;
    }
    return vertex;
}

MeshCorner ScaledCorner(SMeshVertex vertex, float scale)
{
    // The vertex is a copy, so the mesh keeps its stored size.
    vertex.Position *= scale;
    return ToCorner(vertex);
}

void AppendLine(std::string& text, std::string_view keyword, std::span<const float> numbers)
{
    text += keyword;
    for (const float number : numbers)
    {
        AppendGeneral(text, number);
        text += ' ';
    }
    // Turns the space after the last number into the line end, so there must be at least one
    // number.
    text.back() = '\n';
}

std::string ToQtmText(const SMeshGeometry& geometry, float scale)
{
    std::string text = std::to_string(geometry.Indices.size() / 3) + '\n';
    for (const int index : geometry.Indices)
    {
        // Shared vertices are written out again for each corner; reading the file welds them back
        // together.
        AppendLine(text, "", ScaledCorner(geometry.Vertices[index], scale));
    }
    return text;
}

void AppendObjFace(std::string& text, std::span<const int> corners)
{
    text += 'f';
    for (const int corner : corners)
    {
        // OBJ counts from 1, and ToObjText writes a position, normal and texture coordinate for
        // each vertex, so one number serves for all three: index 0 becomes 1/1/1.
        for (const char separator : {' ', '/', '/'})
        {
            text += separator;
            AppendInt(text, corner + 1);
        }
    }
    text += '\n';
}

std::string ToObjText(const SMeshGeometry& geometry, float scale)
{
    std::string text;
    for (const SMeshVertex& vertex : geometry.Vertices)
    {
        const MeshCorner corner = ScaledCorner(vertex, scale);
        AppendLine(text, "v ", std::span(corner).subspan(0, 3));
        AppendLine(text, "vn ", std::span(corner).subspan(3, 3));
        AppendLine(text, "vt ", std::span(corner).subspan(6, 2));
    }

    const bool hasQuads = !geometry.Quads.empty();
    const std::span<const int> faces = hasQuads ? geometry.Quads : geometry.Indices;
    const size_t stride = hasQuads ? 4 : 3;
    for (size_t first = 0; first + stride <= faces.size(); first += stride)
    {
        // Indices 0, 1, 2, 2 are a triangle and give a face of three corners. Testing hasQuads
        // first keeps a plain triangle list from being read past its end.
        const bool isQuad = hasQuads && faces[first + 3] != faces[first + 2];
        AppendObjFace(text, faces.subspan(first, isQuad ? 4 : 3));
    }
    return text;
}

} // namespace

bool ReadQtmMesh(KivTextScanner& scanner, SMeshGeometry& geometry)
{
    const char* countWord = scanner.ReadLine() ? scanner.GetNextWord(false) : nullptr;
    const int triangleCount = countWord ? SaturateToInt(ParseFloat(countWord)) : 0;
    if (triangleCount <= 0)
    {
        return true;
    }

    // The count is not trusted with an allocation.
    CVertexWelder welder;
    std::vector<SMeshVertex> triangle;
    // The count is tested before a line is read, so nothing after the last announced corner is
    // consumed.
    while (welder.GetCornerCount() / 3 < static_cast<size_t>(triangleCount) && scanner.ReadLine())
    {
        triangle.push_back(ReadCorner(scanner));
        if (triangle.size() == 3)
        {
            // Corners are passed on only in threes, so one or two left over at the end of the file
            // reach neither the indices nor the bounds.
            for (const SMeshVertex& corner : triangle)
            {
                welder.AddCorner(corner);
                geometry.OrigExtents.Extend(corner.Position);
            }
            triangle.clear();
        }
    }
    // Finish appends to the vector, so old vertices have to go first.
    geometry.Vertices.clear();
    geometry.Indices = welder.Finish(geometry.Vertices);
    // A short line has its own message; only a file that ends before its count is incomplete.
    return std::ssize(geometry.Indices) / 3 == triangleCount;
}

bool OpenMeshText(KivTextScanner& scanner, const std::string& path)
{
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    return scanner.Open(path);
}

bool ReadQtmFile(const std::string& path, SMesh& mesh)
{
    KivTextScanner scanner;
    if (!OpenMeshText(scanner, path))
    {
        return false;
    }
    ReadQtmMesh(scanner, mesh.Lods[0]);
    return true;
}

bool WriteMeshFile(const SMesh& mesh, const SMeshGeometry& geometry, const std::string& path)
{
    if (path.empty())
    {
        return false;
    }

    // Unless each level is fitted on its own, all are kept in the units of the first.
    const float scale = mesh.Unitized ? geometry.OrigScale : mesh.Lods[0].OrigScale;
    const bool isQtm = EqualsNoCase(ExtensionOfPath(path), "qtm");
    if (!WriteWholeFile(path, isQtm ? ToQtmText(geometry, scale) : ToObjText(geometry, scale)))
    {
        KivPrintf("<error> Could not save file [%s]\n", path.c_str());
        return false;
    }
    return true;
}
