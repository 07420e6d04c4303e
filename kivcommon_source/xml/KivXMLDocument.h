#pragma once

// Private to the XML interface: keeps pugixml out of its public header.

#include "xml/KivXMLDeferred.h"
#include "xml/KivXMLInterface.h"

#include <pugixml.hpp>

/// pugixml's null node answers every query with another null and refuses every change, so the
/// cursor of an empty interface needs no test of its own.
struct KivXMLInterface::SDocument
{
    /// The element that the cursor cannot climb above.
    pugi::xml_node Top() const { return m_cSubtreeRoot ? m_cSubtreeRoot : m_cRoot; }

    /// Stays put, and answers false, when `element` is null.
    bool MoveTo(pugi::xml_node element)
    {
        if (element)
        {
            m_cCurrent = element;
        }
        return !element.empty();
    }

    /// The current element, once the deferred elements among its children have been made.
    pugi::xml_node Opened() { return m_cDeferred.Expand(m_cCurrent); }

    KivXMLDeferred m_cDeferred;
    size_t m_uiDamagedNumbers = 0; ///< See `CountDamagedNumbers`.
    std::string m_strSource;       ///< A loaded document is parsed in place and points into this.
    pugi::xml_document m_cTree;
    pugi::xml_node m_cRoot;
    pugi::xml_node m_cCurrent;
    pugi::xml_node m_cSubtreeRoot;
};
