/*
 * Builds the simple branches, forces and growth settings that the spine tests start from. A plain
 * branch is made by switching off whatever would make its shape uneven, and a side branch is a
 * plain branch moved half way up its parent. The helpers change settings and leave the computing
 * to Grow, so a test can adjust more before the nodes are made.
 */
#include "tests/vevozev/branch/SpineFixture.h"

#include "assets/Assets.h"
#include "nodes/ObjectManager.h"

CGenerator& CSpineTest::AddPlain(CGenerator& parent)
{
    CGenerator& generator = SetCount(Add("Spine", parent), 1);
    RemoveVariances(generator);
    for (const char* name : {"Generation:First", "Generation:Last", "Spine:Break chance",
                             "Bifurcation:Chance", "Displacement:Branch:Amount"})
    {
        SetConstant(generator, name, 0.0f);
    }
    Set(generator, "Spine:Perturbance", false);
    Set(generator, "Geometry Types:Cap", false);
    Set(generator, "Branch:Radius style", static_cast<int>(ESizeStyle::Absolute));
    Set(generator, "Branch:Radius", 1.0f);
    // The style goes before the counts, since a change of style can rewrite them: a relative 0.25
    // turns into 1 when the style becomes absolute.
    Set(generator, "Segments:Style", static_cast<int>(ESegmentStyle::Absolute));
    Set(generator, "Segments:Length", 4.0f);
    Set(generator, "Segments:Radial", 8.0f);
    return generator;
}

CGenerator& CSpineTest::AddPlainSideBranch(CGenerator& parent)
{
    CGenerator& generator = AddPlain(parent);
    // Both ends at 0.5 leave one place to stand. Last is raised first, so First does not exceed it
    // in between.
    SetConstant(generator, "Generation:Last", 0.5f);
    SetConstant(generator, "Generation:First", 0.5f);
    Set(generator, "Spine:Start angle", 0.5f);
    Set(generator, "Branch:Radius", 0.25f);
    return generator;
}

CSpineNode& CSpineTest::Grow(const CGenerator& generator)
{
    Compute();
    return Node<CSpineNode>(generator);
}

CForceObject& CSpineTest::AddForce(EForceType type, CGenerator& generator)
{
    CForceObject& force = *CreateForceObject(&m_cModel);
    force.SetForceType(type);
    Set(force, "Force:Strength", 1.0f);
    // The weight read below belongs to the last force group, so the groups must be rebuilt with
    // the new force before that.
    m_cModel.RebuildForceGroups();

    CSplineProperty& weight = *generator.GetForceGroups().back().GetProperty();
    weight.SetSwitchedOn(true);
    SetConstant(generator, weight.GetName(), 1.0f);
    return force;
}

CForceObject& CSpineTest::AddCeiling(float height, ECollideAction action, CGenerator& generator)
{
    CAssets& assets = m_cModel.GetAssets();
    assets.AddMesh("Ceiling");
    SMeshAsset& mesh = assets.GetMeshes().back();
    mesh.Embedded = true;
    SMeshGeometry& geometry = mesh.Lods[0];
    for (const KivVec3& corner :
         {KivVec3(-90, -70, height), KivVec3(5, 110, height), KivVec3(100, -60, height)})
    {
        geometry.Vertices.emplace_back().Position = corner;
        geometry.Vertices.back().Normal = -c_vecUnitZ;
        geometry.Extents.Extend(corner);
    }
    geometry.Indices = {0, 1, 2};
    // From here on the mesh goes by its ID; the reference into the asset list is not used again.
    const int id = mesh.ID;

    CForceObject& force = AddForce(FT_MESH, generator);
    m_cModel.OnMeshesChanged();
    // With the force at the origin, the height of the corners is the height in the model.
    force.SetTranslation({});
    Set(force, "Mesh:Mesh", id);
    Set(force, "Mesh:Force action", static_cast<int>(EMeshForceAction::None));
    Set(force, "Mesh:Collide action", static_cast<int>(action));
    return force;
}

void CSpineTest::SetGrowthFrame(uint32_t frame)
{
    STimelineData timeline = m_cModel.GetTimelineData();
    timeline.m_bGrowth = true;
    timeline.m_uiCurrentFrame = frame;
    m_cModel.SetTimelineData(timeline);
    // This only marks the tree as out of date. The new frame shows in the nodes after the next
    // Compute.
    m_cModel.InvalidateTree();
}
