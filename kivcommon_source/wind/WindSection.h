#pragma once

#include "wind/WindSettings.h"

class KivXMLInterface;

/// One side of the "Wind" section: a writer or a reader with a cursor on the current element.
class CWindSectionVisitor
{
public:
    virtual ~CWindSectionVisitor() = default;

    /// Moves into a child element. Every call is matched by `Leave`, also for a missing element.
    virtual void Enter(const char* name) = 0;
    virtual void Leave() = 0;

    virtual void Attribute(const char* name, bool& value) = 0;
    virtual void Attribute(const char* name, float& value) = 0;

    /// A child element whose text is the samples.
    virtual void Curve(const char* name, WindCurve& curve) = 0;
};

/// Walks the section in file order. This is the only description of its layout, so that the
/// modeler's writer and the exporters' reader cannot drift apart.
void VisitWindSection(CWindSectionVisitor& visitor, SWindSettings& settings);

/// Appends the section to the current element, where the cursor stays.
void WriteWindSection(KivXMLInterface& xml, SWindSettings settings);
