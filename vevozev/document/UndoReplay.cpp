/*
 * Replays one undo entry on a document and builds the entry that reverses it along the way.
 * Whatever the replay will change is recorded in the opposite entry first. Then the objects that
 * the step made are deleted, if asked for, and the snapshot is read back in place. Ordinary
 * objects come before nodes, because missing nodes can only be generated once their generators are
 * back. A set of finished ids runs through all passes, so that the snapshot can be gone through
 * repeatedly without reading an object twice.
 */
#include "document/UndoReplay.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "document/ObjectReader.h"
#include "document/Serialization.h"
#include "document/SettingsXml.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

/// Objects that `order` lacks go to the end.
template <typename T>
std::vector<T*> Ordered(std::vector<T*> objects, const std::vector<KivGuid>& order)
{
    // Each object's key is its position in the order, and an id not found gets the end position.
    // With the order A, C the list C, B, A, D becomes A, C, B, D: the stable sort leaves B and D
    // as they stood.
    std::ranges::stable_sort(objects, {},
                             [&order](const T* object)
                             { return std::ranges::find(order, object->GetInstanceId()); });
    return objects;
}

// Serves a single replay, since the loaded snapshot, the finished ids and the opposite entry all
// belong to one run. It keeps references to the document and the entry, which must outlive it.
class CUndoReplay
{
public:
    // The ids that the step made count as done from the start, so a snapshot that also holds such
    // an object does not bring it back.
    CUndoReplay(CTreeDocument& document, const SUndoEntry& entry, ECreatedObjects created)
        : m_cDocument(document), m_cModel(document.GetModel()), m_sEntry(entry),
          m_eCreated(created), m_cOpposite(m_cModel, entry.m_strDescription),
          m_setDone(entry.m_vCreated.begin(), entry.m_vCreated.end())
    {
    }

    SUndoEntry Run()
    {
        const CSerialization applying({.m_bApplyingUndo = true});
        // Nothing has been touched yet at this point, so an unreadable snapshot leaves the
        // document alone and yields an opposite entry with nothing recorded.
        if (!m_cXml.LoadFromBuffer(m_sEntry.m_vSnapshot))
        {
            KivPrintf("<error>[INTERNAL ERROR] An undo step could not be read: %s\n",
                      m_cXml.GetError().c_str());
            return m_cOpposite.Finish();
        }

        // Recording must come before the deletions and the reading, or the opposite entry would
        // hold the state that the replay produces.
        RecordCurrentState();
        m_cOpposite.RecordSettings();
        if (m_eCreated == ECreatedObjects::Delete)
        {
            DeleteCreatedObjects();
        }
        ReadObjects();
        ReadNodes();
        return m_cOpposite.Finish();
    }

private:
    void RecordCurrentState()
    {
        const std::pair<SObjectPlace, KivPropertyContainer*> singles[] = {
            {c_sWindowPlace, &m_cDocument},
            {c_sAssetsPlace, &m_cModel.GetAssets()},
            {c_sLightPlace, m_cModel.GetLight()},
            {c_sFanPlace, m_cModel.GetFan()}};
        for (const auto& single : singles)
        {
            // The callback runs only if the snapshot has an element at that place, so an untouched
            // window, light or fan stays out of the opposite entry.
            ForEachObject(m_cXml, single.first, [&] { m_cOpposite.RecordState(*single.second); });
        }

        FlushUpdates();
        CObjectIndex index(m_cModel);
        for (const SObjectPlace& place :
             {c_sForcePlace, c_sGeneratorPlace, c_sLinkPlace, c_sNodePlace, c_sCollisionPlace})
        {
            ForEachObject(m_cXml, place, [&] { Record(index.Find(ReadGuid(m_cXml))); });
        }
    }

    void Record(KivPropertyContainer* object)
    {
        // Null stands for an object that is not in the document now. It has no state to keep; if
        // reading makes it anew, ReadObject records it as created.
        if (object)
        {
            m_cOpposite.RecordState(*object);
        }
    }

    /// An update may destroy nodes, so none must be pending while there is an index of them.
    void FlushUpdates()
    {
        std::ranges::for_each(m_cModel.GetGenerators(), &CGenerator::FlushUpdates);
    }

    void DeleteCreatedObjects()
    {
        CObjectIndex index(m_cModel);
        KivDisplayObject::Objects created;
        for (const KivGuid& id : m_sEntry.m_vCreated)
        {
            if (KivDisplayObject* const object = index.Find(id))
            {
                created.push_back(object);
                // Dependents are recorded while the object still exists. A link between two
                // created generators comes up twice, but the recorder keeps the first state.
                RecordWithDependents(*object);
            }
        }
        if (!created.empty())
        {
            m_cModel.DeleteObjects(created, false);
        }
    }

