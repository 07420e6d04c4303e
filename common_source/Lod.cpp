/*
 * Applies changes to a whole level of detail by walking its six geometry lists, and turns
 * camera-facing leaf cards into fixed ones. `FindList` maps a type to its list, `GetGeometries`
 * opens that list, and `ListGeometries` collects pointers from all of them for the conversions.
 * Those pointers hold only while the lists are not resized.
 */
#include "common_source/Lod.h"

#include "common_source/CoordinateSystem.h"

#include <cmath>

namespace
{
/// Steeper than this, the camera's up direction is no longer taken from the world's.
constexpr double c_dSteepView = 0.95;

// A pointer to member serves the const and the mutable `GetGeometries` alike, so the mapping
// exists once.
std::vector<SGeometry> SLod::*FindList(EGeometryType type)
{
    // In the order of the type codes, which start at 1.
    constexpr std::array lists = {&SLod::branches,     &SLod::fronds, &SLod::caps,
                                  &SLod::facingLeaves, &SLod::leaves, &SLod::meshes};
    return lists[static_cast<size_t>(type) - 1];
}

// `TGeometry` is const exactly when `TLod` is, which picks the matching `GetGeometries`.
template <typename TGeometry, typename TLod>
std::vector<TGeometry*> ListAll(TLod& lod)
{
    std::vector<TGeometry*> all;
    for (const EGeometryType type : c_aGeometryTypes)
    {
        for (TGeometry& geometry : lod.GetGeometries(type))
        {
            all.push_back(&geometry);
        }
    }
    return all;
}
} // namespace

void SSpine::ConvertCoordinateSystem(ECoordinateSystem system)
{
    for (SSpineVertex& vertex : vertices)
    {
        for (KivVec3* vector : {&vertex.position, &vertex.up, &vertex.right, &vertex.out})
        {
            ConvertVectorCoordinateSystem(*vector, system);
        }
    }
}

std::vector<SGeometry>& SLod::GetGeometries(EGeometryType type)
{
    return this->*FindList(type);
}

const std::vector<SGeometry>& SLod::GetGeometries(EGeometryType type) const
{
    return this->*FindList(type);
}

std::vector<SGeometry*> SLod::ListGeometries()
{
    return ListAll<SGeometry>(*this);
}

std::vector<const SGeometry*> SLod::ListGeometries() const
{
    return ListAll<const SGeometry>(*this);
}

void SLod::RemoveGeometryTypes(CGeometryTypeFlags removed)
{
    for (const EGeometryType type : c_aGeometryTypes)
    {
        if (removed.Has(type))
        {
            // The list itself stays, empty, but pointers taken earlier from `ListGeometries` to
            // its elements are dead.
            GetGeometries(type).clear();
        }
    }
}

void SLod::ConvertCoordinateSystem(ECoordinateSystem system, bool keepFacingOffsets)
{
    for (SGeometry* geometry : ListGeometries())
    {
        // Offsets still in the camera's frame have no world axes to convert. Their anchors,
        // normals and wind vectors do, so these cards are not simply skipped.
        if (keepFacingOffsets && geometry->type == EGeometryType::FacingLeaf)
        {
            geometry->ConvertFacingCoordinateSystem(system);
        }
        else
        {
            geometry->ConvertCoordinateSystem(system);
        }
    }

    for (SBone& bone : bones)
    {
        ConvertVectorCoordinateSystem(bone.start, system);
        ConvertVectorCoordinateSystem(bone.end, system);
    }
    for (SSpine& spine : spines)
    {
        spine.ConvertCoordinateSystem(system);
    }
}

void SLod::FlipTexcoordV()
{
    for (SGeometry* geometry : ListGeometries())
    {
        geometry->FlipTexcoordV();
    }
}

// Overwrites the offsets it reads, so it may run only once for a level of detail: a second run
// would take the turned offsets for camera coordinates.
void OrientFacingLeaves(SLod& lod, const KivVec3& direction)
{
    const KivVec3 view = direction.LengthSquared() > 0.0f ? UnitVector(direction) : c_vecUnitY;
    KivVec3 left;
    KivVec3 down;
    // Within about 18 degrees of the vertical, the cross product of the view with world Z comes
    // near zero and gives no dependable direction, so Y takes its place.
    if (std::abs(view.z) > c_dSteepView)
    {
        down = UnitVector(Cross(view, c_vecUnitY));
        left = UnitVector(Cross(view, down));
    }
    else
    {
        // Looking along +Y, left is -X and down is -Z. A corner offset of (1, 2, 3) then becomes
        // (1, 3, 2): x goes right, y up and z away from the camera.
        left = UnitVector(Cross(c_vecUnitZ, view));
        down = UnitVector(Cross(left, view));
    }

    // Every thread walks the cards in turn and takes its block of each card's corners.
#pragma omp parallel
    for (SGeometry& card : lod.facingLeaves)
    {
        std::vector<SRawVertex>& vertices = card.vertices;
#pragma omp for schedule(static)
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            const KivVec3 corner = vertices[i].offset;
            vertices[i].offset = view * corner.z - left * corner.x - down * corner.y;
        }
    }
}
