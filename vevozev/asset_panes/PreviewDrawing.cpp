/*
 * Draws the previews with fixed-function OpenGL into whichever context is current. The ball,
 * texture, grey image and mesh drawers set neither viewport nor background, so ClearPreview goes
 * first; it also switches off lighting, depth test and culling left on by earlier drawing. These
 * four share SetFittedProjection, while DrawCutoutPreview clears for itself and takes its
 * projection from GetCutoutViewSpan. GL state outlives a call, so the drawers put back texture
 * modes and switches that would disturb the next one.
 */
#include "asset_panes/PreviewDrawing.h"

#include "asset_panes/AssetWidgets.h"
#include "assets/ColorSet.h"
#include "assets/CutoutOutline.h"
#include "assets/FloatImage.h"
#include "assets/MeshAsset.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "gl/KivImage.h"
#include "gl/KivTexture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr float c_fBackground = 0.25f;
constexpr int c_iCheckerSize = 8;

// Red is in the lowest byte, then green, then blue: 0x0080FF gives 1.0, 0.5 and 0. The top byte is
// ignored and the material's alpha is 1.
void SetColor(GLenum parameter, uint32_t packed, float scale = 1.0f)
{
    const GLfloat rgba[4] = {static_cast<float>(packed & 0xFF) / 255.0f * scale,
                             static_cast<float>((packed >> 8) & 0xFF) / 255.0f * scale,
                             static_cast<float>((packed >> 16) & 0xFF) / 255.0f * scale, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba);
}

// Centred on the origin of the current model-view matrix. Texture coordinate 0,0 is at the lower
// left, so the first row of uploaded pixels is drawn at the bottom.
void DrawUnitQuad(float halfWidth, float halfHeight)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(halfWidth, halfHeight);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-halfWidth, halfHeight);
    glEnd();
}

