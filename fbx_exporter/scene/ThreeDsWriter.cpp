/*
 * Encodes a scene as nested 3DS chunks in memory and writes them to the file in one go.
 * WriteEditor comes first: it stores the materials and then the meshes, and on the way fills
 * m_vMaterialNames and m_vTree. Faces refer to materials through the former, and WriteKeyframer
 * turns the latter into the node hierarchy. The nesting of chunks follows C++ scopes, because a
 * CChunk completes its length when it is destroyed.
 */
#include "fbx_exporter/scene/ThreeDsWriter.h"

#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"
#include "fbx_exporter/scene/FbxOutputScene.h"
#include "fbx_exporter/scene/ThreeDsPieces.h"
#include "fbx_exporter/scene/UniqueNames.h"
#include "math/Saturate.h"

#include <cmath>
#include <limits>

namespace
{
enum class EChunk : uint16_t
{
    FileVersion = 0x0002,
    Color24 = 0x0011,
    Percentage = 0x0030,
    MasterScale = 0x0100,
    Editor = 0x3D3D,
    MeshVersion = 0x3D3E,
    Object = 0x4000,
    TriangleMesh = 0x4100,
    Points = 0x4110,
    Faces = 0x4120,
    FaceMaterial = 0x4130,
    TextureCoordinates = 0x4140,
    SmoothingGroups = 0x4150,
    MeshMatrix = 0x4160,
    Main = 0x4D4D,
    MaterialName = 0xA000,
    Ambient = 0xA010,
    Diffuse = 0xA020,
    Specular = 0xA030,
    Shininess = 0xA040,
    ShininessStrength = 0xA041,
    Transparency = 0xA050,
    Shading = 0xA100,
    TextureMap = 0xA200,
    SpecularMap = 0xA204,
    OpacityMap = 0xA210,
    BumpMap = 0xA230,
    MapFile = 0xA300,
    SelfIlluminationMap = 0xA33D,
    Material = 0xAFFF,
    Keyframer = 0xB000,
    ObjectNode = 0xB002,
    KeyframerHeader = 0xB00A,
    NodeHeader = 0xB010,
    InstanceName = 0xB011,
    Pivot = 0xB013,
    PositionTrack = 0xB020,
    RotationTrack = 0xB021,
    ScaleTrack = 0xB022,
    NodeId = 0xB030
};

// The order here is the order of the map chunks in a material. A channel without a texture gets
// none.
constexpr std::pair<EFbxChannel, EChunk> c_aMaps[] = {
    {EFbxChannel::Diffuse, EChunk::TextureMap},
    {EFbxChannel::Transparent, EChunk::OpacityMap},
    {EFbxChannel::Normal, EChunk::BumpMap},
    {EFbxChannel::Specular, EChunk::SpecularMap},
    {EFbxChannel::Emissive, EChunk::SelfIlluminationMap},
};

constexpr uint32_t c_uiFormatVersion = 3;
constexpr uint16_t c_uiKeyframerVersion = 5;
constexpr uint16_t c_uiPhongShading = 3;
constexpr uint16_t c_uiAllEdgesVisible = 7;
// Marks a node at the top of the tree, and so can't serve as the index of a node.
constexpr uint16_t c_uiNoParent = 0xFFFF;
constexpr size_t c_uiMaxObjectName = 10;
constexpr size_t c_uiMaxMaterialName = 16;
constexpr double c_fMaxShininessExponent = 128.0;

/// Opens a chunk, and fills in its length at the end of the scope.
class CChunk
{
public:
    CChunk(KivByteWriter& out, EChunk id) : m_cOut(out), m_uiStart(out.Size())
    {
        out.Write<uint16_t>(static_cast<uint16_t>(id));
        m_sLength = out.Reserve<uint32_t>();
    }

    ~CChunk() { m_cOut.Patch(m_sLength, static_cast<uint32_t>(m_cOut.Size() - m_uiStart)); }

    // A copy would patch the same length a second time, at whatever size the output had by then.
    CChunk(const CChunk&) = delete;
    CChunk& operator=(const CChunk&) = delete;

private:
    KivByteWriter& m_cOut;
    size_t m_uiStart;
    KivByteWriter::SSlot<uint32_t> m_sLength;
};

class CThreeDsEncoder
{
public:
    explicit CThreeDsEncoder(const CFbxOutputScene& scene) : m_cScene(scene) {}

