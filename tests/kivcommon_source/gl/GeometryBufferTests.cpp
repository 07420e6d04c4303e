/*
 * Draws small pictures off screen and reads back their pixels to check KivImmediateModeBuffer.
 * Vertices and indices are gathered first, FinishVertices and FinishIndices then place them in
 * buffer objects or leave them in memory as m_bUseVertexBuffers says, and DrawIndexed draws them
 * from either place. Most pictures consist of three squares side by side, so one pixel of each
 * tells what was drawn there. Further tests compare the result with direct OpenGL calls, read the
 * attributes through shaders, and provoke failed uploads and wrong arguments.
 */
#include "gl/Gl.h"
#include "gl/KivImmediateModeBuffer.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

#include <utility>

namespace
{
constexpr int c_iSide = 8;
constexpr int c_iArea = c_iSide * c_iSide;

/// A square in the given column of the picture, with whatever values are current.
void AddSquare(KivImmediateModeBuffer& buffer, int column)
{
    for (const KivVector2 corner : {KivVector2(0, 0), {1, 0}, {1, 1}, {0, 1}})
    {
        // The number of vertices so far is the index that the next vertex will get, so the index
        // has to be added before the vertex.
        buffer.AddIndex(buffer.GetNumVertices());
        buffer.Vertex3((corner.x + static_cast<float>(column)) * c_iSide, corner.y * c_iSide, 0);
    }
}

void AddRedGreenAndBlueSquares(KivImmediateModeBuffer& buffer)
{
    for (int column = 0; column < 3; ++column)
    {
        // The color stays current and goes to each vertex added after it, so it is set before the
        // square.
        buffer.Color4(column == 0, column == 1, column == 2, 1);
        AddSquare(buffer, column);
    }
}

// Where the data ends up depends on m_bUseVertexBuffers at the time of this call, not at the time
// of drawing.
void Finish(KivImmediateModeBuffer& buffer, KivIndexType type = KivIndexType::Bits32)
{
    buffer.FinishVertices();
    buffer.FinishIndices(type);
}

/// Binds a program that paints with an expression of the vertex attributes.
void UseColorProgram(const std::string& expression)
{
    // The expression supplies three components, which become red, green and blue, so any attribute
    // can be read back as a pixel.
    const std::string source =
        "attribute vec4 position, color, layer0, layer7; attribute vec3 normal;"
        "void main() { gl_Position = gl_ModelViewProjectionMatrix * position;"
        "gl_FrontColor = vec4(" +
        expression + ", 1.0); }";
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    for (const auto& [index, name] :
         {std::pair(0, "position"), {2, "normal"}, {3, "color"}, {8, "layer0"}, {15, "layer7"}})
    {
        // Locations take effect when the program is linked, so they are bound before
        // glLinkProgram. The numbers must match the slots the buffer fills: texture layer n is at
        // 8 + n, which puts layer 7 at 15.
        glBindAttribLocation(program, index, name);
    }
    glLinkProgram(program);
    glUseProgram(program);
}

class GeometryBuffer : public testing::Test
{
protected:
    GeometryBuffer()
    {
        m_cApp.m_bUseVertexBuffers = true;
        m_cGl.UsePixelProjection();
    }

    // Runs after every test, so an OpenGL error that a test leaves behind makes it fail.
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}); }

    // Reads two pixels in from the corner, clear of the edges: column 1 covers x from 8 to 15 and
    // is read at 10.
    SPixel ColorOfSquare(int column) const { return m_cGl.ReadPixel(column * c_iSide + 2, 2); }

    CTestApp m_cApp;
    // Declared before the buffer, so the context exists when the buffer is built and is still
    // there when the buffer is destroyed.
    COffscreenGl m_cGl{3 * c_iSide, c_iSide};
    KivImmediateModeBuffer m_cBuffer;
};
} // namespace

