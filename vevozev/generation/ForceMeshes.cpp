// The meshes of a mesh force, and its part in the model's passes and files.

#include "assets/Assets.h"
#include "assets/SkinConversion.h"
#include "core/KivSysApp.h"
#include "core/KivText.h"
#include "generation/ForceObject.h"
#include "math/Saturate.h"
#include "model/TreeModel.h"
#include "model/UnwrapMap.h"
#include "nodes/RawBinaryFile.h"
#include "nodes/SplineProperty.h"
#include "xml/KivXMLInterface.h"

namespace
{

constexpr const char* c_pSkinPrefix = "MeshForce";

/// Leaves a flat mesh something to be selected by.
constexpr KivVec3 c_vecBoundsMargin = {0.25f, 0.25f, 0.25f};

/// At the size that the mesh was loaded with. The occlusion stays if the vertex count does.
void CopyGeometry(const SMeshGeometry& geometry, CSkin& skin)
{
    if (skin.GetVertexCount() != std::ssize(geometry.Vertices))
    {
        skin.ReserveVertices(static_cast<int>(geometry.Vertices.size()));
    }
    for (int index = 0; index < skin.GetVertexCount(); ++index)
    {
        // Assigning the converted vertex replaces the whole record, so the scaling has to follow
        // it. The LOD position is copied after the scaling, so that both positions agree.
        SSkinVertex& vertex = skin.GetVertex(index) = ToSkinVertex(geometry.Vertices[index]);
        vertex.m_vPosition *= geometry.OrigScale;
        vertex.m_vLodPosition = vertex.m_vPosition;
        vertex.m_vBranchBlendTexcoord = c_vecUnitZ;
    }

    skin.ReserveIndices(static_cast<int>(geometry.Indices.size()));
    std::ranges::copy(geometry.Indices, skin.GetIndices().begin());
    skin.ReserveQuadIndices(static_cast<int>(geometry.Quads.size()));
    std::ranges::copy(geometry.Quads, skin.GetQuadIndices().begin());
}

// Points go through the full placement, but directions get the rotation alone, which keeps
// translation and scale out of the normals. The LOD position moves along with the position.
void Place(CSkin& skin, const KivMatrix4& placement, const KivMatrix3& rotation)
{
    for (SSkinVertex& vertex : skin.GetVertices())
    {
        vertex.m_vPosition = placement.TransformPoint(vertex.m_vPosition);
        vertex.m_vLodPosition = placement.TransformPoint(vertex.m_vLodPosition);
        vertex.m_vNormal = (vertex.m_vNormal * rotation).Normalized();
        vertex.m_vTangent = (vertex.m_vTangent * rotation).Normalized();
        vertex.m_vBinormal = (vertex.m_vBinormal * rotation).Normalized();
    }
}

std::string GetExportName(const CForceObject& force)
{
    return ReplaceCharacter(force.GetName(), ' ', '_');
}

} // namespace

// ---- Building

const SMeshAsset* CForceObject::FindMeshAsset() const
{
    // The result can be null even with a mesh chosen, as long as its asset has not arrived, so
    // callers test the pointer.
    const int mesh = GetForceMeshIndex();
    return mesh > c_iNoAsset ? m_pTreeModel->GetAssets().GetMesh(mesh) : nullptr;
}

KivMatrix3 CForceObject::GetRotationMatrix() const
{
    const KivVec4 rotation = GetRotation();
    // The axis is in xyz and the angle in w. A zero axis gives nothing to turn about, so the
    // default matrix is returned for it.
    return rotation.Xyz().IsZero() ? KivMatrix3()
                                   : KivMatrix3::Rotation(rotation.Xyz(), rotation.w);
}

SOcclusionParams CForceObject::GetOcclusionParams() const
{
    const SForceObjectProperties& own = m_sProperties;
    return {own.m_pOcclusionOffset->GetReal(), own.m_pOcclusionContrast->GetReal(),
            own.m_pOcclusionMin->GetReal(), own.m_pOcclusionMax->GetReal()};
}

void CForceObject::SetLodState(int count, bool enabled)
{
    // At least one level remains, even for a count of 0 or with LODs disabled, since
    // BuildLodMeshes takes the front of the vector that it sizes with this count.
    m_nLodCount = enabled ? std::max(count, 1) : 1;
    m_bRebuildLodMeshes = true;
    KivSysApp::Get().RequestRedraw();
}

void CForceObject::OnMeshAssetChanged(int mesh)
{
    if (GetForceMeshIndex() == mesh)
    {
        // The force mesh is rebuilt at once, while the LOD meshes are only flagged and wait for
        // the next RefreshMeshes or FindLodSkin.
        RebuildForceMesh();
        m_bRebuildLodMeshes = true;
    }
}