    // The chunks are opened in WriteMain rather than here, so that all lengths are filled in
    // before the bytes are handed out. The view points into m_cOut and is valid only as long as
    // the encoder.
    std::string_view Encode()
    {
        WriteMain();
        return m_cOut.Bytes();
    }

private:
    /// An entry of the keyframer's node tree.
    struct STreeNode
    {
        std::string m_strName;
        bool m_bHasMesh = false;
        // An index into m_vTree, not a node id of the scene.
        size_t m_uiParent = c_uiNoParent;
        // Relative to the parent, and zero for the further pieces of a split mesh.
        FbxVector m_vTranslation = {};
    };

    void WriteMain()
    {
        const CChunk main(m_cOut, EChunk::Main);
        WriteNumberChunk(EChunk::FileVersion, c_uiFormatVersion);
        WriteEditor();

        // Meshes are stored in scene coordinates, so they are whole without the node tree.
        if (m_vTree.size() < c_uiNoParent)
        {
            WriteKeyframer();
        }
    }

    void WriteEditor()
    {
        const CChunk editor(m_cOut, EChunk::Editor);
        WriteNumberChunk(EChunk::MeshVersion, c_uiFormatVersion);
        // Materials must precede the nodes, since WriteFaces looks up their names.
        for (const SFbxSurfacePhong& surface : m_cScene.Materials())
        {
            WriteMaterial(surface);
        }

        // Some readers divide by this scale, so stating the unit here would resize the scene.
        WriteNumberChunk(EChunk::MasterScale, 1.0f);

        // Maps a node of the scene to its first entry in m_vTree. The root is never entered, so
        // its children find c_uiNoParent and end up at the top.
        std::vector<size_t> treeIndices(m_cScene.Nodes().size(), c_uiNoParent);
        // Parents come before their children in this order, so a parent's entry is known when a
        // child asks for it.
        for (const FbxNodeId id : m_cScene.DepthFirstOrder())
        {
            if (id != CFbxOutputScene::c_uiRoot)
            {
                const SFbxNode& node = m_cScene.Nodes()[id];
                // Taken before AddNode, which may append several entries for one node.
                treeIndices[id] = m_vTree.size();
                AddNode(node, treeIndices[node.m_uiParent]);
            }
        }
    }

    void WriteMaterial(const SFbxSurfacePhong& surface)
    {
        // One name is added per surface, in scene order, so a material's index in the scene is
        // also its index here.
        m_vMaterialNames.push_back(m_cMaterialNames.Take(NameOr(surface.m_strName, "Material")));

        const CChunk material(m_cOut, EChunk::Material);
        WriteTextChunk(EChunk::MaterialName, m_vMaterialNames.back());
        WriteColorChunk(EChunk::Ambient, surface.m_vAmbient);
        WriteColorChunk(EChunk::Diffuse, surface.m_vDiffuse);
        WriteColorChunk(EChunk::Specular, surface.m_vSpecular);
        // An exponent of 32 gives 32 / 128, or 25 percent; anything above 128 ends up as 100
        // percent.
        WriteShareChunk(EChunk::Shininess, surface.m_fShininessExponent / c_fMaxShininessExponent);
        WriteShareChunk(EChunk::ShininessStrength, 1.0);
        WriteShareChunk(EChunk::Transparency, surface.Transparency());
        WriteNumberChunk(EChunk::Shading, c_uiPhongShading);

        for (const auto& [channel, id] : c_aMaps)
        {
            if (const SFbxFileTexture* texture = surface.FindTexture(channel))
            {
                const CChunk map(m_cOut, id);
                WritePercentage(1.0);
                WriteTextChunk(EChunk::MapFile, texture->m_strRelativePath);
            }
        }
    }

    /// A mesh that needs several objects has the later ones as children of the first.
    void AddNode(const SFbxNode& node, size_t parent)
    {
        const SFbxMesh* mesh = node.Get<SFbxMesh>();
        const auto pieces = mesh ? SplitForThreeDs(*mesh) : std::vector<SThreeDsPiece>();
        const std::string wantedName = NameOr(node.m_strName, "Object");
        const size_t first = m_vTree.size();
        // Entered even without a mesh, so that children have a parent to refer to. Such a node
        // gets no object in the editor part, only an entry in the keyframer.
        m_vTree.push_back(
            {m_cObjectNames.Take(wantedName), !pieces.empty(), parent, node.m_vTranslation});

        for (const SThreeDsPiece& piece : pieces)
        {
            if (&piece != &pieces.front())
            {
                // With no translation of its own, the further piece stays at the place of the
                // first.
                m_vTree.push_back({m_cObjectNames.Take(wantedName), true, first});
            }
            // The last entry belongs to this piece in either case: the node itself for the first,
            // the one just added for the others. Object and tree entry thus carry the same name.
            // WriteObject must not append to m_vTree, as the name is passed by reference.
            WriteObject(m_vTree.back().m_strName, node, piece);
        }
    }

