/*
 * Checks what forces and collision objects compute, without drawing them: pushes, collision
 * verdicts, export, statistics, occlusion and the link between forces and generators. Most tests
 * set properties through Choose, which also updates the force's frame, and then ask the force with
 * a hand-made query. The tests on generators go through the model instead: they rebuild the force
 * groups or flush the refreshes, compute, and look at the nodes. Expected values are mostly worked
 * out by hand from a floor that spans -10 to 10 in X and Y at height 0.
 */
#include "generation/CollisionObject.h"
#include "nodes/RawBinaryFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/generation/ForceFixture.h"
#include "tests/vevozev/support/StickNode.h"
#include "xml/KivMasterXMLInterface.h"

#include <set>

namespace
{

constexpr KivVec3 c_vecSlantDown = {0.6f, 0.0f, -0.8f};

class Force : public CForceFixture
{
protected:
    // The direction becomes the third row of the growth frame. The first row has unit length only
    // if the direction is a unit vector at right angles to Y, as the ones used here are.
    static SForceQuery Growing(const KivVec3& position, const KivVec3& direction)
    {
        return {.m_vecPosition = position,
                .m_matGrowthFrame = {Cross(c_vecUnitY, direction), c_vecUnitY, direction}};
    }

    /// Of one unit, from a height above the floor.
    ECollisionResult Step(float height, KivVec3& direction) const
    {
        // The caller's direction goes in as the previous one and comes back steered, so a test
        // must set it again before a step that should start afresh.
        return m_cForce.TestCollision({.m_vecPreviousDirection = direction,
                                       .m_vecPosition = {1.0f, 3.0f, height},
                                       .m_fReach = 1.0f,
                                       .m_fClearance = 0.25f,
                                       .m_fStopDistance = 0.1f,
                                       .m_fGrownDistance = 2.5f},
                                      direction);
    }

    // For tests that need the verdict alone; the steered direction is dropped.
    ECollisionResult StepDown(float height) const
    {
        KivVec3 direction = -c_vecUnitZ;
        return Step(height, direction);
    }