void CForceObject::RefreshMeshes()
{
    // Pending property changes come first, since NoteChanges may raise either of the flags tested
    // below.
    UpdateIfPending();
    if (m_bRebuildForceMesh)
    {
        RebuildForceMesh();
    }
    if (m_bRebuildLodMeshes)
    {
        BuildLodMeshes();
    }
}

/// Only a Mesh force with a mesh chosen replaces its mesh; otherwise the last one stays.
void CForceObject::RebuildForceMesh()
{
    if (!IsMeshForce())
    {
        return;
    }
    m_bCollectionMesh = false;
    if (GetForceMeshIndex() <= c_iNoAsset)
    {
        m_bRebuildForceMesh = false;
        return;
    }
    // A document may name the mesh before its assets are there.
    const SMeshAsset* const asset = FindMeshAsset();
    if (!asset)
    {
        // The flag stays set here, so that the next RefreshMeshes tries again.
        return;
    }

    m_bCollectionMesh = asset->Collection;
    CSkin skin;
    CopyGeometry(asset->Lods.front(), skin);
    // The points of a collection mesh are not moved; those of any other mesh are put where the
    // force stands.
    Place(skin, m_bCollectionMesh ? KivMatrix4() : GetMatrix(), GetRotationMatrix());
    m_cForceMesh = CForceSurface(std::move(skin));
    m_bRebuildForceMesh = false;
}

/// Null where the curve calls for no geometry at all.
const SMeshGeometry* CForceObject::ChooseGeometry(const SMeshAsset& asset, int lod) const
{
    const SDegradationSettings& degradation = m_pTreeModel->GetDegradationSettings();
    // LODs are spread evenly over the curve: with 4 of them, LOD 1 is looked up at 1/3 and LOD 3
    // at 1. A single LOD uses 0, which also avoids a division by zero.
    const float fraction = m_nLodCount > 1 ? static_cast<float>(lod) / (m_nLodCount - 1) : 0.0f;
    // While an edit is computed cheaply, the mesh keeps to its coarsest geometry if asked.
    const float coarseness =
        degradation.IsInteracting() && degradation.m_bLowestLodMesh
            ? 1.0f
            : 1.0f - m_sProperties.m_pLevelOfDetail->Evaluate(fraction, nullptr, true);
    // This happens where the curve falls below zero.
    if (coarseness > 1.0f)
    {
        return nullptr;
    }

    constexpr int coarsest = SMesh::c_iLodCount - 1;
    // Adding 0.5 rounds to the nearest level: with a coarsest level of 2, a coarseness of 0.4
    // gives 1.3 and so level 1. A curve value above 1 makes the coarseness negative, which the
    // clamp turns into level 0.
    int level = Clamp(SaturateToInt(coarseness * coarsest + 0.5f), 0, coarsest);
    // An asset need not have geometry for each level, so the next finer one that has some is
    // taken. Level 0 is returned even if it is empty.
    while (level > 0 && asset.Lods[level].Vertices.empty())
    {
        --level;
    }
    return &asset.Lods[level];
}

// The skins stay in the force's own space, and MakeWorldCopy places them when they are needed. The
// box must be complete before SetAttributes gets it, so the skins are all filled in a loop of
// their own first.
void CForceObject::BuildLodMeshes()
{
    const SMeshAsset* const asset = FindMeshAsset();
    m_vLodMeshes.resize(m_nLodCount);
    for (int lod = 0; lod < m_nLodCount; ++lod)
    {
        CSkin& skin = m_vLodMeshes[lod];
        if (const SMeshGeometry* const geometry = asset ? ChooseGeometry(*asset, lod) : nullptr)
        {
            CopyGeometry(*geometry, skin);
            skin.ApplyVertexRecords(false, true);
        }
        else
        {
            // The skin is emptied but keeps its slot, so that an index into the vector is still
            // the LOD number.
            skin.Clear();
        }
    }

    m_cMeshBox = {};
    // LOD 0 alone sets the box, which the attributes of all the LODs then share.
    m_vLodMeshes.front().ExpandBounds(m_cMeshBox);
    const bool shaded =
        IsIncludedMesh(true) && (m_pTreeModel->GetDrawFlags() & DRAW_OCCLUSION) != 0;
    for (CSkin& skin : m_vLodMeshes)
    {
        skin.SetAttributes(false, shaded ? GetOcclusionParams() : SOcclusionParams(), m_cMeshBox,
                           false);
    }
    if (m_cMeshBox.IsValid() && !m_bCollectionMesh)
    {
        SetBoundingBox(
            {m_cMeshBox.m_vecMin - c_vecBoundsMargin, m_cMeshBox.m_vecMax + c_vecBoundsMargin});
    }
    else if (IsMeshForce())
    {
        // A mesh force without valid bounds, or with a collection mesh, collapses to a box at the
        // origin. Other types of force keep the box they have.
        SetBoundingBox({{}, {}});
    }

    // The buffers were made from the previous skins, so they are dropped along with them.
    m_pDrawBuffers.reset();
    m_bRebuildLodMeshes = false;
}