TEST_F(GeometryBuffer, DrawsTheSameWhereverVerticesAndIndicesEndedUp)
{
    // The three bits of choice switch buffer objects on or off for the vertices, the indices and
    // the drawing itself. With 5, for example, the vertices go to a buffer object, the indices
    // stay in memory, and the setting is on while drawing.
    for (int choice = 0; choice < 8; ++choice)
    {
        SCOPED_TRACE(choice);
        m_cBuffer.Reset();
        AddRedGreenAndBlueSquares(m_cBuffer);
        m_cApp.m_bUseVertexBuffers = (choice & 1) != 0;
        m_cBuffer.FinishVertices();
        m_cApp.m_bUseVertexBuffers = (choice & 2) != 0;
        m_cBuffer.FinishIndices();
        m_cApp.m_bUseVertexBuffers = (choice & 4) != 0;

        m_cGl.Clear();
        m_cBuffer.DrawIndexed(KivPrimitive::Quads);
        EXPECT_EQ(m_cBuffer.GetNumVertices(), 12);
        EXPECT_EQ(ColorOfSquare(0), c_sRedPixel);
        EXPECT_EQ(ColorOfSquare(2), c_sBluePixel);
        // Drawing has to put the state back: an array left enabled or a buffer left bound would
        // affect later OpenGL calls.
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        for (const GLenum binding : {GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING})
        {
            // Starts at -1 so that a query which writes nothing is not taken for an unbound
            // buffer.
            GLint name = -1;
            glGetIntegerv(binding, &name);
            EXPECT_EQ(name, 0);
        }
    }
}

TEST_F(GeometryBuffer, DrawsRangesOfEveryIndexTypeUnderOneBinding)
{
    for (const KivIndexType type :
         {KivIndexType::Bits8, KivIndexType::Bits16, KivIndexType::Bits32})
    {
        m_cBuffer.Reset();
        AddRedGreenAndBlueSquares(m_cBuffer);
        Finish(m_cBuffer, type);

        m_cGl.Clear();
        m_cBuffer.DrawIndexed(KivPrimitive::Quads, 0, 4, true, false);
        // The first call leaves its binding for this one, which ends it. Of the 12 indices only 4
        // remain from 8 onward, so the count of 400 must be cut down to draw just the blue square.
        m_cBuffer.DrawIndexed(KivPrimitive::Quads, 8, 400, false, true);
        EXPECT_EQ(m_cGl.CountPixels(c_sRedPixel), c_iArea);
        EXPECT_EQ(ColorOfSquare(1), c_sBlackPixel);
        EXPECT_EQ(m_cGl.CountPixels(c_sBluePixel), c_iArea);
    }
}