    void WriteObject(const std::string& name, const SFbxNode& node, const SThreeDsPiece& piece)
    {
        const CChunk object(m_cOut, EChunk::Object);
        WriteText(name);
        const CChunk triangleMesh(m_cOut, EChunk::TriangleMesh);
        WritePoints(node, piece);
        // Only the first UV set is written.
        if (const SFbxMesh& mesh = *node.Get<SFbxMesh>(); !mesh.m_vUvSets.empty())
        {
            WriteTextureCoordinates(mesh.m_vUvSets.front(), piece);
        }
        WriteMeshMatrix(node.m_vGlobalTranslation);
        WriteFaces(node, piece);
    }

    void WritePoints(const SFbxNode& node, const SThreeDsPiece& piece)
    {
        const CChunk points(m_cOut, EChunk::Points);
        WriteCount(piece.m_vCorners.size());
        const auto [x, y, z] = node.m_vGlobalTranslation;
        for (const SThreeDsPiece::SCorner& corner : piece.m_vCorners)
        {
            // Points lie in a flat array of three floats each, so point 4 starts at index 12.
            // Starting the product with size_t keeps it from being computed in 32 bits.
            const float* point = &node.Get<SFbxMesh>()->m_vPoints[size_t{3} * corner.m_iPoint];
            WriteFloats({point[0] + x, point[1] + y, point[2] + z});
        }
    }

    void WriteTextureCoordinates(const SFbxUvSet& set, const SThreeDsPiece& piece)
    {
        const CChunk coordinates(m_cOut, EChunk::TextureCoordinates);
        // Has to match the count and order in WritePoints, because a face uses the same index for
        // position and texture coordinate.
        WriteCount(piece.m_vCorners.size());
        for (const SThreeDsPiece::SCorner& corner : piece.m_vCorners)
        {
            m_cOut.WriteArray(std::span(&set.m_vCoordinates[size_t{2} * corner.m_iVertex], 2));
        }
    }

