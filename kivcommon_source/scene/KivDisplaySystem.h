#pragma once

#include "core/KivPropertyContainer.h"

#include <array>
#include <cstdint>
#include <vector>

class KivDisplayObject;
class KivMouseState;

/// The part of the window that is being drawn, in pixels.
struct SWindowRegion
{
    int m_iOriginX = 0;
    int m_iOriginY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iFullWidth = 0;
    int m_iFullHeight = 0;
};

/// Something that draws into one OpenGL view and takes that view's input: a document window or
/// the generation editor. It knows nothing of the widget that hosts it.
///
/// The host calls `InitializeObjectsGL` and then `InitializeGL` when its context is new. To paint,
/// it sets the window region and the viewport, clears, and calls `Draw`, for as long as
/// `GetDrawAgain` asks but at most five times.
class KivDisplaySystem : public KivPropertyContainer
{
public:
    /// What the display system's owner keeps about its view. The bytes are the owner's.
    using ViewRecord = std::array<uint8_t, 28>;

    enum class EZoom
    {
        All = 0,
        Selection = 1
    };

    KivDisplaySystem();

    KivCategory GetCategory() const override { return KivCategory::DisplaySystem; }
    std::array<float, 4> GetIconColor() const override { return {0.85f, 0.5f, 0.9f, 1.0f}; }

    // The view

    virtual void OnShown() {}
    virtual void InitializeObjectsGL() {}
    virtual void ReleaseObjectsGL() {}

    virtual void Resize(int width, int height) { m_aiSize = {width, height}; }

    /// Width and height in pixels.
    virtual std::array<int, 2> GetSize() const { return m_aiSize; }

    virtual void Zoom(EZoom /*target*/) {}

    // Painting

    /// True when `Draw` does its own clearing.
    virtual bool SkipClear() const { return false; }
    virtual std::array<float, 4> GetBackgroundColor() const { return {}; }
    virtual uint32_t GetClearMask() const;

    virtual void Draw() {}

    /// Asks for another `Draw` within the same paint.
    virtual void SetDrawAgain(bool /*again*/) {}
    virtual bool GetDrawAgain() const { return false; }

    virtual void RequestRedraw() { m_bRedrawRequested = true; }
    bool IsRedrawRequested() const { return m_bRedrawRequested; }
    void ClearRedrawRequest() { m_bRedrawRequested = false; }

    // Kept for the owner

    void SetViewRecord(const ViewRecord& record) { m_aViewRecord = record; }
    const ViewRecord& GetViewRecord() const { return m_aViewRecord; }

    /// Set and read by the owner and the application's progress; the display system ignores it.
    void SetInteractive(bool interactive) { m_bInteractive = interactive; }
    bool IsInteractive() const { return m_bInteractive; }

    // Input

    virtual void MousePress(const KivMouseState& /*mouse*/) {}
    virtual void MouseDoubleClick(const KivMouseState& /*mouse*/) {}
    virtual void MouseRelease(const KivMouseState& /*mouse*/) {}
    virtual void MouseWheel(const KivMouseState& /*mouse*/, int /*delta*/) {}

    /// True asks for a redraw. Set `reseat` after moving the pointer, so that the host takes the
    /// next position as a new start and not as a movement.
    virtual bool MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat);

    /// Ends any drag in progress.
    virtual void ResetManipulation() {}

    /// The application's idle tick calls this on the active display system.
    virtual void IdleUpdate() {}

    /// Called by the idle tick on the active display system after a toolbar update was asked for.
    virtual void RefreshToolbar() {}

    // The top-level objects of the scene

    /// Null when the display system has no scene.
    virtual const std::vector<KivDisplayObject*>* GetObjectList() const { return nullptr; }

    /// Appends them.
    virtual void GetObjects(std::vector<KivDisplayObject*>& /*objects*/) const {}
    virtual void AddObject(KivDisplayObject* /*object*/) {}
    virtual void RemoveObject(KivDisplayObject* /*object*/) {}

    /// Whoever destroys an object that the view may know, held or not, tells it so.
    using KivPropertyContainer::OnHeldObjectReleased;

    // The one window region of the program, whose origin shifts every viewport and picked position

    static void SetWindowRegion(const SWindowRegion& region);
    static const SWindowRegion& GetWindowRegion();

    /// Sets the viewport and the scissor box, unless the region has no full size.
    static void SetViewport(int x, int y, int width, int height);
    static std::array<int, 2> WindowToViewport(int x, int y);

private:
    bool m_bRedrawRequested = true;
    std::array<int, 2> m_aiSize{};
    bool m_bInteractive = true;
    ViewRecord m_aViewRecord{};
};
