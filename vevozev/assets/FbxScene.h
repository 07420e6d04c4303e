#pragma once

#include "math/KivMatrix4.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SMeshGeometry;

/// What a camera of a scene file sees at one moment, in the file's own axes and units.
struct SFbxCameraView
{
    KivMatrix4 m_cView;          ///< From the scene into the camera, which looks down -Z.
    float m_fFieldOfView = 0.0f; ///< Vertical, in degrees.
    float m_fAspect = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
};

/// An FBX, Collada or 3DS file: its meshes, and its cameras with their animation.
///
/// Axes and units stay as the file has them. A file that cannot be read gives an empty scene.
class CFbxScene
{
public:
    explicit CFbxScene(const std::string& path);
    ~CFbxScene();

    bool IsLoaded() const;

    /// Appends the triangles of all nodes, placed as they are now.
    void ExtractGeometry(SMeshGeometry& geometry) const;

    /// Frames are thirtieths of a second. The time stops at the ends of the animation.
    void SetFrame(int frame);

    /// The animation starts at frame 0.
    int GetLastFrame() const;

    std::vector<std::string> GetCameraNames() const;
    std::optional<SFbxCameraView> GetCameraView(const std::string& name) const;

    /// Makes that camera the current one and loads its projection and view into OpenGL. For an
    /// unknown name it does nothing.
    std::optional<SFbxCameraView> ApplyCamera(const std::string& name);

    /// Of the current camera, at first the file's first; -1 when there is none.
    float GetCameraAspect() const;

private:
    struct SContext;

    std::unique_ptr<SContext> m_pContext;
};