    void WriteMeshMatrix(const FbxVector& origin)
    {
        const CChunk matrix(m_cOut, EChunk::MeshMatrix);
        // Three unit axes, then the origin. The points already include this translation; the
        // matrix tells where the object's own origin lies among them.
        WriteFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, origin[0], origin[1], origin[2]});
    }

    void WriteFaces(const SFbxNode& node, const SThreeDsPiece& piece)
    {
        const CChunk faces(m_cOut, EChunk::Faces);
        WriteCount(piece.m_vTriangles.size());
        for (const auto& triangle : piece.m_vTriangles)
        {
            m_cOut.WriteArray(triangle);
            m_cOut.Write<uint16_t>(c_uiAllEdgesVisible);
        }

        // These groups and the smoothing chunk are nested in the faces chunk, after the last face.
        // A slot is an index into the node's materials, which in turn hold indices into the
        // scene's, so both must be in range.
        for (const auto& [slot, triangles] : piece.m_mapSlotTriangles)
        {
            const CChunk group(m_cOut, EChunk::FaceMaterial);
            WriteText(m_vMaterialNames[node.m_vMaterials[slot]]);
            WriteCount(triangles.size());
            m_cOut.WriteArray(triangles);
        }

        // One group will do: vertices are already split wherever the normals differ.
        const CChunk smoothing(m_cOut, EChunk::SmoothingGroups);
        // One 32-bit mask for each triangle, with just the lowest bit set.
        m_cOut.WriteArray(std::vector<uint32_t>(piece.m_vTriangles.size(), 1));
    }

    void WriteKeyframer()
    {
        const CChunk keyframer(m_cOut, EChunk::Keyframer);
        WriteKeyframerHeader();
        for (size_t index = 0; index < m_vTree.size(); ++index)
        {
            const STreeNode& node = m_vTree[index];
            const CChunk objectNode(m_cOut, EChunk::ObjectNode);
            // The position in m_vTree is the id that the parent field of other nodes refers to.
            WriteNumberChunk(EChunk::NodeId, static_cast<uint16_t>(index));
            WriteNodeHeader(node);
            // The header of a node without a mesh holds a fixed marker, so its real name needs
            // this separate chunk.
            if (!node.m_bHasMesh)
            {
                WriteTextChunk(EChunk::InstanceName, node.m_strName);
            }
            WriteZeroPivot();

            // The translation relative to the parent, whereas WritePoints uses the global one.
            const auto [x, y, z] = node.m_vTranslation;
            WriteStillTrack(EChunk::PositionTrack, {x, y, z});
            WriteStillTrack(EChunk::RotationTrack, {0, 0, 0, 1}); // Angle, then axis.
            WriteStillTrack(EChunk::ScaleTrack, {1, 1, 1});
        }
    }

    void WriteKeyframerHeader()
    {
        const CChunk header(m_cOut, EChunk::KeyframerHeader);
        m_cOut.Write<uint16_t>(c_uiKeyframerVersion);
        WriteText("Arbolix");
        m_cOut.Write<uint32_t>(0); // Frames
    }

    void WriteNodeHeader(const STreeNode& node)
    {
        const CChunk header(m_cOut, EChunk::NodeHeader);
        WriteText(node.m_bHasMesh ? node.m_strName : "$$$DUMMY");
        m_cOut.Write<uint32_t>(0); // Flags
        // c_uiNoParent passes through the 16-bit cast unchanged, and real parents are smaller, as
        // WriteMain has checked the size of the tree.
        WriteCount(node.m_uiParent);
    }

    void WriteZeroPivot()
    {
        const CChunk pivot(m_cOut, EChunk::Pivot);
        WriteFloats({0, 0, 0});
    }

    // Describes a value that doesn't move, as a track with a single key at frame 0. The fields
    // before the value take 20 bytes, so a position track is 6 + 20 + 12 = 38 bytes long.
    void WriteStillTrack(EChunk id, std::initializer_list<double> value)
    {
        const CChunk track(m_cOut, id);
        m_cOut.Write<uint16_t>(0); // Loop flags
        m_cOut.Write<uint64_t>(0); // Unused
        m_cOut.Write<uint32_t>(1); // Key count
        m_cOut.Write<uint32_t>(0); // Frame of the key
        m_cOut.Write<uint16_t>(0); // Spline flags of the key
        WriteFloats(value);
    }

    static std::string NameOr(const std::string& name, const char* fallback)
    {
        return name.empty() ? fallback : name;
    }

    // Narrows without a check. Counts of corners and triangles fit because
    // SThreeDsPiece::c_uiMaxCount is 65535.
    void WriteCount(size_t count) { m_cOut.Write<uint16_t>(static_cast<uint16_t>(count)); }

    void WriteText(std::string_view text)
    {
        m_cOut.WriteBytes(text);
        m_cOut.WriteZeros(1);
    }

    void WriteFloats(std::initializer_list<double> values)
    {
        for (const double value : values)
        {
            m_cOut.Write<float>(static_cast<float>(value));
        }
    }

    void WritePercentage(double share)
    {
        // Clamped before scaling, so the result lies between 0 and 100: 0.256 gives 26, and 1.7
        // gives 100.
        const double percent = std::round(std::clamp(share, 0.0, 1.0) * 100.0);
        WriteNumberChunk(EChunk::Percentage, SaturateToInt<uint16_t>(percent));
    }

    // The type of the argument decides how many bytes are written, so changing the type of a
    // constant passed here changes the file's layout.
    template <typename T>
    void WriteNumberChunk(EChunk id, T value)
    {
        const CChunk chunk(m_cOut, id);
        m_cOut.Write<T>(value);
    }

    void WriteTextChunk(EChunk id, std::string_view text)
    {
        const CChunk chunk(m_cOut, id);
        WriteText(text);
    }

    void WriteShareChunk(EChunk id, double share)
    {
        const CChunk chunk(m_cOut, id);
        WritePercentage(share);
    }

    void WriteColorChunk(EChunk id, const FbxVector& color)
    {
        const CChunk chunk(m_cOut, id);
        // The color is a chunk of its own within the named one: 6 + 6 bytes of headers and three
        // of color, 15 in all.
        const CChunk bytes(m_cOut, EChunk::Color24);
        for (const double channel : color)
        {
            // Rounded rather than cut off: 0.5 gives 127.5 and is stored as 128.
            m_cOut.Write<uint8_t>(SaturateToInt<uint8_t>(std::round(channel * 255.0)));
        }
    }

    const CFbxOutputScene& m_cScene;
    KivByteWriter m_cOut;
    CUniqueNames m_cObjectNames{c_uiMaxObjectName};
    CUniqueNames m_cMaterialNames{c_uiMaxMaterialName};
    std::vector<std::string> m_vMaterialNames; ///< By material of the scene.
    std::vector<STreeNode> m_vTree;
};
} // namespace

bool WriteThreeDs(const CFbxOutputScene& scene, KivAtomicFile& file)
{
    CThreeDsEncoder encoder(scene);
    const std::string_view bytes = encoder.Encode();
    // The main chunk spans all the bytes, so if its length fits 32 bits, those of the chunks
    // inside do too. Beyond that the lengths have been truncated, and nothing is passed to the
    // file.
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
    {
        return false;
    }
    file.Write(bytes);
    return true;
}