    void IncludeFloor()
    {
        UseFloor();
        CAssets& assets = m_cModel.GetAssets();
        const int index = assets.AddMaterial("Soil");
        m_cModel.OnMaterialsChanged();
        // Dropping a material on a mesh force also switches on "Mesh:Include in model", so no
        // separate setting is needed.
        m_cForce.OnMaterialDropped(assets.GetMaterials()[index].ID);
    }
};

TEST_F(Force, EachTypePushesItsOwnWay)
{
    m_cForce.SetTranslation({0.0f, 4.0f, 0.0f});
    SForceQuery query = Growing({3.0f, 0.0f, 0.0f}, c_vecSlantDown);
    query.m_vecAnchor = {0.0f, 4.0f, -2.0f};
    query.m_vecReturnDirection = {0.0f, 5.0f, 0.0f};

    // With default settings a strength of 4 gives a push of 2. The magnet pulls from (3, 0, 0) to
    // (0, 4, 0), which is (-3, 4, 0) / 5. The mesh type pushes nothing because no mesh is chosen
    // yet, and the return direction of length 5 counts only by its direction.
    for (const auto& [type, expected] : {std::pair<EForceType, KivVec3>{FT_DIRECTION, -c_vecUnitZ},
                                         {FT_MAGNET, {-0.6f, 0.8f, 0.0f}},
                                         {FT_GNARL, c_vecUnitY},
                                         {FT_TWIST, c_vecUnitY * 0.2f},
                                         {FT_CURL, -c_vecUnitY},
                                         {FT_PLANAR, c_vecUnitX},
                                         {FT_MESH, {}},
                                         {FT_RETURN, c_vecUnitY},
                                         {FT_SEASON_LIGHT, c_vecUnitZ}})
    {
        Choose("Force:Type", type);
        EXPECT_TRUE(IsNear(m_cForce.ComputeForce(4.0f, query), expected * 2.0f)) << type;
    }

    // A quarter turn about X takes -Z to Y, so the push turns with the object.
    m_cForce.SetRotation({c_vecUnitX, 90.0f});
    Choose("Force:Type", FT_DIRECTION);
    EXPECT_TRUE(IsNear(m_cForce.ComputeForce(2.0f, query), c_vecUnitY));
    Choose("Force:Enabled", false);
    EXPECT_TRUE(m_cForce.ComputeForce(2.0f, query).IsZero());
}

TEST_F(Force, FadesOverItsFalloffDistance)
{
    const auto strengthAt = [this](float distance)
    { return m_cForce.ComputeForce(2.0f, Growing(c_vecUnitX * distance, c_vecUnitZ)).Length(); };

    // The numbers fit a fade that starts at 10 and lasts 5 units, which puts 12.5 half way. Type 0
    // never fades, 1 falls in a straight line to 0.5, 2 by the square to 0.25, and 3 holds its
    // full strength until it drops to zero at the end.
    for (const auto& [type, halfway, beyond] :
         {std::tuple(0, 1.0f, 1.0f), {1, 0.5f, 0.0f}, {2, 0.25f, 0.0f}, {3, 1.0f, 0.0f}})
    {
        Choose("Attenuation:Type", type);
        EXPECT_FLOAT_EQ(strengthAt(9.0f), 1.0f);
        EXPECT_FLOAT_EQ(strengthAt(12.5f), halfway);
        EXPECT_FLOAT_EQ(strengthAt(15.1f), beyond);
    }

    Choose("Attenuation:Type", 1);
    // A falloff distance of zero means no fade at all, not a division by zero or a sudden end.
    Choose("Attenuation:Falloff distance", 0.0f);
    EXPECT_FLOAT_EQ(strengthAt(15.0f), 1.0f);
}

TEST_F(Force, AMeshAttractsOrIsAvoidedFromItsFrontOnly)
{
    UseFloor();
    const SForceQuery above = Growing({1.0f, 3.0f, 2.0f}, c_vecSlantDown);
    Choose("Mesh:Force action", static_cast<int>(EMeshForceAction::Avoid));
    // Growth is turned along the floor, the way it already leans. The 0.8 equals the part of the
    // direction that heads into the floor; growth that leaves the floor gets no push.
    EXPECT_TRUE(IsNear(m_cForce.ComputeForce(2.0f, above), c_vecUnitX * 0.8f));
    EXPECT_TRUE(m_cForce.ComputeForce(-2.0f, above).IsZero());
    EXPECT_TRUE(m_cForce.ComputeForce(2.0f, Growing(above.m_vecPosition, c_vecUnitZ)).IsZero());

    Choose("Mesh:Force action", static_cast<int>(EMeshForceAction::Attract));
    EXPECT_TRUE(IsNear(m_cForce.ComputeForce(2.0f, above), -c_vecUnitZ));
    // The floor now lies above the query point at height 2, which is therefore behind its front.
    Choose("Transform:Translation:Z", 5.0f);
    EXPECT_TRUE(m_cForce.ComputeForce(2.0f, above).IsZero());
}

TEST_F(Force, AMeshPrunesAndStopsByItsCollideActionWhateverTheType)
{
    UseFloor();
    Choose("Mesh:Collide action", static_cast<int>(ECollideAction::Stop));
    // The step is 1 unit long and the stop distance 0.1, so a fall from 1.05 still ends too close,
    // while one from 1.5 stays clear.
    EXPECT_EQ(StepDown(0.5f), CR_STOP);
    EXPECT_EQ(StepDown(1.05f), CR_STOP);
    EXPECT_EQ(StepDown(1.5f), CR_NONE);

    Choose("Mesh:Collide action", static_cast<int>(ECollideAction::Prune));
    // Pruning reaches further than stopping: the height of 1.5 that just passed is now cut.
    EXPECT_EQ(StepDown(1.5f), CR_PRUNE);
    EXPECT_EQ(StepDown(2.5f), CR_NONE);

    // The last mesh stays when none is chosen, or when the force is of another type.
    Choose("Mesh:Mesh", 0);
    EXPECT_EQ(StepDown(0.5f), CR_PRUNE);
    Choose("Force:Type", FT_MAGNET);
    EXPECT_EQ(StepDown(0.5f), CR_PRUNE);
    Choose("Mesh:Collide action", static_cast<int>(ECollideAction::None));
    EXPECT_EQ(StepDown(0.5f), CR_NONE);
}

TEST_F(Force, AnObstacleLeadsAStepAlongItsClearanceOrGivesUp)
{
    UseFloor();
    m_cForce.SetGuideMeshPreset();
    // The give up action takes the same values as the verdict, so the choice comes back from the
    // step unchanged.
    Choose("Mesh:Give up action", CR_DESTROY);

    KivVec3 direction = c_vecSlantDown;
    EXPECT_EQ(Step(3.0f, direction), CR_NONE);
    EXPECT_EQ(direction, c_vecSlantDown);

    // Unsteered, the step would end at 0.53 - 0.8 = -0.27. To end at the clearance of 0.25 it may
    // sink by only 0.28, and a unit direction with z = -0.28 has x = 0.96.
    EXPECT_EQ(Step(0.53f, direction), CR_DEFLECTED);
    EXPECT_TRUE(IsNear(direction, {0.96f, 0.0f, -0.28f}, 0.001f));

    // Half way along the obstruction distance, a step that only comes too close yields by half.
    Choose("Mesh:Obstruction distance", 5.0f);
    // The step has grown 2.5 of the 5 units. Rising from 0.05 to the clearance takes 0.2, and half
    // of that is 0.1.
    direction = c_vecUnitX;
    EXPECT_EQ(Step(0.05f, direction), CR_DEFLECTED);
    EXPECT_NEAR(direction.z, 0.1f, 0.002f);

    // Passing needs a turn from about 53 to 16 degrees below the horizontal, more than this angle
    // allows, so the give up action is returned.
    Choose("Mesh:Max angle", 0.1f);
    direction = c_vecSlantDown;
    EXPECT_EQ(Step(0.53f, direction), CR_DESTROY);

    // The small angle stays in force as well; the slight lift that succeeded before is now given
    // up.
    Choose("Mesh:Max iterations", 1);
    direction = c_vecUnitX;
    EXPECT_EQ(Step(0.05f, direction), CR_DESTROY);
}

TEST_F(Force, GeneratorsAndNodesFollowTheModelsForces)
{
    CGenerator& trunks = Add<CStickNode>(Tree());
    Settle();
    const CStickNode& trunk = Node<CStickNode>(trunks);
    // A force made while the generator is selected starts switched on in it. The fixture's own
    // force came earlier and stays off, which the two checks on IsEnabled rely on.
    trunks.SetSelected(true);
    CForceObject& magnet = *CreateForceObject(&m_cModel);
    magnet.SetForceType(FT_MAGNET);
    m_cModel.RebuildForceGroups();
    Set(trunks, "Forces:Magnet", 2.0f);
    Settle();
    ASSERT_EQ(trunk.GetForceProperties().size(), 2u);
    EXPECT_FALSE(trunk.GetForceProperties()[0].IsEnabled());
    EXPECT_TRUE(trunk.GetForceProperties()[1].IsEnabled());

    const auto isPlacedAgainAfter = [&](const std::string& name, float value)
    {
        const int before = trunk.m_iPlacements;
        Set(magnet, name, value);
        m_cModel.FlushForceRefreshes();
        Compute();
        return trunk.m_iPlacements > before;
    };
    EXPECT_FALSE(isPlacedAgainAfter("Force:Indicator scale", 2.0f));
    // Set directly, this change is still waiting when the scale is set next. The harmless edit
    // must not swallow it, so the nodes are placed again.
    Property(magnet, "Force:Strength").SetReal(3.0f);
    EXPECT_TRUE(isPlacedAgainAfter("Force:Indicator scale", 3.0f));

    // Only the nodes that a deleted force acted on are placed again.
    const auto isPlacedAgainWithout = [&](CForceObject& force)
    {
        const int before = trunk.m_iPlacements;
        m_cModel.DeleteObjects({&force}, false);
        Compute();
        return trunk.m_iPlacements > before;
    };
    EXPECT_FALSE(isPlacedAgainWithout(m_cForce));
    ASSERT_EQ(trunk.GetForceProperties().size(), 1u);
    EXPECT_NEAR(trunk.GetForceProperties()[0].Evaluate(0.5f), 1.0f, 0.01f);
    EXPECT_EQ(trunks.FindProperty("Forces:Force"), nullptr);

    Set(trunks, "Forces:Allow forces", false);
    // The switch reaches the existing nodes at once, without a Compute.
    EXPECT_FALSE(trunk.GetForceProperties()[0].IsEnabled());
    Set(trunks, "Forces:Allow forces", true);
    // Settles the nodes first, so that the placement counted next comes from the deletion alone.
    Compute();
    EXPECT_TRUE(isPlacedAgainWithout(magnet));
    EXPECT_TRUE(trunk.GetForceProperties().empty());
}

TEST_F(Force, AGeneratorsWeightLastsWhileItsForceKeepsItsPlace)
{
    CGenerator& trunks = Add<CStickNode>(Tree());
    Settle();
    CForceObject* const first = &m_cForce;
    CForceObject* const second = CreateForceObject(&m_cModel);
    CForceObject* const third = CreateForceObject(&m_cModel);
    m_cModel.RebuildForceGroups();
    // Reads the groups afresh on each call, since a rebuild may replace them.
    const auto weights = [&]
    {
        std::vector<float> values;
        for (const CForceGroup& group : trunks.GetForceGroups())
        {
            values.push_back(group.GetProperty()->GetValue());
        }
        return values;
    };
    const auto setWeights = [&](std::vector<float> values)
    {
        for (size_t index = 0; index < values.size(); ++index)
        {
            trunks.GetForceGroups()[index].GetProperty()->SetValue(values[index]);
        }
    };
    ASSERT_EQ(weights(), std::vector<float>({0.25f, 0.25f, 0.25f}));

    // A new name keeps the curve.
    setWeights({0.5f, 0.75f, 1.0f});
    second->SetName("Pull");
    m_cModel.RebuildForceGroups();
    EXPECT_EQ(trunks.GetForceGroups()[1].GetProperty()->GetName(), "Forces:Pull");
    EXPECT_EQ(weights(), std::vector<float>({0.5f, 0.75f, 1.0f}));

    // Only the force that stays at its place keeps its weight.
    CForceObject* const exchanged[] = {second, first, third};
    // The result fits one pass forward through the old list that drops whatever does not match the
    // next wanted force. Reaching second drops first, and looking for first then drops third, so
    // both come back with the default of 0.25, while second keeps 0.75 although its index changed.
    trunks.RebuildForceGroup(exchanged);
    EXPECT_EQ(weights(), std::vector<float>({0.75f, 0.25f, 0.25f}));
    ASSERT_EQ(Node(trunks).GetForceProperties().size(), 3u);
    EXPECT_EQ(Node(trunks).GetForceProperties()[1].m_pForce, first);

    setWeights({0.5f, 0.75f, 1.0f});
    CForceObject* const rest[] = {first, third};
    // Taking one force out leaves the others in their old order, so both keep their weights.
    trunks.RebuildForceGroup(rest);
    EXPECT_EQ(weights(), std::vector<float>({0.75f, 1.0f}));

    // Forces that the generator may not feel leave its nodes alone, even when switched on.
    trunks.SetSelected(true);
    Set(trunks, "Forces:Allow forces", false);
    // The force left out above still belongs to the model, so the rebuild brings it back and the
    // new one lands at index 3.
    CreateForceObject(&m_cModel);
    m_cModel.RebuildForceGroups();
    ASSERT_EQ(trunks.GetForceGroups().size(), 4u);
    EXPECT_TRUE(trunks.GetForceGroups()[3].GetProperty()->IsSwitchedOn());
    EXPECT_FALSE(Node(trunks).GetForceProperties()[3].m_bEnabled);
}

TEST_F(Force, ItsTypeNamesItAndItsMeshChoicesFollowDropsAndAssets)
{
    // Forces made one after another take the colours in turn.
    std::vector<uint32_t> colors = {Property(m_cForce, "Force:Color").GetColor()};
    // Five forces in all, and four colours. Colours are compared only with each other, so the test
    // holds wherever the turn begins.
    for (int made = 0; made < 4; ++made)
    {
        colors.push_back(Property(*CreateForceObject(&m_cModel), "Force:Color").GetColor());
    }
    EXPECT_EQ(colors[4], colors[0]);
    EXPECT_EQ(std::set(colors.begin(), colors.end()).size(), 4u);

    // While a document is read, a change of type must leave the name alone.
    m_cApp.m_bReadingDocument = true;
    Choose("Force:Type", FT_MAGNET);
    EXPECT_EQ(m_cForce.GetName(), "Force");
    m_cApp.m_bReadingDocument = false;
    Choose("Force:Type", FT_DIRECTION);
    EXPECT_EQ(m_cForce.GetName(), "Direction");

    // Cleared so that an empty list afterwards proves that the drop itself, on a force of another
    // type, left no undo step.
    m_cApp.m_vUndoSteps.clear();
    m_cForce.OnMeshDropped(m_iFloor);
    EXPECT_EQ(Property(m_cForce, "Mesh:Mesh").GetInt(), 0);
    EXPECT_THAT(m_cApp.m_vUndoSteps, testing::IsEmpty());

    Choose("Force:Type", FT_MESH);
    m_cForce.OnMeshDropped(m_iFloor);
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "dropped mesh");
    EXPECT_EQ(Property(m_cForce, "Mesh:Mesh").GetInt(), m_iFloor);

