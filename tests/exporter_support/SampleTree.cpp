/*
 * Builds a small tree in memory with known shapes, names and bones, and writes plain test images.
 * MakeSampleTree makes the levels through MakeSampleLod, which joins tubes and cards from MakeTube
 * and MakeCard. AddPart then gives each part its names and bone, and the spines are derived from
 * the finished branches.
 */
#include "tests/exporter_support/SampleTree.h"

#include "math/Scalar.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float c_fPackedX = 99.5050f;
constexpr float c_fPackedZ = 50.5099f;

// Stores the same surface twice, as one quad and as the triangles a b c and a c d, so the two
// index lists have to grow together.
void AddQuad(SGeometry& geometry, int a, int b, int c, int d)
{
    geometry.quadIndices.insert(geometry.quadIndices.end(), {a, b, c, d});
    geometry.indices.insert(geometry.indices.end(), {a, b, c, a, c, d});
}

/// Higher vertices sway more.
void AddWind(SRawVertex& vertex, EGeometryType type)
{
    // Rounded down to a whole number, so that the fractions .25 and .5 added below stay exact. A
    // height of 10 gives 500, and so 500.25 and 500.5.
    const float weight = std::floor(vertex.Position().z * 50.0f);
    vertex.windBranch = {weight + 0.25f, c_fPackedX, weight + 0.5f, c_fPackedZ};
    vertex.windNonBranch = type == EGeometryType::Frond ? std::array{c_fPackedZ, 1.0f, 0.5f}
                                                        : std::array{1.0f, c_fPackedX, c_fPackedZ};
}

void AddPart(SLod& lod, SGeometry geometry, const std::string& generator, int boneId)
{
    geometry.generator = generator;
    // Numbered by the parts already in the level, so it has to be built before the part is added.
    // The bones in MakeSampleLod name "Trunk_Node0" and "Limb_Node1", which ties them to the order
    // of the AddPart calls.
    geometry.node = generator + "_Node" + std::to_string(lod.ListGeometries().size());
    for (SRawVertex& vertex : geometry.vertices)
    {
        vertex.boneId = boneId;
    }
    lod.GetGeometries(geometry.type).push_back(std::move(geometry));
}

SSpine MakeSpine(int id, int parentId, const SGeometry& tube, float height, float radius)
{
    SSpine spine = {id, parentId, tube.generator, tube.node, tube.materialId};
    for (const float percent : {0.0f, 0.5f, 1.0f})
    {
        // MakeTube gives all its vertices the base as their anchor, so the first one will do. The
        // limb, with its base at 6 and a height of 4, gets points at 6, 8 and 10.
        const KivVec3 position = tube.vertices[0].anchor + c_vecUnitZ * (height * percent);
        spine.vertices.push_back(
            {position, c_vecUnitY, c_vecUnitX, c_vecUnitZ, height * percent, percent, radius});
    }
    return spine;
}

SLod MakeSampleLod(int level)
{
    using enum EGeometryType;
    SLod lod;
    // Each level halves the rows, but keeps at least one: 4, 2, 1, 1 for the trunk and 2, 1, 1 for
    // the limb.
    AddPart(lod, MakeTube({0, 0, 0}, 10.0f, 1.0f, 4, std::max(4 >> level, 1)), "Trunk", 0);
    AddPart(lod, MakeTube({2, 0, 6}, 4.0f, 0.5f, 4, std::max(2 >> level, 1)), "Limb", 2);
    AddPart(lod, MakeCard(Frond, {-3, 0, 7}), "Limb", 1);
    AddPart(lod, MakeCard(Cap, {0, 0, 10}), "Trunk", 1);
    AddPart(lod, MakeCard(Leaf, {4, -2, 9}), "Foliage", 2);
    AddPart(lod, MakeCard(FacingLeaf, {0, 0, 12}), "Foliage", 1);
    // No bone below has the ID -1, so the stone hangs on none.
    AddPart(lod, MakeCard(Mesh, {0, 5, 0}), "Stone", -1);

    // The limb's bone does not start where its parent ends.
    lod.bones = {
        {0, -1, "Trunk", "Trunk_Node0", {0, 0, 0}, {0, 0, 5}, 1.0f, 2.0f, 5.0f},
        {1, 0, "Trunk", "Trunk_Node0", {0, 0, 5}, {0, 0, 10}, 1.0f, 2.0f, 2.0f},
        {2, 0, "Limb", "Limb_Node1", {2, 0, 6}, {2, 0, 10}, 0.5f, 1.0f, 1.0f, true},
    };
    // Has to follow the AddPart calls, because the spines copy the generator and node that those
    // fill in.
    lod.spines = {MakeSpine(0, -1, lod.branches[0], 10.0f, 1.0f),
                  MakeSpine(3, 0, lod.branches[1], 4.0f, 0.5f)};
    return lod;
}
} // namespace