TEST_F(GeometryBuffer, WithoutBufferObjectsItDrawsWhatVertexByVertexDrawingWould)
{
    struct SCorner
    {
        KivVec3 m_vecPosition;
        KivVec3 m_vecNormal;
        KivVec4 m_vecColor;
    };
    std::vector<SCorner> corners;
    for (int i = 0; i < 12; ++i)
    {
        // Two rows of six points: corner i + 6 lies straight above corner i, 8 pixels higher.
        const auto x = static_cast<float>(i % 6) * 5.0f;
        const auto y = static_cast<float>(i / 6) * c_iSide;
        corners.push_back({.m_vecPosition = {x, y, 0.0f},
                           .m_vecNormal = KivVec3(i % 3 - 1.0f, i % 2 * 0.5f, 1.0f).Normalized(),
                           .m_vecColor = {i % 2 * 1.0f, i % 3 * 0.5f, i % 4 / 3.0f, 1.0f}});
    }
    const int triangles[] = {0, 1, 7, 0, 7, 6, 2, 9, 8, 3, 4, 10, 4, 11, 10, 5, 11, 4};

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // With color material on, the lit result depends on both the normal and the color of a vertex,
    // so a mistake in either changes the picture.
    glEnable(GL_COLOR_MATERIAL);
    const auto picture = [this]
    {
        std::vector<SPixel> pixels;
        for (int y = 0; y < m_cGl.GetHeight(); ++y)
        {
            for (int x = 0; x < m_cGl.GetWidth(); ++x)
            {
                pixels.push_back(m_cGl.ReadPixel(x, y));
            }
        }
        return pixels;
    };

    m_cApp.m_bUseVertexBuffers = false;
    for (const SCorner& corner : corners)
    {
        m_cBuffer.Normal3v(corner.m_vecNormal);
        m_cBuffer.Color4(corner.m_vecColor.x, corner.m_vecColor.y, corner.m_vecColor.z, 1);
        m_cBuffer.Vertex3v(corner.m_vecPosition);
    }
    for (const int index : triangles)
    {
        m_cBuffer.AddIndex(index);
    }
    Finish(m_cBuffer);
    m_cGl.Clear();
    m_cBuffer.DrawIndexed(KivPrimitive::Triangles);
    const std::vector<SPixel> buffered = picture();

    m_cGl.Clear();
    glBegin(GL_TRIANGLES);
    for (const int index : triangles)
    {
        const SCorner& corner = corners[static_cast<size_t>(index)];
        // Cuts the fraction off, as the buffer does when it packs colors: 0.5 becomes 127.
        // Rounding to 128 could make the pictures differ.
        const auto level = [](float component) { return static_cast<GLubyte>(component * 255); };
        glNormal3f(corner.m_vecNormal.x, corner.m_vecNormal.y, corner.m_vecNormal.z);
        glColor4ub(level(corner.m_vecColor.x), level(corner.m_vecColor.y),
                   level(corner.m_vecColor.z), 255);
        glVertex4f(corner.m_vecPosition.x, corner.m_vecPosition.y, corner.m_vecPosition.z, 1);
    }
    glEnd();
    const std::vector<SPixel> direct = picture();

    // Two black pictures would be equal too, so first make sure that something was drawn.
    EXPECT_GT(std::ranges::count_if(direct, [](const SPixel& pixel) { return pixel.m_iGreen > 0; }),
              c_iArea);
    EXPECT_TRUE(buffered == direct);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
}

TEST_F(GeometryBuffer, ShadersGetEveryPartAndEarlierVerticesGetTheDefaults)
{
    // Added before any attribute is set. Once later calls bring in colors, normals and
    // coordinates, these vertices must read as black, a normal of (0, 0, 1) and zero coordinates.
    AddSquare(m_cBuffer, 0);
    m_cBuffer.TexCoord2(7, 0.2f, 0);
    m_cBuffer.Normal3(1, 0, 0);
    m_cBuffer.Color4(0.5f, 1, 0, 1);
    AddSquare(m_cBuffer, 1);
    m_cBuffer.TexCoord4(7, 0, 0, 0.4f, 0.6f);
    // Sets only the first two coordinates; the 0.4 and 0.6 of the call before remain and show up
    // as 102 and 153.
    m_cBuffer.TexCoord2(7, 1, 0);
    m_cBuffer.TexCoord3(0, 0, 1, 0.2f);
    AddSquare(m_cBuffer, 2);
    Finish(m_cBuffer);

    const struct
    {
        const char* m_pszExpression;
        std::array<SPixel, 3> m_asSquares;
    } cases[] = {
        {"color.rga", {{{0, 0, 255}, {127, 255, 255}, {127, 255, 255}}}},
        {"normal", {c_sBluePixel, c_sRedPixel, c_sRedPixel}},
        {"layer0.xyz", {{{0, 0, 0}, {0, 0, 0}, {0, 255, 51}}}},
        {"layer7.xzw", {{{0, 0, 0}, {51, 0, 0}, {255, 102, 153}}}},
        {"gl_MultiTexCoord7.w, gl_Normal.x, gl_Color.g",
         {{{0, 0, 0}, {0, 255, 255}, {153, 255, 255}}}},
    };
    for (const auto& [expression, squares] : cases)
    {
        UseColorProgram(expression);
        // The same finished buffer serves all the programs; only the expression that reads it
        // changes.
        m_cBuffer.DrawIndexed(KivPrimitive::Quads);
        EXPECT_EQ((std::array{ColorOfSquare(0), ColorOfSquare(1), ColorOfSquare(2)}), squares)
            << expression;
    }
}