    CAssets& assets = m_cModel.GetAssets();
    const int material = assets.GetMaterials()[assets.AddMaterial("Soil")].ID;
    m_cModel.OnMaterialsChanged();
    EXPECT_TRUE(Property(m_cForce, "Mesh:Material:Color").IsEnabled());
    m_cForce.OnMaterialDropped(material);
    m_cForce.UpdateIfPending();
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "dropped material");
    EXPECT_TRUE(Property(m_cForce, "Mesh:Include in model").GetBool());
    EXPECT_FALSE(Property(m_cForce, "Mesh:Material:Color").IsEnabled());

    // Takes an index, not an ID. The choice falls back to 0 once the model hears of the change.
    assets.RemoveMesh(0);
    m_cModel.OnMeshesChanged();
    EXPECT_EQ(Property(m_cForce, "Mesh:Mesh").GetInt(), 0);
}

TEST_F(Force, AnIncludedMeshIsExportedWithoutEverBeingDrawn)
{
    KivMasterXMLInterface xml;
    xml.New("Raw");
    UseFloor();
    m_cForce.SetSceneMeshPreset();
    // The preset and a mesh are not enough for an export; the node appears after the material is
    // dropped.
    EXPECT_EQ(m_cForce.WriteRawExportNode(xml, 0), 0);

    IncludeFloor();
    m_cForce.SetName("Old ground");
    m_cForce.SetTranslation({0.0f, 0.0f, 7.5f});
    ASSERT_EQ(m_cForce.WriteRawExportNode(xml, 0), 1);
    ASSERT_TRUE(xml.FindChild("Geometry"));
    EXPECT_EQ(xml.ReadStringAttribute("Node"), "Old_ground");
    EXPECT_EQ(xml.ReadIntAttribute("MaterialID"), 1);

    const CTempFolder folder;
    SRawBinaryFile frame(folder.Path("frame"));
    m_cForce.WriteRawExportMeshes(frame);
    ASSERT_TRUE(frame.Commit());
    using namespace std::string_literals;
    // Each name follows its length in four bytes, and the newline characters are the byte 10, the
    // length of "Old_ground". The s suffix keeps the embedded zeros, at the first of which a plain
    // literal would end.
    EXPECT_TRUE(folder.Read("frame").starts_with(
        "\4\0\0\0Mesh\n\0\0\0Old_ground\n\0\0\0Old_ground\1\0\0\0\4\0\0\0"s));

    SRenderStatistics totals;
    SRenderStatistics selected;
    m_cForce.AddStatistics(totals, selected);
    EXPECT_EQ(totals.m_sMeshForces.m_nFaces, 2);
    // Half of the 20 units in X and Y, and the translation in Z.
    EXPECT_TRUE(IsNear(totals.m_cBounds.m_vecMax, {10.0f, 10.0f, 7.5f}));

    m_cForce.SetHidden(true);
    EXPECT_EQ(m_cForce.WriteRawExportNode(xml, 0), 0);
}

