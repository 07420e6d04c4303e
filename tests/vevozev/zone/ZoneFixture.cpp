/*
 * Adds generators with fixed counts and sizes to a test's model and lists where their nodes came
 * to stand.
 */
#include "tests/vevozev/zone/ZoneFixture.h"

CGenerator& CZoneTest::AddPlain(const std::string& kind, CGenerator& parent, int count)
{
    CGenerator& generator = SetCount(Add(kind, parent), count);
    RemoveVariances(generator);
    SetConstant(generator, "Generation:Size scalar", 1.0f);
    return generator;
}

CGenerator& CZoneTest::AddMeshZone(const std::vector<KivVec3>& corners)
{
    CGenerator& zone = AddPlain("Zone", Tree());
    // The zone refers to the mesh by the value that AddTriangleMesh returns; the pending update is
    // run here so that callers get a zone that is up to date.
    CZoneNode::AssignMeshToGenerator(AddTriangleMesh(m_cModel, corners), zone);
    zone.UpdateIfPending();
    return zone;
}

int CZoneTest::AddMaterial(const std::string& name)
{
    CAssets& assets = m_cModel.GetAssets();
    const int index = assets.AddMaterial(name);
    m_cModel.OnMaterialsChanged();
    // Properties refer to a material by its ID, not by its index in the list.
    return assets.GetMaterials()[index].ID;
}

std::vector<KivVec3> CZoneTest::ListPlaces(const CGenerator& generator)
{
    std::vector<KivVec3> places;
    for (const CNode* node : generator.GetNodes())
    {
        // Nodes that found no place still exist, so the result can be shorter than the node list.
        if (node->IsPlaced())
        {
            places.push_back(node->GetOrigin());
        }
    }
    return places;
}