TEST_F(GeometryBuffer, TheFixedPipelineDoesNotDivideByAFourthCoordinate)
{
    const uint8_t redThenGreen[] = {255, 0, 0, 0, 255, 0};
    KivGlObject texture(KivGlObject::EKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Create());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, redThenGreen);
    // The default filter needs mipmaps, and without them the texture would be incomplete and not
    // be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);

    // Divided by the fourth coordinate, 0.75 / 3 = 0.25 would pick the red texel; left as it is,
    // 0.75 picks the green one.
    m_cBuffer.TexCoord4(0, 0.75f, 0.5f, 0, 3);
    AddSquare(m_cBuffer, 0);
    m_cBuffer.DrawIndexed(KivPrimitive::Quads);
    EXPECT_EQ(ColorOfSquare(0), c_sGreenPixel);
}

TEST_F(GeometryBuffer, AFailedUploadIsReportedAndTheGeometryStillDraws)
{
    m_cBuffer.Color4(1, 0, 0, 1);
    AddSquare(m_cBuffer, 0);

    // Puts a function in place of glBufferData that uploads nothing and raises an OpenGL error
    // through a negative line width. The pointer is global, so the real one is put back right
    // after Finish.
    const auto realBufferData = std::exchange(
        glBufferData, [](GLenum, GLsizeiptr, const void*, GLenum) { glLineWidth(-1); });
    Finish(m_cBuffer);
    glBufferData = realBufferData;

    // A failed upload switches buffer objects off for the application, and the square is then
    // drawn from memory.
    EXPECT_FALSE(m_cApp.m_bUseVertexBuffers);
    m_cBuffer.DrawIndexed(KivPrimitive::Quads);
    EXPECT_EQ(m_cGl.CountPixels(c_sRedPixel), c_iArea);
}

TEST_F(GeometryBuffer, RunningOutOfVideoMemoryIsReportedWithTheSize)
{
    KivGlObject buffer(KivGlObject::EKind::Buffer);
    // 2^40 bytes are 1048576 MB, the figure the message must give. After the failure the object
    // must not keep a buffer name.
    EXPECT_FALSE(KivGeometryBuffer::Upload(buffer, GL_ARRAY_BUFFER, nullptr, size_t{1} << 40));
    EXPECT_EQ(buffer.GetName(), 0u);
    EXPECT_THAT(m_cApp.Messages(), testing::ElementsAre(testing::HasSubstr(
                                       "failed to allocate 1048576.0 MB of video RAM")));
}

TEST_F(GeometryBuffer, MisuseDrawsNothing)
{
    m_cBuffer.TexCoord2(8, 0, 0);
    m_cBuffer.TexCoord4v(-1, {});
    m_cBuffer.Vertex3(0, 0, 0);
    // The wrong layers added nothing, and a vertex without an index still leaves the buffer empty.
    EXPECT_TRUE(m_cBuffer.IsEmpty());

    AddSquare(m_cBuffer, 0);
    Finish(m_cBuffer, static_cast<KivIndexType>(3));
    m_cBuffer.DrawIndexed(static_cast<KivPrimitive>(9));
    using testing::HasSubstr;
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::ElementsAre(
                    "<warning> Texture layer 8 passed to TexCoord2 exceeds range of [0,7]\n",
                    HasSubstr("-1 passed to TexCoord4v"), HasSubstr("Invalid switch/case"),
                    HasSubstr("Invalid primitive"), HasSubstr("Invalid index type")));

    m_cBuffer.Reset();
    AddSquare(m_cBuffer, 0);
    // The four vertices have the indices 0 to 3, so 4 is one too many. The first four indices
    // alone would make a complete square, so a picture without any pixel shows that the whole draw
    // is refused.
    m_cBuffer.AddIndex(4);
    EXPECT_FALSE(m_cBuffer.Draw(KivPrimitive::Quads));
    Finish(m_cBuffer);
    m_cBuffer.DrawIndexed(KivPrimitive::Quads);
    EXPECT_EQ(m_cGl.CountDrawnPixels(), 0);
}
