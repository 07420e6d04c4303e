/*
 * Loads a scene file through Assimp and answers for its triangles, length and cameras at a chosen
 * frame. The constructor screens the file before importing it; if any step refuses, the context
 * stays null and the queries give empty results. SetFrame stores a time in the context, and each
 * later extraction or camera query samples the node animations at that time, so it has to come
 * first. Cameras are found by name, and the last one applied is remembered for the aspect query.
 */
#include "assets/FbxScene.h"

#include "assets/SceneTextCheck.h"
#include "core/KivPrint.h"

#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivText.h"
#include "gl/Gl.h"
#include "math/Saturate.h"
#include "math/Scalar.h"
#include "scene/VertexWelder.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <span>
#include <stdexcept>

// The importer library is built with its internal checks on, and a check that a damaged file
// breaks ends the whole program. It calls this to report one; defined here, it takes the place of
// the library's own, and the exception turns the failed check into a file that is not read: the
// importer catches it and answers with no scene.
namespace Assimp
{
[[noreturn]] void aiAssertViolation(const char* failedExpression, const char* file, int line);

void aiAssertViolation(const char* failedExpression, const char* /*file*/, int /*line*/)
{
    throw std::runtime_error(failedExpression);
}
} // namespace Assimp

namespace
{

// Serves both as the rate of the frame numbers callers pass and as the tick rate of animations
// that state none.
constexpr double c_fFramesPerSecond = 30.0;

/// For a camera whose file gives none.
constexpr float c_fDefaultAspect = 720.0f / 486.0f;

/// Far larger than the scenes that trees are made of; a larger file would take more memory than
/// there is.
constexpr size_t c_uiMostSceneBytes = size_t(512) << 20;

/// The importer knows dozens of other formats, whose readers we do not want to answer for.
bool IsSceneFile(const std::string& path)
{
    const std::string extension = ExtensionOfPath(path);
    return EqualsNoCase(extension, "fbx") || EqualsNoCase(extension, "dae") ||
           EqualsNoCase(extension, "3ds");
}

KivVec3 ToKiv(const aiVector3D& v)
{
    return {v.x, v.y, v.z};
}

KivMatrix4 ToKiv(const aiMatrix4x4& m)
{
    // Assimp keeps the translation in the fourth column, so each vector here gathers one column
    // from rows a, b and c. The bottom row is dropped.
    return KivMatrix4(KivMatrix3({m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}),
                      {m.a4, m.b4, m.c4});
}

double TicksPerSecond(const aiAnimation& animation)
{
    return animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond : c_fFramesPerSecond;
}

/// Sets `value` to what the keys give at `tick`; without keys it stays.
template <typename TKey, typename TValue>
void SampleKeys(std::span<const TKey> keys, double tick, TValue& value)
{
    if (keys.empty())
    {
        return;
    }
    // Finds the first key later than the tick, which needs keys sorted by time. The key before it
    // is then at or before the tick, so the divisor below is above zero even where keys share a
    // time. With keys at 0 and 10, tick 4 blends by 0.4.
    const auto next = std::ranges::upper_bound(keys, tick, {}, &TKey::mTime);
    if (next == keys.begin() || next == keys.end())
    {
        // Outside the keys the nearest end value is held, not extrapolated.
        value = (next == keys.begin() ? keys.front() : keys.back()).mValue;
        return;
    }
    const TKey& previous = *(next - 1);
    const auto blend = static_cast<float>((tick - previous.mTime) / (next->mTime - previous.mTime));
    Assimp::Interpolator<TKey>()(value, previous, *next, blend);
}

aiMatrix4x4 SampleChannel(const aiNodeAnim& channel, double tick, const aiMatrix4x4& rest)
{
    aiVector3D scaling;
    aiQuaternion rotation;
    aiVector3D position;
    // The node's resting matrix supplies whichever of the three parts has no keys.
    rest.Decompose(scaling, rotation, position);
    SampleKeys<aiVectorKey>({channel.mScalingKeys, channel.mNumScalingKeys}, tick, scaling);
    SampleKeys<aiQuatKey>({channel.mRotationKeys, channel.mNumRotationKeys}, tick, rotation);
    SampleKeys<aiVectorKey>({channel.mPositionKeys, channel.mNumPositionKeys}, tick, position);
    return {scaling, rotation.Normalize(), position};
}

KivVec3 FiniteOrZero(const KivVec3& v)
{
    // A broken normal or texture coordinate becomes zero and the triangle survives, while a broken
    // position costs the whole triangle in AddTriangles.
    return v.IsFinite() ? v : KivVec3();
}

SMeshVertex MakeCorner(const aiMesh& mesh, unsigned index, const KivMatrix4& world)
{
    const auto texCoord = [&](unsigned set)
    {
        return mesh.HasTextureCoords(set)
                   ? DropZ(FiniteOrZero(ToKiv(mesh.mTextureCoords[set][index])))
                   : KivVector2();
    };

    SMeshVertex vertex;
    vertex.Position = world.TransformPoint(ToKiv(mesh.mVertices[index]));
    vertex.Normal = mesh.HasNormals()
                        ? FiniteOrZero(world.TransformNormal(ToKiv(mesh.mNormals[index])))
                        : c_vecUnitZ;
    vertex.TexCoord = texCoord(0);
    vertex.AuxA = texCoord(1);
    return vertex;
}

void AddTriangles(const aiMesh& mesh, const KivMatrix4& world, CVertexWelder& welder)
{
    for (const aiFace& face : std::span(mesh.mFaces, mesh.mNumFaces))
    {
        // Triangulation leaves points and lines as faces of one or two indices.
        if (face.mNumIndices != 3)
        {
            continue;
        }
        std::array<SMeshVertex, 3> corners;
        std::transform(face.mIndices, face.mIndices + 3, corners.begin(),
                       [&](unsigned index) { return MakeCorner(mesh, index, world); });
        // All three corners are checked before any is handed over. Adding only some would shift
        // the grouping of every later index by threes.
        if (std::ranges::all_of(corners, &KivVec3::IsFinite, &SMeshVertex::Position))
        {
            std::ranges::for_each(corners, [&welder](const SMeshVertex& corner)
                                  { welder.AddCorner(corner); });
        }
    }
}

KivMatrix4 MakeView(const aiCamera& camera, const KivMatrix4& world)
{
    // The camera's own axes are built first and inverted at the end, as OpenGL looks along
    // negative Z. Looking along (0, 0, -1) with up (0, 1, 0) gives back (0, 0, 1) and right (1, 0,
    // 0). Up is worked out again from those two, so it is perpendicular even if the file's is not.
    const KivVec3 back = -world.TransformDirection(ToKiv(camera.mLookAt)).Normalized();
    const KivVec3 right = Cross(world.TransformDirection(ToKiv(camera.mUp)), back).Normalized();
    KivMatrix4 view(KivMatrix3(right, Cross(back, right), back),
                    world.TransformPoint(ToKiv(camera.mPosition)));
    view.Invert();
    return view;
}

} // namespace