// The skin belongs to m_vLodMeshes, so the pointer must not be kept across a rebuild, which may
// resize the vector. A level out of range gives null.
CSkin* CForceObject::FindLodSkin(int lod)
{
    UpdateIfPending();
    if (m_bRebuildLodMeshes)
    {
        RefreshMeshes();
    }
    return lod >= 0 && lod < std::ssize(m_vLodMeshes) ? &m_vLodMeshes[lod] : nullptr;
}

CSkin* CForceObject::FindExportedSkin(int lod)
{
    // An excluded or hidden force returns null without having its LOD meshes built. A skin without
    // indices counts as none too, so the exporters test just one pointer.
    CSkin* const skin = IsIncludedMesh(true) && !IsHidden() ? FindLodSkin(lod) : nullptr;
    return skin && skin->HasIndices() ? skin : nullptr;
}

// Working on a copy leaves the stored skin in its own space; placing that one directly would apply
// the matrix again at each export.
CSkin CForceObject::MakeWorldCopy(const CSkin& skin) const
{
    CSkin copy;
    copy.Assign(skin);
    Place(copy, ComputeWorldMatrix(), GetRotationMatrix());
    return copy;
}

// ---- The model's bookkeeping

void CForceObject::CollectUsedMaterials(std::set<int>& materials) const
{
    if (IsIncludedMesh())
    {
        materials.insert(GetMaterial());
    }
}

void CForceObject::AddStatistics(SRenderStatistics& totals, SRenderStatistics& selected)
{
    if (!IsIncludedMesh() || IsHidden())
    {
        return;
    }

    // The bounds below come from the force mesh, which FindLodSkin by itself would refresh only if
    // the LOD meshes were due as well.
    RefreshMeshes();
    const CSkin* const skin = FindLodSkin(m_pTreeModel->GetCurrentLod());
    const auto addTo = [&](SRenderStatistics& statistics)
    {
        statistics.m_cBounds.Extend(m_cForceMesh.GetBounds());
        // Without a skin for the current LOD the force still adds its bounds, but no faces.
        statistics.m_sMeshForces.m_nFaces += skin ? skin->GetTriangleCount() : 0;
    };
    addTo(totals);
    if (IsSelected())
    {
        addTo(selected);
    }
}

bool CForceObject::CollectMeshAssetGeometry(SExtractedMesh& mesh)
{
    if (!IsIncludedMesh() || IsHidden())
    {
        return false;
    }
    RefreshMeshes();
    // RebuildForceMesh has already placed these vertices, so they do not go through MakeWorldCopy
    // as the LOD skins do.
    m_cForceMesh.GetSkin().ExtractMesh(mesh.m_vVertices, mesh.m_vIndices);
    mesh.m_iMaterial = GetMaterial();
    return true;
}

// ---- Ambient occlusion

CSkin* CForceObject::FindOccludedSkin(int lod, uint32_t mask)
{
    // Collecting and applying both choose their skin here, so the same level and mask lead to the
    // same skins in both steps.
    const bool takesPart = (mask & OCCLUDE_MESH_FORCES) && GetMaterial() > c_iNoAsset;
    return takesPart ? FindLodSkin(lod) : nullptr;
}

void CForceObject::CollectAmbientOcclusionSamples(SOcclusionSamples& samples)
{
    if (const CSkin* const skin = FindOccludedSkin(samples.m_iLod, samples.m_uiMask))
    {
        const bool twoSided = m_pTreeModel->GetAssets().AreBackFacesVisible(GetMaterial());
        const CSkin placed = MakeWorldCopy(*skin);
        for (const SSkinVertex& vertex : placed.GetVertices())
        {
            samples.Add(vertex.m_vPosition, vertex.m_vNormal, twoSided);
        }
    }
}

void CForceObject::ApplyAmbientOcclusion(SOcclusionResults& results)
{
    if (CSkin* const skin = FindOccludedSkin(results.m_iLod, results.m_uiMask))
    {
        for (SSkinVertexExtra& extra : skin->GetExtras())
        {
            // The results carry no vertex index and are handed out one after another. They fit
            // only if forces and vertices come in the order in which their samples were collected,
            // with no change of the vertex count in between.
            extra.m_sOcclusion = results.Take();
        }
        m_pDrawBuffers.reset();
    }
}

void CForceObject::ClearAmbientOcclusion()
{
    for (CSkin& skin : m_vLodMeshes)
    {
        skin.ApplyVertexRecords(true, true);
    }
    m_pDrawBuffers.reset();
}

// ---- Unwrapping