TEST_F(Force, AnInteractiveEditShowsTheCoarsestMeshWhenAskedTo)
{
    SMeshAsset& floor = m_cModel.GetAssets().GetMeshes().front();
    SMeshGeometry& coarsest = floor.Lods.back();
    // The first and last levels must be different ones, or the vertices would be assigned from the
    // very list being replaced.
    coarsest.Vertices.assign(floor.Lods.front().Vertices.begin(),
                             floor.Lods.front().Vertices.begin() + 3);
    coarsest.Indices = {0, 1, 2};
    m_cModel.OnMeshesChanged();
    UseFloor();
    IncludeFloor();
    const auto countFaces = [&]
    {
        // Drops the meshes built so far, so that the count follows the settings of the moment.
        m_cForce.InvalidateLodMeshes();
        SRenderStatistics totals;
        SRenderStatistics selected;
        m_cForce.AddStatistics(totals, selected);
        return totals.m_sMeshForces.m_nFaces;
    };
    EXPECT_EQ(countFaces(), 2);

    auto& degradation = const_cast<SDegradationSettings&>(m_cModel.GetDegradationSettings());
    degradation.m_bLowestLodMesh = true;
    EXPECT_EQ(countFaces(), 2) << "no edit under way";
    degradation.m_bInteractive = true;
    // The coarsest level, with its single triangle, shows only when the option is on during an
    // edit that is being degraded.
    degradation.m_bDegradedNow = true;
    EXPECT_EQ(countFaces(), 1);
    degradation.m_bLowestLodMesh = false;
    EXPECT_EQ(countFaces(), 2);
}

