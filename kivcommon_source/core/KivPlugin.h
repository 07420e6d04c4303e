#pragma once

#include "core/KivSandboxIcon.h"

class KivXMLInterface;

/// An object whose class has an identity and which stores its own data in documents.
class KivPlugin : public KivSandboxIcon
{
public:
    /// The same for all objects of a class, and the same in every version of the program.
    virtual KivGuid GetClassId() const = 0;

    /// The class's name as the user sees it: "Link", "Force".
    virtual std::string GetTypeName() const = 0;

    std::string GetLabel() const override { return GetTypeName(); }

    /// The help page of the class; none by default.
    virtual std::string GetHelpFileName() const { return {}; }

    /// Called from the application's idle tick; true asks for another.
    virtual bool IdleStep() { return false; }

    /// Write and read what the object's properties do not hold, inside the cursor's element.
    virtual void WriteXml(KivXMLInterface& /*xml*/) {}
    virtual void ReadXml(KivXMLInterface& /*xml*/) {}
};
