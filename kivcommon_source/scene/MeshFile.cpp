#include "scene/MeshFile.h"

#include "core/KivFiles.h"
#include "core/KivNumberText.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "core/KivTextScanner.h"
#include "math/Saturate.h"

#include <numeric>
#include <span>

namespace
{

/// The numbers of one line, which are also the key that vertices are welded and sorted by.
using Corner = std::array<float, 13>;

constexpr size_t c_uiRequiredNumbers = 8;

Corner ToCorner(const SMeshVertex& vertex)
{
    const auto& [position, normal, tangent, binormal, texCoord, auxA, auxB] = vertex;
    return {position.x, position.y, position.z, normal.x, normal.y, normal.z, texCoord.x,
            texCoord.y, auxA.x,     auxA.y,     auxB.x,   auxB.y,   auxB.z};
}

SMeshVertex ToVertex(const Corner& corner)
{
    SMeshVertex vertex;
    vertex.Position = {corner[0], corner[1], corner[2]};
    vertex.Normal = {corner[3], corner[4], corner[5]};
    vertex.TexCoord = {corner[6], corner[7]};
    vertex.AuxA = {corner[8], corner[9]};
    vertex.AuxB = {corner[10], corner[11], corner[12]};
    return vertex;
}

Corner ReadCorner(KivTextScanner& scanner)
{
    Corner corner = ToCorner({});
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
    if (const float length = vertex.Normal.Length(); length != 0.0f)
    {
        vertex.Normal *= 1.0f / length;
    }
    return ToCorner(vertex);
}

void Weld(const std::vector<Corner>& corners, SMeshGeometry& geometry)
{
    std::vector<int> order(corners.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&corners](int a, int b) { return corners[a] < corners[b]; });

    geometry.Vertices.clear();
    geometry.Indices.resize(corners.size());
    const Corner* previous = nullptr;
    for (const int corner : order)
    {
        if (previous == nullptr || *previous != corners[corner])
        {
            previous = &corners[corner];
            geometry.Vertices.push_back(ToVertex(*previous));
            geometry.OrigExtents.Extend(geometry.Vertices.back().Position);
        }
        geometry.Indices[corner] = static_cast<int>(geometry.Vertices.size()) - 1;
    }
}

Corner ScaledCorner(SMeshVertex vertex, float scale)
{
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
    text.back() = '\n';
}

std::string ToQtmText(const SMeshGeometry& geometry, float scale)
{
    std::string text = std::to_string(geometry.Indices.size() / 3) + '\n';
    for (const int index : geometry.Indices)
    {
        AppendLine(text, "", ScaledCorner(geometry.Vertices[index], scale));
    }
    return text;
}

void AppendObjFace(std::string& text, std::span<const int> corners)
{
    text += 'f';
    for (const int corner : corners)
    {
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
        const Corner corner = ScaledCorner(vertex, scale);
        AppendLine(text, "v ", std::span(corner).subspan(0, 3));
        AppendLine(text, "vn ", std::span(corner).subspan(3, 3));
        AppendLine(text, "vt ", std::span(corner).subspan(6, 2));
    }

    const bool hasQuads = !geometry.Quads.empty();
    const std::span<const int> faces = hasQuads ? geometry.Quads : geometry.Indices;
    const size_t stride = hasQuads ? 4 : 3;
    for (size_t first = 0; first + stride <= faces.size(); first += stride)
    {
        const bool isQuad = hasQuads && faces[first + 3] != faces[first + 2];
        AppendObjFace(text, faces.subspan(first, isQuad ? 4 : 3));
    }
    return text;
}

} // namespace

void ReadQtmMesh(KivTextScanner& scanner, SMeshGeometry& geometry)
{
    const char* countWord = scanner.ReadLine() ? scanner.GetNextWord(false) : nullptr;
    const int triangleCount = countWord ? SaturateToInt(ParseFloat(countWord)) : 0;
    if (triangleCount <= 0)
    {
        return;
    }

    // The count is not trusted with an allocation.
    std::vector<Corner> corners;
    while (corners.size() / 3 < static_cast<size_t>(triangleCount) && scanner.ReadLine())
    {
        corners.push_back(ReadCorner(scanner));
    }
    corners.resize(corners.size() / 3 * 3);
    Weld(corners, geometry);
}

bool ReadQtmFile(const std::string& path, SMesh& mesh)
{
    KivTextScanner scanner;
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    if (!scanner.Open(path))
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
