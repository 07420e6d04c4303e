/*
 * Lays out a finished model as the bytes of one 3DM archive, built wholly in memory. Format writes
 * the signature, a comment, the tables one after another and an end chunk with the file's length.
 * Small wrappers nest chunks around callbacks, and the record writers put bare values inside them.
 * Records refer to one another by position or by name, so the order of the model's vectors
 * matters. Format3dmArchive makes a new writer for each call and gives nothing when the result is
 * too long.
 */
#include "3dm_exporter/archive/Archive.h"

#include "3dm_exporter/archive/ChunkWriter.h"

#include <limits>
#include <numbers>
#include <random>

namespace
{
// Exactly 32 characters, with the version right-aligned in the last eight, so the run of spaces
// must stay as it is.
constexpr std::string_view c_strSignature = "3D Geometry File Format        4";

/// Readers choose among record layouts by this date, written as yyyymmddn.
constexpr uint32_t c_uiFormatRevision = 201004190;

// A reader picks the class to build by these identifiers. They belong to the format and stay
// fixed, unlike the ones that WriteNewUuid draws for single records.
constexpr S3dmUuid c_sBitmapClass = {
    0x772E6FC1, {0xB17B, 0x4FC4}, {0x8F, 0x54, 0x5F, 0xDA, 0x51, 0x1D, 0x76, 0xD2}};
constexpr S3dmUuid c_sMaterialClass = {
    0x60B5DBBC, {0xE660, 0x11D3}, {0xBF, 0xE4, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0}};
constexpr S3dmUuid c_sTextureClass = {
    0xD6FF106D, {0x329B, 0x4F29}, {0x97, 0xE2, 0xFD, 0x28, 0x2A, 0x61, 0x80, 0x20}};
constexpr S3dmUuid c_sLayerClass = {
    0x95809813, {0xE985, 0x11D3}, {0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0}};
constexpr S3dmUuid c_sGroupClass = {
    0x721D9F97, {0x3645, 0x44C4}, {0x8B, 0xE6, 0xB2, 0xCF, 0x69, 0x7D, 0x25, 0xCE}};
constexpr S3dmUuid c_sMeshClass = {
    0x4ED7D4E4, {0xE947, 0x11D3}, {0xBF, 0xE5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xF0}};

constexpr uint32_t c_uiBlack = 0;
constexpr uint32_t c_uiWhite = 0x00FFFFFF;
constexpr uint32_t c_uiNoColor = 0xFFFFFFFF;
constexpr int32_t c_iNone = -1;
// The number that openNURBS takes to mean "not set"; it is recognised by its exact value.
constexpr double c_dUnset = -1.23432101234321e+308;

constexpr uint32_t c_uiMeshObjectType = 32;
constexpr int32_t c_iMillimetres = 2;
constexpr uint8_t c_uiFromLayer = 0;
constexpr uint8_t c_uiFromObject = 1;

// Views the vector's storage without a copy, so the view is good only until the vector changes or
// goes away. Elements reach the file as they lie in memory, which is why the byte order is
// asserted: two faces of four int32_t give 32 bytes.
template <typename T>
std::string_view BytesOf(const std::vector<T>& values)
{
    static_assert(std::endian::native == std::endian::little);
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

/// Lays a model out as the tables of an archive, whose order the format fixes.
class CArchiveWriter : private C3dmChunkWriter
{
public:
    std::string Format(const S3dmModel& model);

private:
    // The end marker lies inside the table's chunk and counts towards its length. A table without
    // records therefore has a length of 8: four bytes of type and four of value.
    template <typename TWrite>
    void WriteTable(E3dmChunk table, const TWrite& writeRecords)
    {
        WriteChunk(table,
                   [&]
                   {
                       writeRecords();
                       WriteValueChunk(E3dmChunk::EndOfTable, 0);
                   });
    }

    // Tables for which the model has nothing are still written, each with just its end marker, so
    // that the sequence stays complete.
    void WriteEmptyTables(std::initializer_list<E3dmChunk> tables)
    {
        for (const E3dmChunk table : tables)
        {
            WriteTable(table, [] {});
        }
    }

    /// A table with one record for each item; `writeItem` also gets the item's position.
    template <typename TItem, typename TArgument>
    void WriteRecords(E3dmChunk table, E3dmChunk record, const std::vector<TItem>& items,
                      void (CArchiveWriter::*writeItem)(TArgument, int))
    {
        WriteTable(table,
                   [&]
                   {
                       for (int index = 0; index < std::ssize(items); ++index)
                       {
                           // The position passed on is what materials, layers and groups store as
                           // their index, so records must be written in the order of the items.
                           WriteChunk(record, [&] { (this->*writeItem)(items[index], index); });
                       }
                   });
    }

    // Wraps one object: its class identifier, its data, then an end marker, all within the outer
    // chunk. By their type codes the identifier and the data each end with a checksum, while the
    // outer chunk has none.
    template <typename TWrite>
    void WriteClass(const S3dmUuid& id, const TWrite& writeData)
    {
        WriteChunk(E3dmChunk::Class,
                   [&]
                   {
                       WriteChunk(E3dmChunk::ClassId, [&] { WriteUuid(id); });
                       WriteChunk(E3dmChunk::ClassData, writeData);
                       WriteValueChunk(E3dmChunk::ClassEnd, 0);
                   });
    }

    /// An untyped chunk that starts with its version, 1.0.
    template <typename TWrite>
    void WriteBlock(const TWrite& writeContent)
    {
        WriteChunk(E3dmChunk::Anonymous,
                   [&]
                   {
                       // Major and minor are two 32-bit integers here, not the single packed byte
                       // of WriteVersion.
                       WriteArray(std::array<int32_t, 2>{1, 0});
                       writeContent();
                   });
    }

    void WriteProperties(const S3dmModel& model);
    void WriteUnits();
    // The unnamed position is there to fit the signature that WriteRecords calls.
    void WriteBitmap(const S3dmBitmap& bitmap, int);
    void WriteMaterial(const S3dmMaterial& material, int index);
    void WriteSurface(const S3dmMaterial& material, int index);
    void WriteTextures(const std::vector<S3dmTexture>& textures);
    void WriteTexture(const S3dmTexture& texture);
    void WriteLayer(const std::string& name, int index);
    void WriteGroup(const std::string& name, int index);
    void WriteObject(const S3dmObject& object, int);
    void WriteMesh(const S3dmMesh& mesh);
    void WriteAttributes(const S3dmObject& object);
    void WriteDefaultLineStyle();
    void WriteNewUuid();

    /// Identifiers must differ between files too, which may be imported into one model.
    std::mt19937 m_cRandom{std::random_device()()};
};

std::string CArchiveWriter::Format(const S3dmModel& model)
{
    using enum E3dmChunk;
    using namespace std::string_view_literals;

    // No chunk is open yet, so these bytes enter no checksum.
    WriteBytes(c_strSignature);
    // The sv suffix keeps the zero byte at the end, nine bytes in all; as a plain C string the
    // text would stop before it.
    WriteChunk(Comment, [&] { WriteBytes("Arbolix\x1A\0"sv); });
    WriteTable(PropertiesTable, [&] { WriteProperties(model); });
    WriteTable(SettingsTable, [&] { WriteChunk(UnitsAndTolerances, [&] { WriteUnits(); }); });
    WriteRecords(BitmapTable, BitmapRecord, model.m_vBitmaps, &CArchiveWriter::WriteBitmap);
    WriteEmptyTables({TextureMappingTable});
    WriteRecords(MaterialTable, MaterialRecord, model.m_vMaterials, &CArchiveWriter::WriteMaterial);
    WriteEmptyTables({LineTypeTable});
    // The single layer gets index 0, the one that WriteAttributes puts each object on.
    WriteRecords(LayerTable, LayerRecord, std::vector<std::string>{"Default"},
                 &CArchiveWriter::WriteLayer);
    WriteRecords(GroupTable, GroupRecord, model.m_vGroupNames, &CArchiveWriter::WriteGroup);
    WriteEmptyTables(
        {FontTable, DimensionStyleTable, LightTable, HatchPatternTable, InstanceDefinitionTable});
    WriteRecords(ObjectTable, ObjectRecord, model.m_vObjects, &CArchiveWriter::WriteObject);
    WriteEmptyTables({HistoryTable});
    // The value is the length of the whole file. Inside the callback Size() already counts this
    // chunk's type and length, so only the value's own four bytes are added: with 1000 bytes
    // before the chunk, Size() is 1008 and 1012 is written.
    WriteChunk(EndOfFile, [&] { Write<uint32_t>(Size() + sizeof(uint32_t)); });
    return Take();
}

void CArchiveWriter::WriteProperties(const S3dmModel& model)
{
    // The record layouts below have to agree with this revision, so the two change together.
    WriteValueChunk(E3dmChunk::FormatRevision, c_uiFormatRevision);
    WriteChunk(E3dmChunk::Application,
               [&]
               {
                   WriteVersion(1, 0);
                   WriteString(model.m_strApplicationName);
                   WriteString(model.m_strApplicationUrl);
                   WriteString(model.m_strApplicationDetails);
               });
}

void CArchiveWriter::WriteUnits()
{
    Write<int32_t>(100); // Version
    Write<int32_t>(c_iMillimetres);
    Write<double>(0.001);                    // Absolute tolerance
    // One degree in radians, about 0.01745.
    Write<double>(std::numbers::pi / 180.0); // Angle tolerance
    Write<double>(0.01);                     // Relative tolerance
}

void CArchiveWriter::WriteBitmap(const S3dmBitmap& bitmap, int)
{
    WriteClass(c_sBitmapClass,
               [&]
               {
                   WriteVersion(1, 0);
                   // EmbedTexture gives the bitmap and the texture the same name, and that name is
                   // the only link between them in the file.
                   WriteString(bitmap.m_strFileName);
                   // WriteBuffer puts the same checksum into its own header again; the layout has
                   // both.
                   Write<uint32_t>(Checksum3dm(bitmap.m_strBytes));
                   Write<int32_t>(1); // The bytes follow as a buffer.
                   WriteBuffer(bitmap.m_strBytes);
               });
}

void CArchiveWriter::WriteMaterial(const S3dmMaterial& material, int index)
{
    const auto writeContent = [&]
    {
        WriteSurface(material, index);
        // The textures get a block of their own, with its own length, and so stay out of the outer
        // block's checksum.
        WriteBlock([&] { WriteTextures(material.m_vTextures); });
    };
    WriteClass(c_sMaterialClass,
               [&]
               {
                   WriteVersion(2, 0);
                   WriteBlock(writeContent);
               });
}

// The fields carry no tags, so a reader goes by order and width alone. A field added, dropped or
// widened here shifts everything after it; the same holds for the other record writers.
void CArchiveWriter::WriteSurface(const S3dmMaterial& material, int index)
{
    WriteNewUuid();
    // Must equal the record's place in the table, because objects name their material by this
    // number.
    Write<int32_t>(index);
    WriteString(material.m_strName);
    WriteUuid({}); // Renderer
    Write<uint32_t>(material.m_uiAmbient);
    Write<uint32_t>(material.m_uiDiffuse);
    Write<uint32_t>(c_uiBlack); // Emission
    Write<uint32_t>(material.m_uiSpecular);
    Write<uint32_t>(c_uiWhite); // Reflection
    Write<uint32_t>(c_uiWhite); // Tint of what shows through
    Write<double>(1.0);         // Index of refraction
    Write<double>(0.0);         // Reflectivity
    Write<double>(material.m_dShine);
    // 0 is opaque and 1 fully clear. CreateMaterials takes it from the alpha of the diffuse
    // colour, whose top byte it masks off: an alpha of 128 gives 1 - 128/255, about 0.498.
    Write<double>(material.m_dTransparency);
}

void CArchiveWriter::WriteTextures(const std::vector<S3dmTexture>& textures)
{
    // The count stands in for an end marker; a material without textures writes a zero and nothing
    // more.
    Write<int32_t>(textures.size());
    for (const S3dmTexture& texture : textures)
    {
        WriteClass(c_sTextureClass, [&] { WriteBlock([&] { WriteTexture(texture); }); });
    }
}

void CArchiveWriter::WriteTexture(const S3dmTexture& texture)
{
    constexpr std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    constexpr std::array<double, 4> blendWeights = {1, 1, 0, 0};

    WriteNewUuid();
    Write<int32_t>(1); // Mapping channel
    WriteString(texture.m_strFileName);
    Write<uint8_t>(true); // Enabled
    // The enumerator goes into the file as a number, so the values of E3dmTextureType are part of
    // the format.
    Write<int32_t>(static_cast<int32_t>(texture.m_eType));
    Write<int32_t>(1);                           // Modulates the colour
    WriteArray(std::array<int32_t, 2>{1, 1});    // Linear filters
    WriteArray(std::array<int32_t, 3>{0, 0, 0}); // Repeats along u, v and w
    WriteArray(identity);
    Write<uint32_t>(c_uiNoColor);     // Border
    Write<uint32_t>(c_uiNoColor);     // Colour key
    WriteUuid({});                    // Mask texture
    // The element type sets the width in the file: {0, 1} would be two int32_t, 8 bytes in place
    // of 16.
    WriteArray(std::array{0.0, 1.0}); // Bump range
    Write<double>(1.0);               // Constant alpha
    WriteArray(blendWeights);
    Write<uint32_t>(c_uiBlack); // Constant colour
    WriteArray(blendWeights);
    Write<int32_t>(0); // Blend order
}

void CArchiveWriter::WriteLayer(const std::string& name, int index)
{
    WriteClass(c_sLayerClass,
               [&]
               {
                   WriteVersion(1, 5);
                   Write<int32_t>(0); // Neither hidden nor locked
                   Write<int32_t>(index);
                   Write<int32_t>(c_iNone); // IGES level
                   Write<int32_t>(c_iNone); // Material
                   Write<int32_t>(0);       // Unused
                   Write<uint32_t>(c_uiBlack);
                   WriteDefaultLineStyle();
                   WriteString(name);
                   Write<uint8_t>(true);         // Visible
                   Write<int32_t>(c_iNone);      // Line type
                   Write<uint32_t>(c_uiNoColor); // Plot colour
                   Write<double>(0.0);           // Plot weight
                   Write<uint8_t>(false);        // Locked
                   WriteNewUuid();
               });
}

void CArchiveWriter::WriteGroup(const std::string& name, int index)
{
    WriteClass(c_sGroupClass,
               [&]
               {
                   WriteVersion(1, 1);
                   // Group numbers start at c_iFirstGroupIndex, not at 0. AddObjects stores the
                   // same constant in its objects, so both sides must go on using it.
                   Write<int32_t>(c_iFirstGroupIndex + index);
                   WriteString(name);
                   WriteNewUuid();
               });
}

void CArchiveWriter::WriteObject(const S3dmObject& object, int)
{
    // The kind precedes the geometry, so a reader can pass over unwanted objects without decoding
    // them.
    WriteValueChunk(E3dmChunk::ObjectType, c_uiMeshObjectType);
    WriteClass(c_sMeshClass, [&] { WriteMesh(object.m_sMesh); });
    WriteChunk(E3dmChunk::ObjectAttributes, [&] { WriteAttributes(object); });
    WriteValueChunk(E3dmChunk::ObjectEnd, 0);
}

// The three vertex vectors must be equally long, since only the number of positions is written as
// the vertex count. ConvertMesh ensures this by adding one entry to each per vertex.
void CArchiveWriter::WriteMesh(const S3dmMesh& mesh)
{
    // Readers work out a box whose minimum lies above its maximum.
    constexpr std::array<float, 6> unknownBox = {1, 1, 1, -1, -1, -1};
    constexpr std::array<float, 4> unknownRectangle = {1, 1, -1, -1};
    constexpr std::array<double, 4> unsetDomain = {c_dUnset, c_dUnset, c_dUnset, c_dUnset};

    WriteVersion(3, 0);
    Write<int32_t>(mesh.m_vPositions.size());
    Write<int32_t>(mesh.m_vFaces.size());
    WriteArray(unsetDomain);          // Of the packed texture
    WriteArray(unsetDomain);          // Of the surface that was meshed
    WriteArray(std::array{0.0, 0.0}); // Size of that surface
    WriteArray(unknownBox);           // Positions
    WriteArray(unknownBox);           // Normals
    WriteArray(unknownRectangle);     // Texture coordinates
    Write<int32_t>(c_iNone);          // Whether the mesh is closed is not known.
    WriteZeros(5);                    // No meshing parameters and none of four curvature statistics

    // The width of one corner index. The faces follow bare, without the size and checksum that
    // WriteBuffer adds, so their length comes from the face count: 10 faces of 4 corners take 160
    // bytes.
    Write<int32_t>(sizeof(int32_t));
    WriteBytes(BytesOf(mesh.m_vFaces));
    // With a vertex count of 0 the buffers are left out altogether, even the empty ones.
    if (!mesh.m_vPositions.empty())
    {
        WriteBuffer(BytesOf(mesh.m_vPositions));
        WriteBuffer(BytesOf(mesh.m_vNormals));
        WriteBuffer(BytesOf(mesh.m_vTexCoords));
        // An empty buffer is just a size of 0, which keeps the place of the array that is absent.
        WriteBuffer({}); // Curvatures
        WriteBuffer({}); // Colours
    }
}

void CArchiveWriter::WriteAttributes(const S3dmObject& object)
{
    WriteVersion(1, 2);
    WriteNewUuid();
    Write<int32_t>(0); // Layer
    Write<int32_t>(object.m_iMaterial);
    Write<uint32_t>(c_uiBlack);
    WriteDefaultLineStyle();
    Write<int32_t>(1);              // Wire density
    Write<uint8_t>(0);              // Neither hidden nor locked
    Write<uint8_t>(c_uiFromLayer);  // Colour
    Write<uint8_t>(c_uiFromLayer);  // Line type
    // Taken from the layer, the material would be none, as WriteLayer sets it, and the index above
    // would have no effect.
    Write<uint8_t>(c_uiFromObject); // Material
    WriteString(object.m_strName);
    WriteString(""); // Web address
    // An object in no group writes a count of 0 with no indices after it.
    Write<int32_t>(object.m_vGroups.size());
    WriteArray(object.m_vGroups);
    Write<uint8_t>(true); // Visible
}

// Layers and object attributes share this run of 20 bytes: two 16-bit integers and two doubles.
void CArchiveWriter::WriteDefaultLineStyle()
{
    WriteArray(std::array<int16_t, 2>{0, 0}); // Style and pattern
    WriteArray(std::array{0.0, 1.0});         // Thickness and scale
}

// Four draws of 32 bits make the 16 bytes. Since the generator is seeded anew for each writer,
// exporting the same model twice gives files that differ in these places.
void CArchiveWriter::WriteNewUuid()
{
    for (int word = 0; word < 4; ++word)
    {
        Write<uint32_t>(m_cRandom());
    }
}
} // namespace

std::optional<std::string> Format3dmArchive(const S3dmModel& model)
{
    std::string bytes = CArchiveWriter().Format(model);
    // The limit is 2147483647 bytes, and the length is known only once everything is laid out.
    // Lengths in the chunks are 32 bits wide and would wrap in a still larger archive, but such a
    // result is dropped here.
    if (std::ssize(bytes) > std::numeric_limits<int32_t>::max())
    {
        return std::nullopt;
    }
    return bytes;
}