// The imported scene and the playback state. Node, mesh and camera pointers used by the methods
// belong to m_pScene and live as long as it does.
struct CFbxScene::SContext
{
    std::span<aiAnimation* const> GetAnimations() const
    {
        return {m_pScene->mAnimations, m_pScene->mNumAnimations};
    }
    std::span<aiCamera* const> GetCameras() const
    {
        return {m_pScene->mCameras, m_pScene->mNumCameras};
    }

    aiMatrix4x4 GetLocalMatrix(const aiNode& node) const
    {
        // Some files give each object an animation of its own.
        for (const aiAnimation* animation : GetAnimations())
        {
            for (const aiNodeAnim* channel :
                 std::span(animation->mChannels, animation->mNumChannels))
            {
                // The first channel with the node's name wins; a node without one keeps its fixed
                // matrix. The time is kept in seconds because each animation may have its own tick
                // rate.
                if (channel->mNodeName == node.mName)
                {
                    return SampleChannel(*channel, m_fSeconds * TicksPerSecond(*animation),
                                         node.mTransformation);
                }
            }
        }
        return node.mTransformation;
    }

    /// The root's matrix is left out: it is the importer's change of axes and units.
    KivMatrix4 GetWorldMatrix(const aiNode* node) const
    {
        // Climbs from the node towards the root, each parent multiplied on the right. A null node
        // gives the identity.
        KivMatrix4 world;
        for (; node != nullptr && node != m_pScene->mRootNode; node = node->mParent)
        {
            world = world * ToKiv(GetLocalMatrix(*node));
        }
        return world;
    }

    void ExtractGeometry(const aiNode& node, SMeshGeometry& geometry) const
    {
        const KivMatrix4 world = GetWorldMatrix(&node);
        // Each node has its own welder, so corners are not merged across nodes. The children
        // follow their parent, adding to the same geometry.
        CVertexWelder welder;
        for (const unsigned mesh : std::span(node.mMeshes, node.mNumMeshes))
        {
            AddTriangles(*m_pScene->mMeshes[mesh], world, welder);
        }
        std::ranges::copy(welder.Finish(geometry.Vertices), std::back_inserter(geometry.Indices));

        for (const aiNode* child : std::span(node.mChildren, node.mNumChildren))
        {
            ExtractGeometry(*child, geometry);
        }
    }

    std::unique_ptr<aiScene> m_pScene;
    // Kept from 0 to m_fDuration by SetFrame.
    double m_fSeconds = 0.0;
    double m_fDuration = 0.0;
    std::string m_strCamera;
};

