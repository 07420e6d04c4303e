#include "assets/ObjReader.h"

#include "assets/SmoothNormals.h"
#include "assets/Tesselator.h"
#include "core/KivNumberText.h"
#include "core/KivText.h"
#include "core/KivTextScanner.h"
#include "math/Saturate.h"
#include "scene/VertexWelder.h"

#include <algorithm>
#include <span>

namespace
{

constexpr int c_iAbsent = -1;
constexpr float c_fCreaseAngle = 80.0f;
constexpr size_t c_uiLargestFan = 4;

/// How much cutting faces into triangles may cost, counted as the square of each cut face's
/// corners: the tessellator's work grows so on faces whose corners meet or whose edges cross. The
/// budget holds a face of 8192 corners, and grows by a share for each corner of the faces to be
/// cut, so that a file of small faces is never cut back however many it has, while the work stays
/// in proportion to the file.
constexpr uint64_t c_uiCuttingBudget = uint64_t(1) << 26;
constexpr uint64_t c_uiCuttingSharePerCorner = 64;

struct SObjCorner
{
    int m_iPosition = c_iAbsent;
    int m_iTexCoord = c_iAbsent;
    int m_iNormal = c_iAbsent;
};

using ObjFace = std::vector<SObjCorner>;

struct SObjFile
{
    std::vector<KivVec3> m_vPositions;
    std::vector<KivVec3> m_vNormals;
    std::vector<KivVector2> m_vTexCoords;
    std::vector<ObjFace> m_vFaces; ///< Each has at least three corners.
};

template <typename T>
bool Holds(const std::vector<T>& list, int index)
{
    return index >= 0 && index < std::ssize(list);
}

KivVec3 ReadVector(KivTextScanner& scanner)
{
    KivVec3 vector;
    for (int axis = 0; axis < 3; ++axis)
    {
        const char* word = scanner.GetNextWord(false);
        vector[axis] = word != nullptr ? ParseFloat(word) : 0.0f;
    }
    return vector;
}

/// Takes the number before the next slash off `word`. A negative one counts back from `listSize`.
int TakeIndex(std::string_view& word, size_t listSize)
{
    const size_t length = std::min(word.find('/'), word.size());
    const int number = SaturateToInt(ParseFloat(word.substr(0, length)));
    word.remove_prefix(std::min(length + 1, word.size()));
    return number >= 0 ? number - 1 : std::max(static_cast<int>(listSize) + number, 0);
}

void ReadFace(KivTextScanner& scanner, SObjFile& file)
{
    ObjFace face;
    face.reserve(c_uiLargestFan);
    for (const char* text; (text = scanner.GetNextWord(false)) != nullptr && *text != '\0';)
    {
        std::string_view word = text;
        face.push_back({TakeIndex(word, file.m_vPositions.size()),
                        TakeIndex(word, file.m_vTexCoords.size()),
                        TakeIndex(word, file.m_vNormals.size())});
    }
    if (face.size() >= 3)
    {
        file.m_vFaces.push_back(std::move(face));
    }
}

SObjFile ReadLists(KivTextScanner& scanner)
{
    SObjFile file;
    while (scanner.ReadLine())
    {
        const char* word = scanner.GetNextWord(false);
        const std::string keyword = word != nullptr ? word : "";
        if (EqualsNoCase(keyword, "v"))
        {
            file.m_vPositions.push_back(ReadVector(scanner));
        }
        else if (EqualsNoCase(keyword, "vn"))
        {
            file.m_vNormals.push_back(UnitByReciprocal(ReadVector(scanner)));
        }
        else if (EqualsNoCase(keyword, "vt"))
        {
            file.m_vTexCoords.push_back(DropZ(ReadVector(scanner)));
        }
        else if (EqualsNoCase(keyword, "f"))
        {
            ReadFace(scanner, file);
        }
    }
    return file;
}

/// Triangles over the numbers of the face's corners.
STessellation CutFace(const SObjFile& file, const ObjFace& face, CTesselator& tesselator)
{
    if (face.size() <= c_uiLargestFan)
    {
        return {face.size() == 3 ? std::vector{0, 1, 2} : std::vector{0, 1, 2, 0, 2, 3}, {}};
    }
    std::vector<KivVec3> outline;
    for (const SObjCorner& corner : face)
    {
        if (!Holds(file.m_vPositions, corner.m_iPosition))
        {
            return {};
        }
        outline.push_back(file.m_vPositions[corner.m_iPosition]);
    }
    return tesselator.Tessellate(outline);
}

/// In a file without normals, every corner needs a texture coordinate if the file has any.
bool CanBeSmoothed(const SObjFile& file, const SObjCorner& corner)
{
    return Holds(file.m_vPositions, corner.m_iPosition) &&
           (file.m_vTexCoords.empty() || Holds(file.m_vTexCoords, corner.m_iTexCoord));
}

std::vector<SSmoothVertex> ListTriangleCorners(const SObjFile& file)
{
    CTesselator tesselator;
    std::vector<SSmoothVertex> corners;
    const bool isTextured = !file.m_vTexCoords.empty();
    for (const ObjFace& face : file.m_vFaces)
    {
        const auto isUsable = [&](int number)
        { return Holds(face, number) && CanBeSmoothed(file, face[number]); };
        const std::vector<int> numbers = CutFace(file, face, tesselator).m_vIndices;
        for (size_t first = 0; first < numbers.size(); first += 3)
        {
            const std::span<const int> triangle(&numbers[first], 3);
            if (!std::ranges::all_of(triangle, isUsable))
            {
                continue;
            }
            for (const int number : triangle)
            {
                corners.push_back({file.m_vPositions[face[number].m_iPosition],
                                   {},
                                   isTextured ? face[number].m_iTexCoord : c_iAbsent});
            }
        }
    }
    return corners;
}

void BuildWithoutNormals(const SObjFile& file, SMeshGeometry& geometry)
{
    SSmoothedMesh smoothed = ComputeSmoothNormals(ListTriangleCorners(file), c_fCreaseAngle);
    for (const SSmoothVertex& source : smoothed.m_vVertices)
    {
        SMeshVertex& vertex = geometry.Vertices.emplace_back();
        vertex.Position = source.m_vecPosition;
        vertex.Normal = source.m_vecNormal;
        vertex.TexCoord =
            source.m_iTexCoord != c_iAbsent ? file.m_vTexCoords[source.m_iTexCoord] : KivVector2();
    }
    geometry.Indices = std::move(smoothed.m_vIndices);
}

/// Leaves out each face to be cut that the rest of the budget cannot pay for; false when there
/// were any.
bool DropFacesPastCuttingBudget(SObjFile& file)
{
    uint64_t budget = c_uiCuttingBudget;
    for (const ObjFace& face : file.m_vFaces)
    {
        budget += face.size() > c_uiLargestFan ? face.size() * c_uiCuttingSharePerCorner : 0;
    }
    uint64_t cost = 0;
    return std::erase_if(file.m_vFaces,
                         [&cost, budget](const ObjFace& face)
                         {
                             if (face.size() <= c_uiLargestFan)
                             {
                                 return false;
                             }
                             const uint64_t corners = face.size();
                             if (corners * corners > budget - cost)
                             {
                                 return true;
                             }
                             cost += corners * corners;
                             return false;
                         }) == 0;
}

/// False when there were any.
bool DropBrokenFaces(SObjFile& file)
{
    const auto isBroken = [&file](const SObjCorner& corner)
    {
        return !Holds(file.m_vPositions, corner.m_iPosition) ||
               corner.m_iTexCoord >= std::ssize(file.m_vTexCoords) ||
               corner.m_iNormal >= std::ssize(file.m_vNormals);
    };
    return std::erase_if(file.m_vFaces, [&](const ObjFace& face)
                         { return std::ranges::any_of(face, isBroken); }) == 0;
}

/// Answers the vertex of every corner of every face.
std::vector<int> WeldCorners(const SObjFile& file, std::vector<SMeshVertex>& vertices)
{
    CVertexWelder welder;
    for (const ObjFace& face : file.m_vFaces)
    {
        for (const SObjCorner& corner : face)
        {
            SMeshVertex vertex;
            vertex.Position = file.m_vPositions[corner.m_iPosition];
            vertex.Normal =
                corner.m_iNormal != c_iAbsent ? file.m_vNormals[corner.m_iNormal] : c_vecUnitZ;
            vertex.TexCoord = corner.m_iTexCoord != c_iAbsent
                                  ? file.m_vTexCoords[corner.m_iTexCoord]
                                  : KivVector2();
            welder.AddCorner(vertex);
        }
    }
    return welder.Finish(vertices);
}

/// A vertex at `point` that is otherwise like the nearest of the face's.
SMeshVertex MakeCrossing(const std::vector<SMeshVertex>& vertices, std::span<const int> face,
                         const KivVec3& point)
{
    const auto distance = [&](int index)
    { return DistanceSquared(vertices[index].Position, point); };
    SMeshVertex vertex = vertices[std::ranges::min(face, {}, distance)];
    vertex.Position = point;
    return vertex;
}

void BuildWithNormals(const SObjFile& file, SMeshGeometry& geometry)
{
    CTesselator tesselator;
    const std::vector<int> welded = WeldCorners(file, geometry.Vertices);
    for (SMeshVertex& vertex : geometry.Vertices)
    {
        vertex.Normal = UnitByReciprocal(vertex.Normal);
    }
    size_t firstCorner = 0;
    for (const ObjFace& face : file.m_vFaces)
    {
        const std::span<const int> corners(&welded[firstCorner], face.size());
        firstCorner += face.size();

        const STessellation cut = CutFace(file, face, tesselator);
        const int createdOffset =
            static_cast<int>(std::ssize(geometry.Vertices) - std::ssize(face));
        for (const KivVec3& point : cut.m_vCreatedPoints)
        {
            geometry.Vertices.push_back(MakeCrossing(geometry.Vertices, corners, point));
        }
        for (const int number : cut.m_vIndices)
        {
            geometry.Indices.push_back(Holds(face, number) ? corners[number]
                                                           : createdOffset + number);
        }
    }
}

} // namespace

bool ReadObjMesh(KivTextScanner& scanner, SMeshGeometry& geometry)
{
    SObjFile file = ReadLists(scanner);
    for (const KivVec3& position : file.m_vPositions)
    {
        geometry.OrigExtents.Extend(position);
    }
    const bool isAffordable = DropFacesPastCuttingBudget(file);

    if (file.m_vNormals.empty())
    {
        // Triangles whose corners name no entry are left out, and the file still loads whole.
        BuildWithoutNormals(file, geometry);
        return isAffordable;
    }
    const bool isWhole = DropBrokenFaces(file);
    BuildWithNormals(file, geometry);
    return isAffordable && isWhole;
}
