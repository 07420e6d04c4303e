#pragma once

#include "math/KivBox.h"
#include "math/KivMatrix3.h"
#include "math/KivMatrix4.h"

#include <memory>

class KivDisplayObject;
class KivMouseState;
class KivXMLInterface;

/// Turns mouse drags and wheel turns into changes of one camera's local transform.
///
/// The camera's matrix has the rows right, up and back, then the position; it looks along minus
/// its back axis, and the world is Z-up. Angles are in degrees. The application's gesture tests
/// decide which buttons make which gesture. Every change leaves the matrix orthonormal.
class CNavigation
{
public:
    /// The numbers are stored in documents.
    enum class EType
    {
        Standard = 0,
        Trackball = 1,
        Traveler = 2,
    };

    /// The scheme of a type, moving `camera`.
    static std::unique_ptr<CNavigation> Create(EType type, KivDisplayObject* camera);

    explicit CNavigation(KivDisplayObject* camera) : m_pCamera(camera) {}
    virtual ~CNavigation() = default;

    virtual EType GetType() const = 0;

    /// A scheme of the same type and state that moves `camera`.
    virtual std::unique_ptr<CNavigation> Clone(KivDisplayObject* camera) const = 0;

    /// Takes over all state of another scheme, its camera included.
    void Copy(const CNavigation& other);

    // Input. Deltas are viewport pixels with y up.

    virtual void OnWheel(const KivMouseState& mouse, int delta) = 0;

    /// Sets `reseat` when a gesture moved the camera.
    virtual void OnDrag(const KivMouseState& mouse, float dx, float dy, bool& reseat) = 0;

    /// Places the camera so that the box fills the view; the pivot is set before.
    virtual void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up) = 0;

    /// Standard: look at the pivot. Traveler: level the camera and reset the step sizes.
    /// Trackball: nothing.
    virtual void Realign() = 0;

    // The pivot and the camera's frame

    void SetPivot(const KivVec3& pivot) { m_vecPivot = pivot; }
    void SetPivotAndRealign(const KivVec3& pivot);
    const KivVec3& GetPivot() const { return m_vecPivot; }

    /// The world matrix of the camera's parent, in which the pivot is drawn.
    void SetParentMatrix(const KivMatrix4& matrix) { m_matParent = matrix; }

    /// Marks the pivot, `size` long each way, where the scheme has one to show.
    virtual void DrawPivot(float /*size*/) const {}

    /// Multiplies the pivot and the camera's position.
    void ScaleScene(float factor);

    /// The camera's "Translation scale" and "Rotation scale", handed in before each operation.
    void SetScales(float translation, float rotation);
    void GetScales(float& translation, float& rotation) const;

    /// The step sizes that framing sets from the size of the framed box.
    float GetTranslationStep() const { return m_fTranslationScale; }
    float GetRotationStep() const { return m_fRotationScale; }
    float GetLongestExtent() const { return m_fLongestExtent; }
    const KivVec3& GetCameraToPivot() const { return m_vecCameraToPivot; }

    /// The rotation that looks from `from` at `to`, with its right axis level and its up axis on
    /// the side of +Z. Looking straight down or up it faces -X.
    static KivMatrix3 LookRotation(const KivVec3& from, const KivVec3& to);

    // Documents: keys of the current element

    void WriteXml(KivXMLInterface& xml) const;
    void ReadXml(KivXMLInterface& xml);

protected:
    KivMatrix4 GetCameraMatrix() const;

    /// Places the camera, then keeps the pivot in step.
    void Commit(const KivMatrix3& rotation, const KivVec3& position);

    /// How the pivot follows a placed camera.
    virtual void UpdatePivot(const KivVec3& position, const KivMatrix3& rotation) = 0;

    KivVec3 m_vecPivot;
    KivBox m_boxExtents;
    KivDisplayObject* m_pCamera;
    float m_fTranslationScale = 1.0f;
    float m_fRotationScale = 0.5f;
    float m_fLongestExtent = 1.0f;
    float m_fCameraTranslationScale = 1.0f;
    float m_fCameraRotationScale = 1.0f;
    KivVec3 m_vecCameraToPivot;
    KivMatrix4 m_matParent;
};
