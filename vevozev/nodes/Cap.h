#pragma once

#include "nodes/NodePropertyValue.h"
#include "nodes/Skin.h"
#include "nodes/SpinePoint.h"
#include "nodes/TexCoordSettings.h"

#include <functional>
#include <optional>

class CTreeModel;

/// What shapes a cap besides its own settings.
struct SCapSurroundings
{
    /// The displacement map at (u, v).
    std::function<float(float, float)> m_fnSample = [](float, float) { return 0.5f; };

    /// The height of the map's peaks, scaled by a curve over the distance from the centre: 1 is
    /// the rim.
    float m_fAmount = 0.0f;
    std::function<float(float)> m_fnAmountCurve = [](float) { return 1.0f; };

    float m_fGrowth = 1.0f; ///< Scales the displacement and the slope.
    bool m_bQuads = false;
};

/// The disc that closes the end of a branch: rings that shrink from the branch's last ring to one
/// vertex at the centre.
///
/// Building it also moves that last ring onto the disc's rim. A cap with a border is narrower than
/// the branch, and fills in the lip: one more ring, which the branch skin holds behind its last.
/// The branch sets the public members anew before each build.
class CCap
{
public:
    /// Turns and tiles the displacement map about the cap's centre. The angle is in radians.
    void SetDisplacementMapping(float uOffset, float vOffset, float tile, float angle);

    void Build(CSkin& branchSkin, const CTreeModel& model, int source, int material, float growth);
    void Build(CSkin& branchSkin, const SCapSurroundings& surroundings);

    /// What collapses goes to the end of the path at the next level of detail. The end of the
    /// branch takes the cap with it.
    void SetLodPositions(CSkin& branchSkin, bool collapseCap, bool collapseEnd);

    /// The rings come outermost first, and the centre last.
    CSkin& GetSkin() { return m_cSkin; }
    const CSkin& GetSkin() const { return m_cSkin; }

    int ExtractMesh(std::vector<SSkinVertex>& vertices, std::vector<int>& indices) const
    {
        return m_cSkin.ExtractMesh(vertices, indices);
    }

    void CollectSamplePoints(SOcclusionSamples& samples) const;
    void StoreVertexRecords(SOcclusionResults& results);

    void SaveXml(KivXMLInterface& xml, const SSkinXmlOptions& options = {}) const;
    void LoadXml(KivXMLInterface& xml);

    const SSpinePoint* m_pSpineVertex = nullptr; ///< The last point of the path.
    int m_nNumRings = 0;                         ///< The centre counts; below 2 there is no cap.

    float m_fAngle = 0.0f;  ///< In radians. Turns the texture and the slope.
    float m_fSlope = 0.0f;  ///< The rise across the disc, in end radii.
    float m_fBorder = 0.0f; ///< The share of the radius by which the disc is narrower.
    float m_fOffset = 0.0f; ///< Pushes a disc with a border along the branch.
    float m_fScale = 1.0f;  ///< The node's.
    float m_fTextureScale = 1.0f;
    std::optional<SNodePropertyValue> m_sDisplacementAmount;

    // How the bark goes on where the cap lengthens the branch
    STexCoordSettings m_sBaseTexCoordSettings;
    STexCoordSettings m_sDetailTexCoordSettings;
    float m_fLengthReference = 0.0f; ///< The length of the branch up to the cap.
    float m_fVPerLength = 1.0f;

private:
    int GetRingSize() const { return m_pSpineVertex->m_iRingCount - 1; }
    int GetCenterIndex() const { return (m_nNumRings - 1) * GetRingSize(); }

    /// Columns wrap around, and every column of the innermost ring is the centre.
    int GetVertexIndex(int ring, int column) const;

    /// 0 at the rim and 1 at the centre.
    float GetInwardFraction(int ring) const;

    void BuildTriangles();
    void BuildQuads();
    float SampleDisplacement(const SCapSurroundings& surroundings, const KivVector2& uv) const;
    std::vector<float> SampleRelief(const SCapSurroundings& surroundings) const;
    void PlaceVertices(CSkin& branchSkin, const SCapSurroundings& surroundings);
    void JoinEndRing(CSkin& branchSkin, int column, float height) const;
    void ExtendBark(SSkinVertex& vertex, float length) const;
    void ComputeNormals();
    void ApplyBorder();
    void BuildLip(CSkin& branchSkin) const;

    CSkin m_cSkin;
    KivVector2 m_vDisplacementOffset;
    KivVector2 m_vDisplacementAxis{1.0f, 0.0f}; ///< Where the mapping takes the u axis.
};