void LightFromViewer()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The fourth component of 0 makes this a direction, not a place. GL transforms it by the
    // model-view matrix in force at this call, so the order of this call and any rotation matters.
    const GLfloat direction[4] = {-0.4f, 0.6f, 1.0f, 0.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    // Scaling in the model-view matrix also changes the length of normals, and with it the
    // brightness, unless they are normalized again.
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace

void SetFittedProjection(float contentAspect, float viewAspect)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One axis fits exactly and the other gets the spare room. Content of aspect 2 in a square
    // view gives across 2 and up 2, so the picture, 4 by 2 units, has bars above and below. Both
    // aspects must be above 0.
    const float across = std::max(1.0f, viewAspect / contentAspect) * contentAspect;
    const float up = std::max(1.0f, contentAspect / viewAspect);
    glOrtho(-across, across, -up, up, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ClearPreview(int width, int height, bool checkered)
{
    glViewport(0, 0, width, height);
    glClearColor(c_fBackground, c_fBackground, c_fBackground, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    if (!checkered)
    {
        return;
    }
    // One unit is one pixel here, so the squares keep their size whatever the view's. The drawers
    // replace this projection with their own.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.35f, 0.35f, 0.35f);
    glBegin(GL_QUADS);
    for (int y = 0; y * c_iCheckerSize < height; ++y)
    {
        // Only every other square is drawn and the cleared background serves as the rest. Odd rows
        // start one square in: row 1 begins at pixel 8, then 24.
        for (int x = (y % 2); x * c_iCheckerSize < width; x += 2)
        {
            const auto left = static_cast<float>(x * c_iCheckerSize);
            const auto bottom = static_cast<float>(y * c_iCheckerSize);
            glVertex2f(left, bottom);
            glVertex2f(left + c_iCheckerSize, bottom);
            glVertex2f(left + c_iCheckerSize, bottom + c_iCheckerSize);
            glVertex2f(left, bottom + c_iCheckerSize);
        }
    }
    glEnd();
}

void DrawColorSetBall(const SColorSet& colors, float yaw, float pitch, float aspect)
{
    SetFittedProjection(1.0f, aspect);
    // Set before the rotations, so the light stays with the viewer while the ball turns.
    LightFromViewer();
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(yaw, 0.0f, 1.0f, 0.0f);

    SetColor(GL_DIFFUSE, colors.Diffuse, colors.LightScalar);
    SetColor(GL_AMBIENT, colors.GetAmbient(), 0.5f);
    // Black specular means no highlight when the set does not use one.
    SetColor(GL_SPECULAR, colors.UseSpecular ? colors.Specular : 0xFF000000);
    // GL rejects a shininess outside 0 to 128, which would leave the previous value in force.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(colors.Shininess, 1.0f, 127.0f));
    // With front faces culled, the inside of the ball's far half is seen. Culling is switched off
    // again after the sphere so that it does not affect later drawing.
    if (colors.Culling != CULL_NONE)
    {
        glEnable(GL_CULL_FACE);
        glCullFace(colors.Culling == CULL_BACK ? GL_BACK : GL_FRONT);
    }

    GLUquadric* ball = gluNewQuadric();
    gluQuadricNormals(ball, GLU_SMOOTH);
    gluSphere(ball, 0.85, 40, 24);
    gluDeleteQuadric(ball);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

void DrawTexturePreview(const KivTexture& texture, EChannelView view, float zoom, float panX,
                        float panY, float viewAspect, bool dimmed)
{
    // The lower bound of 1 avoids a division by zero for a texture without height.
    const float textureAspect = static_cast<float>(texture.GetWidth()) /
                                static_cast<float>(std::max(1, texture.GetHeight()));
    SetFittedProjection(textureAspect, viewAspect);
    // Translating before scaling keeps the pan in view units, independent of the zoom: with zoom 2
    // and panX 0.5, a point at 0.25 lands at 1.0.
    glTranslatef(panX, panY, 0.0f);
    glScalef(zoom, zoom, 1.0f);

    glEnable(GL_TEXTURE_2D);
    texture.Bind();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (view == EChannelView::ColorAndAlpha)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    else
    {
        // The colour, or the alpha shown as grey, with full opacity.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // RGB comes from the texture alone; the alpha operand copies its alpha into all three
        // channels. Alpha is taken from the primary colour, set to 1 above.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB,
                  view == EChannelView::AlphaOnly ? GL_SRC_ALPHA : GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
    }
    DrawUnitQuad(textureAspect, 1.0f);
    // The environment mode belongs to the context, so later textured drawing would otherwise
    // inherit the combiner.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    KivTexture::UnbindAll();
    glDisable(GL_TEXTURE_2D);

    if (dimmed)
    {
        // A disabled layer is veiled in stripes.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // An even layer of black at 55% leaves a white texel at 0.45. Pan and zoom are still in
        // the matrix, so it covers exactly the picture.
        glColor4f(0.0f, 0.0f, 0.0f, 0.55f);
        DrawUnitQuad(textureAspect, 1.0f);
    }
    glDisable(GL_BLEND);
}

void DrawFloatImage(const SFloatImage& image, unsigned& textureName, float viewAspect)
{
    if (image.IsEmpty() || image.width <= 0 || image.height <= 0)
    {
        return;
    }
    // Values outside 0 to 1 are clamped and fractions cut off, so 0.5 becomes 127. The upload
    // reads width times height bytes, so the image must hold that many values.
    std::vector<uint8_t> grey(image.values->size());
    std::ranges::transform(
        *image.values, grey.begin(),
        [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); });
    // The texture is created on the first call and reused afterwards; the name goes back to the
    // caller through the reference.
    if (textureName == 0)
    {
        glGenTextures(1, &textureName);
    }
    glBindTexture(GL_TEXTURE_2D, textureName);
    // Rows are packed without padding. With GL's default alignment of 4, an image 5 pixels wide
    // would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter needs mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, image.width, image.height, 0, GL_LUMINANCE,
                 GL_UNSIGNED_BYTE, grey.data());

    const float imageAspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    SetFittedProjection(imageAspect, viewAspect);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    DrawUnitQuad(imageAspect, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void DrawMeshPreview(const SMeshGeometry& mesh, float yaw, float pitch, float viewAspect,
                     unsigned aidTexture)
{
    SetFittedProjection(1.0f, viewAspect);
    // A level that was just cut has no bounds yet.
    KivBox box = mesh.Extents;
    if (!box.IsValid())
    {
        for (const SMeshVertex& vertex : mesh.Vertices)
        {
            box.Extend(vertex.Position);
        }
    }
    const KivVec3 center = box.IsValid() ? (box.m_vecMin + box.m_vecMax) * 0.5f : KivVec3();
    const float size = box.IsValid() ? std::max(box.GetLongestSide(), 1e-6f) : 1.0f;
    // Whatever the view angles, everything drawn stays inside the sphere around the centre that
    // holds the box and, when shown, the figure's corners.
    float radius = 0.5f;
    if (box.IsValid())
    {
        const KivVec3 half = (box.m_vecMax - box.m_vecMin) * 0.5f;
        // Half the box's diagonal: sides of 2, 2 and 4 give about 2.45. The small lower bound
        // keeps the scale finite for a mesh whose points all coincide.
        radius = std::max(std::hypot(half.x, half.y, half.z), 1e-6f);
    }
    if (aidTexture != 0)
    {
        // These corners must match the quad drawn for the figure below, which stands around the
        // mesh's origin in the plane z = 0, not around the box's centre.
        for (const float x : {-0.25f, 0.25f})
        {
            for (const float y : {-1.0f, 1.0f})
            {
                radius = std::max(radius, std::hypot(x - center.x, y - center.y, center.z));
            }
        }
    }
    const float scale = 0.95f / radius;
    // GL applies the last call to a vertex first: the mesh is centred, scaled, stood upright, then
    // turned by yaw and finally tilted by pitch.
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(yaw, 0.0f, 1.0f, 0.0f);
    // Meshes are stored with the tree's axes, which stand along z: that axis is drawn up the
    // screen, and the yaw turns the mesh about it.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glScalef(scale, scale, scale);
    glTranslatef(-center.x, -center.y, -center.z);

    LightFromViewer();
    const GLfloat leafGreen[4] = {0.55f, 0.7f, 0.45f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, leafGreen);
    // Lights the back of a triangle with its normal reversed, so single-sided leaves are shaded
    // from both sides.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glBegin(GL_TRIANGLES);
    for (const int index : mesh.Indices)
    {
        // An index outside the vertex list is skipped rather than read.
        if (index >= 0 && index < std::ssize(mesh.Vertices))
        {
            const SMeshVertex& vertex = mesh.Vertices[index];
            glNormal3f(vertex.Normal.x, vertex.Normal.y, vertex.Normal.z);
            glVertex3f(vertex.Position.x, vertex.Position.y, vertex.Position.z);
        }
    }
    glEnd();
    glDisable(GL_LIGHTING);

    glBegin(GL_LINES);
    const KivVec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The direction doubles as the colour: x red, y green, z blue. Lines start at the mesh's
    // origin and are half the box's longest side. Lighting is off by now, since it would override
    // glColor.
    for (const KivVec3& axis : axes)
    {
        glColor3f(axis.x, axis.y, axis.z);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(axis.x * size * 0.5f, axis.y * size * 0.5f, axis.z * size * 0.5f);
    }
    glEnd();

    // Drawn after the mesh so that its transparent parts blend over what is already there. The
    // depth test is still on, so nearer triangles hide the figure.
    if (aidTexture != 0)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, aidTexture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        DrawUnitQuad(0.25f, 1.0f);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_DEPTH_TEST);
}

unsigned LoadPreviewTexture(const char* path)
{
    KivImage image;
    // The upload below reads RGBA, so a picture with another pixel size is refused. The 0 returned
    // is also what DrawMeshPreview takes as no figure. Otherwise the caller owns the texture and
    // frees it with ReleasePreviewTexture, with the context current.
    if (!image.Load(path) || image.GetBytesPerPixel() != 4)
    {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.GetWidth(), image.GetHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.GetPixels());
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

void ReleasePreviewTexture(unsigned& textureName)
{
    if (textureName != 0)
    {
        glDeleteTextures(1, &textureName);
        // Zeroing the caller's name makes a second release do nothing.
        textureName = 0;
    }
}

// A 100x50 picture in a 200x300 view is drawn 200x100, so the result is {1, 3}: the view reaches
// three times as far as the picture vertically. The drawn size is rounded to whole pixels. Without
// a usable size the picture's square fills the view.
KivVector2 GetCutoutViewSpan(int textureWidth, int textureHeight, int width, int height)
{
    if (textureWidth <= 0 || textureHeight <= 0 || width <= 0 || height <= 0)
    {
        return {1.0f, 1.0f};
    }
    const float across = static_cast<float>(width) / static_cast<float>(textureWidth);
    const float up = static_cast<float>(height) / static_cast<float>(textureHeight);
    if (up > across)
    {
        // The picture fills the width.
        const float drawnHeight = std::round(static_cast<float>(textureHeight) * across);
        return {1.0f, static_cast<float>(height) / drawnHeight};
    }
    const float drawnWidth = std::round(static_cast<float>(textureWidth) * up);
    return {static_cast<float>(width) / drawnWidth, 1.0f};
}

void DrawCutoutPreview(const KivTexture& texture, const SCutoutOutline& outline,
                       const KivVector2& pivot, int width, int height)
{
    glViewport(0, 0, width, height);
    glClearColor(0.35f, 0.35f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The drawing below relies on the fixed pipeline, which a bound shader program would replace.
    glUseProgram(0);

    constexpr int square = 7;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin moved in by one, so the squares start one pixel from
    // the left and bottom edges.
    glOrtho(-1.0, width - 1.0, -1.0, height - 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.4f, 0.4f, 0.4f);
    glBegin(GL_QUADS);
    // The count is rounded to the nearest whole square: a width of 101 gives 14 columns, and 102
    // gives 15, the last one cut off by the edge.
    for (int column = 0; column < (width + square / 2) / square; ++column)
    {
        for (int row = 0; row < (height + square / 2) / square; ++row)
        {
            if ((column + row) % 2 == 1)
            {
                const auto x = static_cast<float>(column * square);
                const auto y = static_cast<float>(row * square);
                glVertex2f(x, y);
                glVertex2f(x + square, y);
                glVertex2f(x + square, y + square);
                glVertex2f(x, y + square);
            }
        }
    }
    glEnd();

    const KivVector2 span =
        GetCutoutViewSpan(texture.GetWidth(), texture.GetHeight(), width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // From here on the picture is the square from -1 to 1, the units of the outline and the pivot,
    // so both are drawn without conversion.
    glOrtho(-span.x, span.x, -span.y, span.y, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (texture.IsValid())
    {
        glEnable(GL_TEXTURE_2D);
        texture.Bind();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        DrawUnitQuad(1.0f, 1.0f);
        KivTexture::UnbindAll();
        glDisable(GL_TEXTURE_2D);
    }

    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glBegin(GL_QUADS);
    // Below, above, left and right of the picture, as opposite corners. The side bands stop at the
    // picture's height so that no area is darkened twice. On an axis where the span is 1 the bands
    // have no area.
    const float bands[4][4] = {{-span.x, -span.y, span.x, -1.0f},
                               {-span.x, 1.0f, span.x, span.y},
                               {-span.x, -1.0f, -1.0f, 1.0f},
                               {1.0f, -1.0f, span.x, 1.0f}};
    for (const auto& band : bands)
    {
        glVertex2f(band[0], band[1]);
        glVertex2f(band[2], band[1]);
        glVertex2f(band[2], band[3]);
        glVertex2f(band[0], band[3]);
    }
    glEnd();
    glDisable(GL_BLEND);

    glColor3f(0.0f, 1.0f, 1.0f);
    // Three indices make a triangle, and an incomplete group at the end is ignored. The indices
    // are used as they are, so they must lie within the outline's points.
    for (size_t first = 0; first + 2 < outline.m_vTriangles.size(); first += 3)
    {
        glBegin(GL_LINE_LOOP);
        for (size_t corner = 0; corner < 3; ++corner)
        {
            const KivVector2& point = outline.m_vPoints[outline.m_vTriangles[first + corner]];
            glVertex2f(point.x, point.y);
        }
        glEnd();
    }

    glEnable(GL_POINT_SMOOTH);
    // A black dot over a larger white one leaves a white rim, so the pivot shows on dark and light
    // pictures alike.
    for (const auto& [size, shade] : {std::pair(11.0f, 1.0f), std::pair(7.0f, 0.0f)})
    {
        glPointSize(size);
        glColor3f(shade, shade, shade);
        glBegin(GL_POINTS);
        glVertex2f(pivot.x, pivot.y);
        glEnd();
    }
    glDisable(GL_POINT_SMOOTH);
    glPointSize(1.0f);
}
