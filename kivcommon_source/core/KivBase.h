#pragma once

#include <memory>
#include <string>

/// The root of all framework classes: a name, and a record of who refers to whom.
///
/// An object that keeps a pointer to another holds it, and is told when the other goes away.
/// Holding never owns. Owners call `ReleaseAll` before they destroy an object.
class KivBase
{
public:
    KivBase();
    virtual ~KivBase();

    KivBase(const KivBase&) = delete;
    KivBase& operator=(const KivBase&) = delete;

    /// "undefined" for an object without a name.
    const std::string& GetName() const;

    /// An empty text removes the name. False when an override refuses the new one.
    virtual bool SetName(const std::string& name);

    /// Holding an object twice is the same as holding it once.
    void HoldObject(KivBase* other);
    void ReleaseObject(KivBase* other);

    /// Tells the holders that this object is going away, and lets go of what it still holds.
    virtual void ReleaseAll();
    bool IsReleased() const { return m_bReleased; }

protected:
    /// `object`, which this one holds, is going away: forget it and call `ReleaseObject`.
    virtual void OnHeldObjectReleased(KivBase* /*object*/) {}

private:
    struct SRelations;

    SRelations& Relations();
    void ReleaseHeldObjects();

    std::string m_strName;
    std::unique_ptr<SRelations> m_pRelations; ///< Most objects never need them.
    bool m_bReleased = false;
};