void CForceObject::AddUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    if (CSkin* const skin = !selectedOnly || IsSelected() ? FindExportedSkin(lod) : nullptr)
    {
        // Saved for RestoreTexCoords, because ApplyUnwrapRegions goes on to change the
        // coordinates.
        skin->SaveTexCoords();
        AddUnwrapRegion(SUnwrapSettings::Get().Meshes, regions, this, *skin, 0, GetMaterial(),
                        GetOcclusionParams(), false);
    }
}

void CForceObject::ApplyUnwrapRegions(int lod, bool selectedOnly, CUnwrapMap& regions)
{
    // The test must match the one in AddUnwrapRegions, so that a skin is remapped only if a region
    // was added for it.
    if (CSkin* const skin = !selectedOnly || IsSelected() ? FindExportedSkin(lod) : nullptr)
    {
        RemapTexCoordsToRegion(SUnwrapSettings::Get().Meshes, regions, this, *skin, 0,
                               GetMaterial());
    }
}

void CForceObject::RestoreTexCoords(int lod)
{
    if (CSkin* const skin = FindLodSkin(lod))
    {
        skin->RestoreTexCoords();
    }
}

// ---- Files

int CForceObject::WriteRawExportNode(KivXMLInterface& xml, int lod)
{
    // The return value is the number of geometry nodes written, which is 0 or 1.
    const CSkin* const skin = FindExportedSkin(lod);
    if (!skin)
    {
        return 0;
    }

    xml.BeginChild("Geometry");
    xml.SetStringAttribute("Type", "Mesh");
    xml.SetIntAttribute("MaterialID", m_pTreeModel->GetAssets().GetMaterialVariantIndex(
                                          GetMaterial(), false, false));
    xml.SetStringAttribute("Generator", GetExportName(*this));
    xml.SetStringAttribute("Node", GetExportName(*this));
    MakeWorldCopy(*skin).WriteRawExport(xml, {.m_sOcclusion = GetOcclusionParams()});
    xml.Parent();
    return 1;
}

void CForceObject::WriteRawExportMeshes(SRawBinaryFile& file)
{
    if (const CSkin* const skin = FindExportedSkin(0))
    {
        // These fields have no names in the file, so their order is the format: the type, the
        // export name once each for generator and node as in WriteRawExportNode, then the material
        // index. Only LOD 0 is written.
        file.WriteString("Mesh");
        file.WriteString(GetExportName(*this));
        file.WriteString(GetExportName(*this));
        file.WriteInt(
            m_pTreeModel->GetAssets().GetMaterialVariantIndex(GetMaterial(), false, false));
        MakeWorldCopy(*skin).WriteRawBinary(file, {.m_sOcclusion = GetOcclusionParams()});
    }
}

void CForceObject::WriteXml(KivXMLInterface& xml)
{
    const KivSysApp& app = KivSysApp::Get();
    // Autosaves and undo steps do without the meshes, as do hidden forces.
    if (!IsIncludedMesh() || IsHidden() || app.IsAutosaving() || app.IsApplyingUndo())
    {
        return;
    }

    const auto writeSkin = [&](int lod)
    {
        MakeWorldCopy(*FindLodSkin(lod))
            .SaveXml(xml, c_pSkinPrefix, {.m_bFull = true, .m_iMaterial = GetMaterial()});
    };
    writeSkin(0);
    if (m_nLodCount > 1)
    {
        xml.BeginChild("LODs");
        // LOD 0 is written outside this node and not counted: 3 LODs give a count of 2, with
        // levels 1 and 2.
        xml.SetIntAttribute("Count", m_nLodCount - 1);
        for (int lod = 1; lod < m_nLodCount; ++lod)
        {
            xml.BeginChild("LOD");
            xml.SetIntAttribute("Level", lod);
            writeSkin(lod);
            xml.Parent();
        }
        xml.Parent();
    }
}

/// Only the occlusion is read; the geometry comes from the mesh asset again.
void CForceObject::ReadXml(KivXMLInterface& xml)
{
    m_vLodMeshes.resize(m_nLodCount);
    m_vLodMeshes.front().LoadXml(xml, c_pSkinPrefix);
    if (xml.FindChild("LODs"))
    {
        xml.ForEachChild("LOD",
                         [&]
                         {
                             const int lod = xml.ReadIntAttribute("Level");
                             // A file may hold more levels than the model now has; the surplus is
                             // skipped. Level 0 was read above.
                             if (lod >= 1 && lod < m_nLodCount)
                             {
                                 m_vLodMeshes[lod].LoadXml(xml, c_pSkinPrefix);
                             }
                         });
        xml.Parent();
    }
    // The rebuild replaces the loaded vertices, while CopyGeometry lets the occlusion stand if the
    // vertex count still matches.
    m_bRebuildLodMeshes = true;
}
