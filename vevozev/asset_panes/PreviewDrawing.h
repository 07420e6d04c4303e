#pragma once

// What the asset previews draw, with the context current. Kept apart from the widgets because
// Qt's context header and GLEW exclude each other.

#include <cstdint>

class KivTexture;
struct SColorSet;
struct SFloatImage;
struct SMeshGeometry;

/// How a texture is shown.
enum class EChannelView : int
{
    ColorAndAlpha,
    ColorOnly,
    AlphaOnly
};

/// An orthographic projection that fits a [-aspect, aspect] by [-1, 1] picture into the view, with
/// the model-view matrix reset.
void SetFittedProjection(float contentAspect, float viewAspect);

/// Clears to the preview's background, with a checkerboard behind what has alpha.
void ClearPreview(int width, int height, bool checkered);

/// A ball in the set's colours lit by the fixed pipeline from the viewer, turned by the two angles
/// in degrees; for when the model cannot draw it with its own programs.
void DrawColorSetBall(const SColorSet& colors, float yaw, float pitch, float aspect);

/// Fitted into the view, keeping its proportions, and scaled and shifted as the user zoomed.
void DrawTexturePreview(const KivTexture& texture, EChannelView view, float zoom, float panX,
                        float panY, float viewAspect, bool dimmed);

/// A single-channel image in grey; `textureName` is a texture that the caller owns and the image
/// is uploaded into. Nothing for an empty image.
void DrawFloatImage(const SFloatImage& image, unsigned& textureName, float viewAspect);

/// A level of a mesh, fitted into the view and turned by the two angles, with its axes; the
/// alignment figure is drawn with `aidTexture` when that is not 0.
void DrawMeshPreview(const SMeshGeometry& mesh, float yaw, float pitch, float viewAspect,
                     unsigned aidTexture);

/// A texture for the alignment figure, 0 when the file cannot be read.
unsigned LoadPreviewTexture(const char* path);
void ReleasePreviewTexture(unsigned& textureName);

struct SCutoutOutline;
struct KivVector2;

/// The picture fitted into the view over a checkerboard, the space around it darkened, the
/// outline's triangles in cyan and the pivot as a dot. Points are in [-1, 1] across the picture.
void DrawCutoutPreview(const KivTexture& texture, const SCutoutOutline& outline,
                       const KivVector2& pivot, int width, int height);

/// How far the view reaches beyond the picture's [-1, 1] square on each axis.
KivVector2 GetCutoutViewSpan(int textureWidth, int textureHeight, int width, int height);
