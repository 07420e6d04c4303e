#pragma once

#include "gl/KivGeometryBuffer.h"
#include "math/KivVec4.h"

#include <array>

// The generic attributes under which a shader finds the parts of a vertex. They are also sent as
// `gl_Vertex`, `gl_Normal`, `gl_Color` and `gl_MultiTexCoord0` to 7.
inline constexpr int c_iPositionAttribute = 0;
inline constexpr int c_iNormalAttribute = 2;
inline constexpr int c_iColorAttribute = 3;
inline constexpr int c_iFirstTexCoordAttribute = 8;
inline constexpr int c_iTexCoordLayerCount = 8;

/// Collects vertices in the manner of `glBegin`: set the current colour, normal and texture
/// coordinates, then add a vertex, which takes a copy of them.
///
/// Vertices hold only the parts that were ever set. If one is first set midway, earlier vertices
/// get its default: opaque black, the normal (0, 0, 1), coordinates of 0.
class KivImmediateModeBuffer : public KivGeometryBuffer
{
public:
    explicit KivImmediateModeBuffer(int expectedVertices = 0);

    /// Starts a new fill and keeps the memory. Needs no context.
    void Reset();

    void Vertex3(float x, float y, float z);
    void Vertex3v(const KivVec3& position) { Vertex3(position.x, position.y, position.z); }

    void Normal3(float x, float y, float z);
    void Normal3v(const KivVec3& normal) { Normal3(normal.x, normal.y, normal.z); }

    void Color4(float red, float green, float blue, float alpha);

    /// A layer keeps the most components it was ever given; those not given keep their values.
    void TexCoord2(int layer, float s, float t);
    void TexCoord3(int layer, float s, float t, float r);
    void TexCoord3v(int layer, const KivVec3& coordinates);
    void TexCoord4(int layer, float s, float t, float r, float q);
    void TexCoord4v(int layer, const KivVec4& coordinates);

    void FinishVertices() override;
    int GetNumVertices() const override { return m_nNumVertices; }

private:
    /// The parts of an interleaved vertex, in their order.
    enum EPart
    {
        Position,
        Color,
        Normal,
        FirstLayer,
        PartCount = FirstLayer + c_iTexCoordLayerCount,
    };

    /// Where a part lies in a vertex, in words of four bytes. An absent part has size 0.
    struct SPartLayout
    {
        int m_iOffset = 0;
        int m_nSize = 0;
    };

    void BindVertexArrays() const override;
    void BindConventionalArrays(bool forProgram) const;
    void BindGenericArrays() const;
    const void* AddressOf(int part) const;
    int GetStride() const;

    template <size_t Size>
    void SetLayer(const char* operation, int layer, const std::array<float, Size>& values);
    template <typename TWord, size_t Size>
    void SetPart(int part, const std::array<TWord, Size>& values);
    void WidenPart(int part, int size);
    void DropUpload();

    std::array<SPartLayout, PartCount> m_aLayout;
    std::vector<uint32_t> m_vCurrent;  ///< The next vertex, already interleaved.
    std::vector<uint32_t> m_vVertices; ///< Emptied by a successful upload.
    KivGlObject m_cVertexBuffer{KivGlObject::EKind::Buffer};
    int m_nNumVertices = 0;
    int m_nReserveCount = 0;
};
