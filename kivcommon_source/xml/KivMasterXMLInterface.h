#pragma once

#include "xml/KivXMLInterface.h"

/// An XML document as its owner holds it. It is empty until `New` or a load.
class KivMasterXMLInterface final : public KivXMLInterface
{
public:
    KivMasterXMLInterface() = default;
};