// Makes a grid of (rows + 1) * (sides + 1) vertices, open at both ends. The last column repeats
// the positions of the first with a texture coordinate of 1 instead of 0, so the texture closes
// around the tube. With 4 sides and 4 rows that is 25 vertices and 16 quads.
SGeometry MakeTube(const KivVec3& base, float height, float radius, int sides, int rows)
{
    SGeometry tube = {.type = EGeometryType::Branch, .materialId = c_iSampleBarkId};
    for (int row = 0; row <= rows; ++row)
    {
        for (int side = 0; side <= sides; ++side)
        {
            // The remainder brings the last column back to an angle of exactly 0, so that the seam
            // has no gap from rounding.
            const float angle = 2.0f * c_fPi * static_cast<float>(side % sides) / sides;
            const float rise = static_cast<float>(row) / rows;
            SRawVertex vertex = {.anchor = base, .normal = {std::cos(angle), std::sin(angle), 0}};
            vertex.offset = vertex.lodOffset =
                vertex.normal * radius + c_vecUnitZ * (height * rise);
            vertex.tangent = Cross(c_vecUnitZ, vertex.normal);
            vertex.binormal = c_vecUnitZ;
            vertex.texcoord = vertex.detailTexcoord = {static_cast<float>(side) / sides, rise};
            vertex.ambientOcclusion = 0.5f + 0.5f * rise;
            AddWind(vertex, tube.type);
            tube.vertices.push_back(vertex);

            if (row < rows && side < sides)
            {
                // A row holds sides + 1 vertices. With 4 sides, row 1 and side 2 give corner 7 and
                // the quad 7, 8, 13, 12. The upper two are added only in the next row, which is
                // why the last row starts no quads.
                const int corner = row * (sides + 1) + side;
                AddQuad(tube, corner, corner + 1, corner + sides + 2, corner + sides + 1);
            }
        }
    }
    return tube;
}

SGeometry MakeCard(EGeometryType type, const KivVec3& anchor)
{
    const bool isWood = type == EGeometryType::Cap || type == EGeometryType::Mesh;
    SGeometry card = {.type = type, .materialId = isWood ? c_iSampleBarkId : c_iSampleLeafId};
    for (const KivVec3& corner : {KivVec3(-1, -1, 0), {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}})
    {
        SRawVertex vertex = {anchor, corner, corner, c_vecUnitZ, c_vecUnitX, c_vecUnitY};
        // Maps the corners from -1..1 to 0..1: the corner (1, -1) gets (1, 0).
        vertex.texcoord = {corner.x * 0.5f + 0.5f, corner.y * 0.5f + 0.5f};
        AddWind(vertex, type);
        card.vertices.push_back(vertex);
    }
    AddQuad(card, 0, 1, 2, 3);
    return card;
}

// With a count of 0 the tree still has its bounds, camera and materials, which WriteLargeRawFile
// uses as its frame.
SRawData MakeSampleTree(int levelCount)
{
    SRawData raw;
    raw.boundsMin = c_vecSampleMin;
    raw.boundsMax = c_vecSampleMax;
    raw.cameraDir = c_vecUnitY;
    raw.materials = {{.id = c_iSampleBarkId, .name = "Bark", .diffuse = 0xFF336699},
                     {.id = c_iSampleLeafId, .name = "Leaf", .diffuse = 0xFF66CC33}};
    for (int level = 0; level < levelCount; ++level)
    {
        raw.lods.push_back(MakeSampleLod(level));
    }
    return raw;
}

std::string WriteSampleImage(const std::string& path, uint32_t color)
{
    const QString file = QString::fromStdString(path);
    QFileInfo(file).dir().mkpath(".");
    // An opaque color gets a format without alpha, so 0xFF336699 and 0x80336699 make images of
    // different kinds.
    QImage image(8, 8, qAlpha(color) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(color);
    image.save(file);
    return path;
}
