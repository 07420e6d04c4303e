#pragma once

// The "Properties" element of an object, as a child of the cursor's element.

class CAssets;
class KivPropertyContainer;
class KivXMLInterface;

/// Writes those that are saved and are no buttons. A template leaves out some more.
void WriteProperties(KivPropertyContainer& object, KivXMLInterface& xml, bool forTemplate = false);

/// Sets the properties that the element names, and updates the object. A material that `assets`
/// lacks is read as none. With `keepGeneration` a generator keeps its seeds and its way of placing.
void ReadProperties(KivPropertyContainer& object, KivXMLInterface& xml, const CAssets& assets,
                    bool keepGeneration = false);
