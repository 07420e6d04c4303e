#pragma once

#include "core/KivBase.h"
#include "core/KivVariant.h"

#include <cfloat>
#include <vector>

class KivPropertyContainer;

/// The values that a number may take. An end at the largest float is open.
struct KivRange
{
    bool HasMinimum() const { return m_fMinimum > -FLT_MAX; }
    bool HasMaximum() const { return m_fMaximum < FLT_MAX; }
    bool IsClosed() const { return HasMinimum() && HasMaximum(); }

    /// The minimum wins where the ends cross.
    float Clamp(double value) const;
    int ClampInt(int value) const;

    float m_fMinimum = -FLT_MAX;
    float m_fMaximum = FLT_MAX;
};

/// The named choices of an integer property.
struct KivEnumeration
{
    /// An option without a value stands for its index.
    int GetValue(size_t option) const
    {
        return option < m_vValues.size() ? m_vValues[option] : static_cast<int>(option);
    }

    std::vector<std::string> m_vNames;
    std::vector<int> m_vValues;
};

/// One named, typed setting of a container. The name is a path such as "Branch:Welding:Style",
/// whose first part is the group in the property bar.
///
/// A setter that changes the value marks the container for an update, and the next getter of any
/// of its properties runs that update. With none pending a getter writes nothing, so any number of
/// threads may read a container that was brought up to date beforehand.
///
/// The value has the kind of the last setter used, which need not be the declared kind.
class KivProperty : public KivBase
{
public:
    /// Does not add the property to `container`, which may be null.
    KivProperty(const std::string& name, KivPropertyContainer* container, KivPropertyType type,
                KivPropertyFlags flags);

    /// Null also while the container is being destroyed.
    KivPropertyContainer* GetContainer() const;

    // Names

    /// Refuses a name that another property of the container has.
    bool SetName(const std::string& name) override;

    /// "Container.Property", for messages.
    std::string GetFullName() const;

    /// The name, until a display name is set. An empty one is ignored.
    const std::string& GetDisplayName() const;
    void SetDisplayName(const std::string& name);

    // The declared kind

    KivPropertyType GetType() const { return m_eType; }

    /// Leaves the value as it is.
    void SetType(KivPropertyType type);

    static const char* GetTypeName(KivPropertyType type);

    // Reading. Numbers are converted and clamped.

    /// Runs the container's pending update, as every getter does.
    void UpdateContainer() const;

    const KivVariant& GetValue() const;
    bool GetBool() const { return GetValue().GetBool(); }
    int GetInt() const;
    virtual float GetReal() const;
    uint32_t GetColor() const { return GetValue().GetColor(); }
    std::string GetValueString() const { return GetValue().GetString(); }

    // Writing. A value that reads the same as the current one changes and reports nothing.

    void SetValue(const KivVariant& value);
    void SetBool(bool value);
    void SetInt(int value);

    /// A NaN is ignored.
    void SetReal(double value);

    void SetColor(uint32_t color);
    void SetColor(float red, float green, float blue, float alpha);
    void SetString(const std::string& text);
    void SetInputObject(KivInput* object);
    void SetDisplayObject(KivDisplayObject* object);
    void SetDisplaySystem(KivDisplaySystem* system);

    // Limits and choices

    void SetClampInt(int minimum, int maximum);
    void SetClampReal(float minimum, float maximum);
    const KivRange& GetClamp() const { return m_sClamp; }

    /// The range of a slider that edits the property: 0 to 1, whatever the clamp.
    virtual bool GetSliderRange(double& minimum, double& maximum) const
    {
        minimum = 0.0;
        maximum = 1.0;
        return true;
    }

    /// False, and no change, unless the property is declared an integer.
    bool SetEnumeration(std::vector<std::string> names, std::vector<int> values = {});
    bool HasEnumeration() const { return !GetEnumeration().m_vNames.empty(); }

    /// Empty when there is none.
    const KivEnumeration& GetEnumeration() const;

    // State

    /// Whether the value changed since the container's last update. A new property has.
    virtual bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

    /// Whether the user may edit the property.
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    void SetNotifying(bool notifying) { m_bNotifying = notifying; }

    /// Whether documents store the property.
    bool IsSaved() const { return m_bSaved; }
    void SetSaved(bool saved) { m_bSaved = saved; }

    /// Basic, as opposed to advanced. A new property is.
    bool IsBasic() const { return m_bBasic; }
    void SetBasic(bool basic) { m_bBasic = basic; }

    /// Whether the property is a cell of a `KivMultiProperty`.
    bool IsGeneratedChild() const { return m_bGeneratedChild; }
    void SetGeneratedChild(bool generated) { m_bGeneratedChild = generated; }

    /// Whether the container treats the property as a button.
    bool IsAction() const;
    virtual bool IsMultiProperty() const { return false; }
    virtual bool IsInterpolatedColor() const { return false; }

private:
    void Store(KivVariant value);
    void WarnUnlessDeclared(KivPropertyType type, const char* version) const;

    bool m_bChanged = true;
    bool m_bEnabled = true;
    bool m_bNotifying = true;
    bool m_bSaved;
    bool m_bBasic = true;
    bool m_bGeneratedChild = false;
    KivPropertyType m_eType;
    KivRange m_sClamp;
    KivVariant m_cValue;
    KivPropertyContainer* m_pContainer;
    std::unique_ptr<KivEnumeration> m_pEnumeration;
    std::string m_strDisplayName;
};
