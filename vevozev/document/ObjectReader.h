#pragma once

#include "document/DocumentFormat.h"
#include "document/ObjectIndex.h"

#include <map>
#include <string>

class CGenerator;
class KivPropertyContainer;

enum class EReadMode
{
    /// Into an emptied model. Generators and nodes keep their ids.
    Load,

    /// Into the object of the same id; one that is missing is made again, with that id. Generated
    /// nodes are not, as it is for their generators to make them.
    InPlace,

    /// Into new objects with new ids.
    Copy
};

/// Reads the objects of one document into a model. Links find their ends among the generators that
/// the same reader has read. The window, light, wind source and assets are always read in place.
class CObjectReader
{
public:
    struct SResult
    {
        KivPropertyContainer* m_pObject = nullptr; ///< Null when the element was passed over.
        bool m_bCreated = false;
    };

    CObjectReader(CTreeModel& model, EReadMode mode);

    /// The cursor is, and stays, on the object's element.
    SResult Read(KivXMLInterface& xml);

    /// All objects of a place, with the cursor on the root.
    void ReadAll(KivXMLInterface& xml, const SObjectPlace& place);

    /// The settings of the generator at the cursor, if `target` makes the same kind of node.
    void ReadInto(CGenerator& target, KivXMLInterface& xml);

    /// In the order in which they were made.
    const std::vector<KivPropertyContainer*>& GetCreated() const { return m_vCreated; }

    CObjectIndex& GetIndex() { return m_cIndex; }

private:
    template <typename T, typename TCreate>
    SResult FindOrCreate(const KivXMLInterface& xml, const std::vector<T*>& list, TCreate create);

    SResult ResolveObject(KivXMLInterface& xml);
    SResult ResolveGenerator(const KivXMLInterface& xml);
    SResult ResolveLink(const KivXMLInterface& xml);
    SResult ResolveNode(const KivXMLInterface& xml);
    SResult ResolveRootNode(const KivXMLInterface& xml);
    SResult AddToScene(const SResult& result) const;
    CGenerator* FindLinkEnd(const KivXMLInterface& xml, const char* name) const;

    CTreeModel& m_cModel;
    EReadMode m_eMode;
    CObjectIndex m_cIndex;
    std::map<std::string, CGenerator*> m_mapReadGenerators; ///< By the text of the stored id.
    std::vector<KivPropertyContainer*> m_vCreated;
};