CFbxScene::CFbxScene(const std::string& path)
{
    if (!IsSceneFile(path) || !FileExists(path))
    {
        return;
    }
    // The importer reads a file whole, and takes several times its size to hold the scene.
    if (RegularFileSize(path).value_or(SIZE_MAX) > c_uiMostSceneBytes)
    {
        KivPrintf("<warning>The mesh [%s] is not read: it is larger than %zu MB.\n", path.c_str(),
                  c_uiMostSceneBytes >> 20);
        return;
    }
    if (EqualsNoCase(ExtensionOfPath(path), "dae"))
    {
        const std::string refusal =
            RefuseSceneText(ReadWholeFile(path, c_uiMostSceneBytes).value_or(""));
        if (!refusal.empty())
        {
            KivPrintf("<warning>The mesh [%s] is not read: %s.\n", path.c_str(), refusal.c_str());
            return;
        }
    }
    Assimp::Importer importer;
    // Otherwise Assimp may make up a mesh to show the skeleton of a file without meshes, and it
    // would be extracted as geometry.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    if (importer.ReadFile(path, aiProcess_ValidateDataStructure | aiProcess_Triangulate |
                                    aiProcess_GenNormals) == nullptr)
    {
        return;
    }

    m_pContext = std::make_unique<SContext>();
    // Takes ownership from the importer, which would otherwise delete the scene when this
    // constructor ends.
    m_pContext->m_pScene.reset(importer.GetOrphanedScene());
    for (const aiAnimation* animation : m_pContext->GetAnimations())
    {
        // The longest animation sets the length, compared in seconds since tick rates may differ.
        m_pContext->m_fDuration =
            std::max(m_pContext->m_fDuration, animation->mDuration / TicksPerSecond(*animation));
    }
    if (const std::vector<std::string> cameras = GetCameraNames(); !cameras.empty())
    {
        m_pContext->m_strCamera = cameras.front();
    }
}

// Defined here because deleting the context needs the complete SContext.
CFbxScene::~CFbxScene() = default;

bool CFbxScene::IsLoaded() const
{
    return m_pContext != nullptr;
}

void CFbxScene::ExtractGeometry(SMeshGeometry& geometry) const
{
    if (IsLoaded())
    {
        m_pContext->ExtractGeometry(*m_pContext->m_pScene->mRootNode, geometry);
    }
}

void CFbxScene::SetFrame(int frame)
{
    if (IsLoaded())
    {
        // For a scene of 2 seconds, frame 90 means 3 seconds and is held at 2; negative frames
        // become 0.
        m_pContext->m_fSeconds = Clamp(frame / c_fFramesPerSecond, 0.0, m_pContext->m_fDuration);
    }
}

int CFbxScene::GetLastFrame() const
{
    return IsLoaded() ? SaturateToInt(std::round(m_pContext->m_fDuration * c_fFramesPerSecond)) : 0;
}

std::vector<std::string> CFbxScene::GetCameraNames() const
{
    std::vector<std::string> names;
    if (IsLoaded())
    {
        for (const aiCamera* camera : m_pContext->GetCameras())
        {
            // GetCameraView uses a name's position as the camera's index, so no camera may be
            // skipped, even an unnamed one.
            names.emplace_back(camera->mName.C_Str());
        }
    }
    return names;
}

std::optional<SFbxCameraView> CFbxScene::GetCameraView(const std::string& name) const
{
    const std::vector<std::string> names = GetCameraNames();
    // Of several cameras with the same name, the first is taken.
    const auto found = std::ranges::find(names, name);
    if (found == names.end())
    {
        return std::nullopt;
    }

    const aiCamera& camera = *m_pContext->GetCameras()[found - names.begin()];
    const aiNode* node = m_pContext->m_pScene->mRootNode->FindNode(camera.mName);
    const float aspect = camera.mAspect > 0.0f ? camera.mAspect : c_fDefaultAspect;
    // The horizontal angle is turned into the vertical one in degrees that gluPerspective takes.
    // At 90 degrees and an aspect of 2, tan 45 is 1, halved to 0.5, which gives about 53.1
    // degrees.
    return SFbxCameraView{
        .m_cView = MakeView(camera, m_pContext->GetWorldMatrix(node)),
        .m_fFieldOfView =
            ToDegrees(2.0f * std::atan(std::tan(0.5f * camera.mHorizontalFOV) / aspect)),
        .m_fAspect = aspect,
        .m_fNear = camera.mClipPlaneNear,
        .m_fFar = camera.mClipPlaneFar,
    };
}

std::optional<SFbxCameraView> CFbxScene::ApplyCamera(const std::string& name)
{
    const std::optional<SFbxCameraView> view = GetCameraView(name);
    // An unknown name leaves both the remembered camera and the OpenGL matrices as they were.
    // Otherwise both matrices are replaced and the modelview mode stays selected.
    if (view)
    {
        m_pContext->m_strCamera = name;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(view->m_fFieldOfView, view->m_fAspect, view->m_fNear, view->m_fFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view->m_cView.Data());
    }
    return view;
}

float CFbxScene::GetCameraAspect() const
{
    // The load check comes first because the context is null without a scene. With no camera to
    // ask, the answer is -1.
    const std::optional<SFbxCameraView> view =
        IsLoaded() ? GetCameraView(m_pContext->m_strCamera) : std::nullopt;
    return view ? view->m_fAspect : -1.0f;
}