TEST_F(Force, TheMeshLevelOfDetailIsAPlainCurveAlongTheNode)
{
    const SSplineFeatures& features = Curve(m_cForce, "Mesh:Level of detail").GetFeatures();
    EXPECT_TRUE(features.m_bHasProfileCurve);
    EXPECT_FALSE(features.m_bHasValue || features.m_bHasVariance || features.m_bHasParentCurve);
    EXPECT_FALSE(features.m_bLodCurve);
}

TEST_F(Force, OcclusionIsSampledInModelSpaceAndSurvivesADocument)
{
    IncludeFloor();
    m_cForce.SetRotation({c_vecUnitX, 90.0f});
    SOcclusionSamples samples;
    m_cForce.CollectAmbientOcclusionSamples(samples);
    ASSERT_EQ(samples.m_vNormals.size(), 4u);
    // The quarter turn about X takes the normal Z to -Y, and the corner (-10, -10, 0) to (-10, 0,
    // -10).
    EXPECT_TRUE(IsNear(samples.m_vNormals[0], -c_vecUnitY));
    EXPECT_TRUE(IsNear(samples.m_vPositions[0], {-10.0f, 0.0f, -10.0f}));

    const auto exported = [this]
    {
        KivMasterXMLInterface raw;
        raw.New("Raw");
        m_cForce.WriteRawExportNode(raw, 0);
        return raw.SaveToBuffer();
    };
    const std::vector<uint8_t> unshaded = exported();
    const std::vector<SSkinOcclusion> values(4, {.m_vDirection = {}, .m_fVisibility = 0.25f});
    SOcclusionResults results{.m_vValues = values};
    m_cForce.ApplyAmbientOcclusion(results);
    m_cForce.InvalidateLodMeshes();
    const std::vector<uint8_t> shaded = exported();
    EXPECT_NE(shaded, unshaded);

    KivMasterXMLInterface document;
    document.New("Force");
    m_cForce.WriteXml(document);
    // Without this the last check would pass even if nothing were read back. Neither this call nor
    // ReadXml is followed by an invalidation here, so both must make the export follow by
    // themselves.
    m_cForce.ClearAmbientOcclusion();
    EXPECT_EQ(exported(), unshaded);
    m_cForce.ReadXml(document);
    EXPECT_EQ(exported(), shaded);
}

