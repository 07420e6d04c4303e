#pragma once

// The records that are passed to and from the operations of a node.

#include "math/KivBox.h"
#include "math/KivMatrix3.h"
#include "math/KivRay.h"
#include "math/KivVec4.h"
#include "nodes/SkinVertex.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CGenerator;
class KivXMLInterface;
struct SImmediateBufferSet;
struct SRawBinaryFile;

// What a child asks of its parent

/// A place on a parent's path, remembered so that a ray cast near it can skip the rest.
struct SSpineLocation
{
    int m_iPart = 0; ///< 0 is the trunk, 1 and 2 are the left and the right fork.
    int m_iSegment = 0;
    float m_fDistance = 0.0f; ///< Beyond the segment's start.
};

struct SChildFrameQuery
{
    float m_fPosition = 0.0f; ///< 0 at the parent's base, 1 at its tip.
    float m_fRoll = 0.0f;     ///< In turns.
    int m_iNumber = 0;        ///< The child's number, whose parity chooses the fork.
    const CGenerator* m_pGenerator = nullptr; ///< The child's, whose masks apply.
    bool m_bOnSurface = true;                 ///< A zone with a mesh answers for that mesh.
    SSpineLocation* m_pLocation = nullptr;    ///< Filled in when given.
    bool m_bPositionOnly = false; ///< The frames may be left out where no mask needs them.
};

struct SChildFrame
{
    KivVec3 m_vecPosition;
    KivMatrix3 m_matFrame;        ///< On the parent as it will be when fully grown.
    KivMatrix3 m_matPathFrame;    ///< On the parent as it is now.
    float m_fBaseDistance = 0.0f; ///< Along the branches from the base of the tree.
};

/// The room that a child has at its base. Negative when the parent has no surface.
struct SAttachmentRadius
{
    float m_fRadius = -1.0f;
    float m_fFullRadius = -1.0f; ///< When the parent is fully grown.
};

struct SPartInfo
{
    int m_iParts = 1;             ///< How many strands the node has beyond its fork.
    float m_fForkFraction = 1.0f; ///< Where it forks.
};

/// The branch wind that a child inherits.
struct SInheritedWind
{
    KivVec4 m_vecWind;
    int m_iLevel = 0;
};

struct SSurfaceQuery
{
    KivRay m_cRay{};
    float m_fReach = 0.0f; ///< A hit this near is good enough.
    const SSpineLocation* m_pHint = nullptr;
};

struct SSurfaceHit : SSkinHit
{
    int m_iPart = 0;
};

/// In frames of the timeline.
struct SGrowthRange
{
    int m_iStart = 0;
    int m_iEnd = 0;
};

// Drawing

inline constexpr int c_iAnyMaterial = -1;

/// Asks for the geometry of one render pass in immediate-mode buffers.
struct SGeometryRequest
{
    bool AcceptsMaterial(int material) const
    {
        return m_iMaterial == c_iAnyMaterial || m_iMaterial == material;
    }

    bool m_bRecurse = false;
    int m_iMaterial = c_iAnyMaterial;
    int m_iLod = 0;
    int m_iWindGroup = 0; ///< 1 or 2 in the leaf passes.
    SImmediateBufferSet* m_pBuffers = nullptr;

    /// When given, only selected nodes add geometry, and the edited ones add it here.
    SImmediateBufferSet* m_pEditedBuffers = nullptr;
};

/// Asks for the lines and points that show where the nodes are.
struct SMarkerRequest
{
    bool m_bRecurse = true;
    int m_iLod = 0;
    SImmediateBufferSet* m_pBuffers = nullptr;      ///< For markers that move with the wind.
    SImmediateBufferSet* m_pStillBuffers = nullptr; ///< For those that do not; may be null.
    bool m_bUnselectedToo = false;
    bool m_bMainBranchesOnly = false; ///< Nothing but the spines of the first two levels.
};

/// Asks a node to hand its skins to the model's render batches.
struct SBatchRequest
{
    int m_iLod = 0;
    int m_iThread = 0; ///< Which set of batches to add to.
    bool m_bSelectedOnly = false;
};

// Editing

struct SSpineHit
{
    float m_fPosition = -1.0f;
    float m_fRoll = -1.0f;
    int m_iPart = 0;
};

/// Where the bark of a branch begins.
struct SSpineBase
{
    KivVec3 m_vecPosition;
    float m_fTexcoordU = 0.0f;
    KivVec3 m_vecUp;
};

/// The outset of a hand-drawn stroke.
struct SStrokeStart
{
    KivVec3 m_vecPosition{};
    KivMatrix3 m_matFrame{};
    float m_fSpacing = 1.0f;
    bool m_bKeepOverrides = false; ///< Leaves the node's forces and perturbance as they are.
};

// Measuring

/// The sums from which the wind's anchor is found.
struct SOriginSum
{
    KivVec3 m_vecSum;
    int m_iCount = 0;
    float m_fLongest = 0.0f;
};

struct SCollisionCapsule
{
    KivVec3 m_vecStart;
    KivVec3 m_vecEnd;
    float m_fRadius = 0.0f;
};

struct SLeafSphere
{
    KivVec3 m_vecCenter;
    float m_fRadius = 0.0f;
};

/// The extremes among the nodes of a generator, against which a node judges whether it is worth
/// keeping at a coarser level of detail.
struct SLodBasis
{
    // Branches
    float m_fVolume = 0.0f;
    float m_fRadius = 0.0f;
    float m_fFrondArea = 0.0f;
    float m_fLength = 0.0f;

    // Leaves and zones
    float m_fLargestSize = 0.0f;
    float m_fSmallestSize = 0.0f;
};

/// A node's own skin of one pass, for callers that change it in place.
struct SAnchorInfo
{
    KivVec3 m_vecAnchor;
    int m_iMaterial = 0;
    std::vector<SSkinVertex*> m_vVertices;
    std::vector<int> m_vIndices;
};

struct SInstanceInfo
{
    int m_iMaterial = 0;
    int m_iVertexCount = 0;
    int m_iIndexCount = 0;
};

// Exporting

/// Material ids, by what an export may do with their textures.
struct SUsedAssets
{
    std::set<int> m_setCopy;
    std::set<int> m_setAtlas;
};

enum class ERawSection
{
    Geometries,
    Bones,
    Spines
};

/// One walk over the tree that writes a section of a raw file.
struct SRawExportWalk
{
    KivXMLInterface& m_cXml;
    int m_iLod = 0;
    ERawSection m_eSection = ERawSection::Geometries;
    bool m_bSelectedOnly = false;
    int m_iNextNumber = 0; ///< Each node that is written takes one.
};

/// One walk over the tree that writes a frame of a growth sequence.
struct SRawFrameWalk
{
    SRawBinaryFile& m_sFile;
    bool m_bSelectedOnly = false;
    int m_iNextNumber = 0;
};

/// The nearest ancestor that was written.
struct SRawParent
{
    int m_iSpineId = -1;
    std::string m_strName{};
};

/// What the instances of a world-building export are filed under.
enum class EInstanceNameSource
{
    MeshFilename,
    MeshName,
    MaterialName,
    GeneratorName
};

struct SMeshInstance
{
    KivVec3 m_vecPosition;
    KivMatrix3 m_matOrientation;
    float m_fScale = 1.0f;
};

struct SMeshInstances
{
    EInstanceNameSource m_eNameSource = EInstanceNameSource::GeneratorName;
    std::string m_strFolder{}; ///< File names are made relative to it.

    std::map<std::string, std::vector<SMeshInstance>> m_mapInstances{};
    KivBox m_cZoneBounds{};
};
