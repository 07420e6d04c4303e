/*
 * Visits the objects of one place in a document, and stores GUIDs as the raw bytes of a named
 * binary value.
 */
#include "document/DocumentFormat.h"

#include "xml/KivXMLInterface.h"

void ForEachObject(KivXMLInterface& xml, const SObjectPlace& place,
                   const std::function<void()>& visit)
{
    if (!xml.FindChild(place.m_szSection ? place.m_szSection : place.m_szElement))
    {
        return;
    }
    if (place.m_szSection)
    {
        xml.ForEachChild(place.m_szElement, visit);
    }
    else
    {
        visit();
    }
    // Undoes the descent of FindChild, so the cursor ends where it began and the next place can be
    // looked up.
    xml.Parent();
}

void WriteGuid(KivXMLInterface& xml, const char* name, const KivGuid& id)
{
    xml.WriteBinary(name, &id, sizeof(id));
}

std::optional<KivGuid> ReadGuid(const KivXMLInterface& xml, const char* name)
{
    KivGuid id;
    return xml.ReadBinary(name, &id, sizeof(id)) ? std::optional(id) : std::nullopt;
}