TEST_F(Force, AMeshFeedsACollectionInModelSpace)
{
    CAssets& assets = m_cModel.GetAssets();
    const int index = assets.AddMesh("Scenery");
    assets.SetMeshCollection(assets.GetMeshes()[index], true);
    const int scenery = assets.GetMeshes()[index].ID;
    m_cModel.OnMeshesChanged();
    UseFloor();
    m_cForce.SetScale({2.0f, 2.0f, 2.0f});
    m_cForce.EnableCollection(scenery);
    Settle();

    const SMeshGeometry& gathered = assets.GetMesh(scenery)->Lods.front();
    EXPECT_EQ(gathered.Indices.size(), 6u);
    // The floor's scale of 20 times the object's 2. The model must also come to rest: filling the
    // collection may not ask for another compute.
    EXPECT_FLOAT_EQ(gathered.OrigScale, 40.0f);
    EXPECT_FALSE(m_cModel.NeedsCompute());
}

TEST_F(Force, ACollisionCapsuleKeepsItsEndsInAnyDirection)
{
    CCollisionObject& object = *CreateCollisionObject(&m_cModel);
    const KivVec3 start = {1.0f, 2.0f, 3.0f};
    // The side axis comes from X for every direction but X itself, however close to it.
    const std::pair<KivVec3, KivVec3> sides[] = {{{10.0f, 0.2f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                                                 {{0.0f, 3.0f, 4.0f}, {0.0f, 0.8f, -0.6f}},
                                                 {{4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    // The expected sides fit the cross product of the span with X: (0, 3, 4) gives (0, 4, -3) / 5.
    // For X itself that product is zero, and the side matches the product with Y instead.
    for (const auto& [span, side] : sides)
    {
        object.SetShape({start, 0.5f, true, start + span});
        EXPECT_TRUE(IsNear(object.GetMatrix().GetRow(0), side, 0.001f)) << span.x;
    }

    for (const KivVec3& span :
         {KivVec3(4.0f, 0.0f, 0.0f), {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 4.0f}, {-1.0f, 2.0f, 2.0f}})
    {
        object.SetShape({start, 0.5f, true, start + span});
        EXPECT_TRUE(IsNear(object.GetShape().m_vecEnd, start + span, 0.001f));
    }

    // The last span above, (-1, 2, 2), is 3 units long. Doubled, the capsule is 6 long with a
    // radius of 1. The bounds are in its own frame, with the axis along Z from the start, hence 6
    // + 1 = 7; the exported end is in model space, at 2 * (3 + 2) = 10.
    object.ScaleProperties(2.0f);
    KivMasterXMLInterface xml;
    xml.New("Raw");
    object.WriteRawExport(xml);
    EXPECT_TRUE(IsNear(object.GetBoundingBox().m_vecMax, {1.0f, 1.0f, 7.0f}));
    ASSERT_TRUE(xml.FindChild("CollisionObject") && xml.FindChild("Position2"));
    EXPECT_NEAR(xml.ReadFloatAttribute("Z"), 10.0f, 0.001f);

    object.SetShape({start, 2.0f});
    xml.New("Raw");
    object.WriteRawExport(xml);
    ASSERT_TRUE(xml.FindChild("CollisionObject"));
    EXPECT_EQ(xml.ReadStringAttribute("Type"), "Sphere");
    EXPECT_FALSE(xml.FindChild("Position2"));

    // The radius is not held to a range, and a negative one must not turn the bounds inside out.
    object.SetShape({start, -2.0f});
    EXPECT_TRUE(object.GetBoundingBox().IsValid());
    EXPECT_TRUE(IsNear(object.GetBoundingBox().m_vecMax, {2.0f, 2.0f, 2.0f}));
}

} // namespace
