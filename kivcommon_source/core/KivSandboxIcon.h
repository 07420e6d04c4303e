#pragma once

#include "core/KivBase.h"
#include "core/KivGuid.h"

#include <array>
#include <vector>

class KivTexture;
class KivVariant;

enum class KivCategory
{
    InputObject = 2,
    DisplayObject = 4,
    DisplaySystem = 5,
};

/// An object that has an identity, can be selected, shown as an icon and sent commands.
class KivSandboxIcon : public KivBase
{
public:
    KivSandboxIcon();

    virtual KivCategory GetCategory() const = 0;

    /// How documents, undo snapshots and the clipboard refer to the object. Readers restore it.
    const KivGuid& GetInstanceId() const { return m_sInstanceId; }
    void SetInstanceId(const KivGuid& id) { m_sInstanceId = id; }

    bool IsSelected() const { return m_bSelected; }

    /// True when that changed the selection state.
    virtual bool SetSelected(bool selected);

    /// Flips the state without going through `SetSelected`.
    void ToggleSelected() { m_bSelected = !m_bSelected; }

    /// Whether walks over the scene descend into the object.
    virtual bool IsTraversable() const { return m_bTraversable; }
    virtual void SetTraversable(bool traversable) { m_bTraversable = traversable; }

    // Called with the GL context current.
    virtual void InitializeGL() {}
    virtual void ReleaseGL() {}
    virtual void ApplyIconColor() {}

    /// The picture of the object's icon; none by default.
    virtual KivTexture* GetIconTexture() const { return nullptr; }

    virtual std::string GetLabel() const { return {}; }

    /// Red, green, blue, alpha.
    virtual std::array<float, 4> GetIconColor() const { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    /// Where the icon sits, x then y.
    virtual std::array<int, 2> GetIconPosition() const { return {0, 0}; }

    /// Minimum x and y, then maximum x and y; empty by default.
    virtual std::array<float, 4> GetIconBounds() const;

    /// Offers objects to this one; a document window takes the display objects into its scene.
    virtual void AddObjects(const std::vector<KivSandboxIcon*>& /*objects*/) {}

    /// False when the command is not one of the object's.
    virtual bool ExecuteCommand(const std::string& command,
                                const std::vector<KivVariant>& arguments);

    /// The commands, each with its argument's type if it takes one: "SetCameraByName (string)".
    virtual const std::vector<std::string>& GetCommandList() const;

private:
    bool m_bSelected = false;
    bool m_bTraversable = true;
    KivGuid m_sInstanceId;
};