    void RecordWithDependents(KivDisplayObject& object)
    {
        Record(&object);
        for (CLink* link : m_cModel.GetLinks())
        {
            if (link->GetSource() == &object || link->GetTarget() == &object)
            {
                Record(link);
            }
        }
        if (dynamic_cast<CForceObject*>(&object))
        {
            // They hold the force's weights.
            for (CGenerator* generator : m_cModel.GetGenerators())
            {
                Record(generator);
            }
        }
    }

    /// True for what has been read, and for what the step made, even if it recorded that too.
    bool IsDone() const { return m_setDone.contains(ReadGuid(m_cXml).value_or(KivGuid())); }

    /// Returns how many objects there were.
    int Read(CObjectReader& reader, const SObjectPlace& place)
    {
        int count = 0;
        ForEachObject(m_cXml, place, [&] { count += !IsDone() && ReadObject(reader) ? 1 : 0; });
        return count;
    }

    bool ReadObject(CObjectReader& reader)
    {
        const CObjectReader::SResult result = reader.Read(m_cXml);
        if (result.m_bCreated)
        {
            m_cOpposite.RecordCreated(*result.m_pObject);
        }
        if (result.m_pObject)
        {
            // Only an object that was really read is marked as done. A node that could not be
            // placed yet stays open for the next pass of ReadNodes.
            m_setDone.insert(result.m_pObject->GetInstanceId());
        }
        return result.m_pObject != nullptr;
    }

    void ReadObjects()
    {
        // The reading flag lasts until the end of this function, so the computing in ReadNodes
        // runs without it.
        const CSerialization reading({.m_bReading = true, .m_bApplyingUndo = true});
        CObjectReader reader(m_cModel, EReadMode::InPlace);
        const std::vector<KivGuid>& order = m_sEntry.m_vOrder;

        Read(reader, c_sWindowPlace);
        if (Read(reader, c_sAssetsPlace) > 0)
        {
            m_cModel.OnAssetsChanged();
        }
        Read(reader, c_sLightPlace);
        Read(reader, c_sFanPlace);
        ReadAoSettings(m_cModel, m_cXml);

        // The generators must have their properties for the forces before they are read.
        Read(reader, c_sForcePlace);
        m_cModel.ReorderForces(Ordered(m_cModel.GetForces(), order));
        m_cModel.RebuildForceGroups();

        Read(reader, c_sGeneratorPlace);
        Read(reader, c_sLinkPlace);
        Read(reader, c_sCollisionPlace);
        // Sorting waits until everything has been read, so that objects made anew find their old
        // places among the others.
        m_cModel.ReorderGenerators(Ordered(m_cModel.GetGenerators(), order));
        m_cModel.ReorderLinks(Ordered(m_cModel.GetLinks(), order));
        m_cModel.ReorderCollisionObjects(Ordered(m_cModel.GetCollisionObjects(), order));
    }

    /// A generated node comes back by being generated, and then has its old id. A drawn one needs
    /// its parent back, and may be the parent of further generated ones.
    void ReadNodes()
    {
        ReadPresentNodes();
        // Each further round needs at least one node newly read, so the loop ends even if some
        // nodes never reappear. If all are present at once, nothing is computed.
        while (AreNodesMissing() && m_cModel.Compute() && ReadPresentNodes() > 0)
        {
        }
        std::ranges::for_each(m_cModel.GetGenerators(), &CGenerator::UpdateVisibleNodes);
    }

    int ReadPresentNodes()
    {
        FlushUpdates();
        const CSerialization reading({.m_bReading = true, .m_bApplyingUndo = true});
        CObjectReader reader(m_cModel, EReadMode::InPlace);
        // Nodes are recorded here, and not only at the start, because computing may have generated
        // some since. Those recorded earlier keep their first state.
        ForEachObject(m_cXml, c_sNodePlace,
                      [&] { Record(reader.GetIndex().FindNode(ReadGuid(m_cXml))); });
        return Read(reader, c_sNodePlace);
    }

    bool AreNodesMissing()
    {
        bool missing = false;
        const auto hasGenerator = [this]
        { return FindByGuid(m_cModel.GetGenerators(), ReadGuid(m_cXml, "GeneratorGUID")); };
        // A node whose generator is gone cannot be generated again, so it does not count as
        // missing and causes no computing.
        ForEachObject(m_cXml, c_sNodePlace,
                      [&] { missing = missing || (!IsDone() && hasGenerator()); });
        return missing;
    }

    CTreeDocument& m_cDocument;
    CTreeModel& m_cModel;
    const SUndoEntry& m_sEntry;
    ECreatedObjects m_eCreated;
    KivMasterXMLInterface m_cXml;
    CUndoRecorder m_cOpposite;
    std::unordered_set<KivGuid> m_setDone;
};

} // namespace

SUndoEntry ReplayUndoEntry(CTreeDocument& document, const SUndoEntry& entry,
                           ECreatedObjects created)
{
    return CUndoReplay(document, entry, created).Run();
}
