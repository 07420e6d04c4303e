// The document as an object: its title, its own data, and the commands that a window refines.

#include "document/TreeDocument.h"

#include "document/WindowlessView.h"

#include "assets/Assets.h"
#include "core/KivPaths.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "nodes/ObjectManager.h"
#include "xml/KivXMLInterface.h"

namespace
{

bool ChangesWithTime(const STimelineData& timeline)
{
    return timeline.m_bGrowth || timeline.m_bSeason;
}

} // namespace

CTreeDocument::CTreeDocument()
{
    m_cTreeModel.SetHost(this);
    RefreshName();
}

CTreeDocument::~CTreeDocument()
{
    // The undo and selection histories are destroyed before the model, as they are declared after
    // it. Detaching first keeps the model's own teardown from calling back into a half destroyed
    // document.
    m_cTreeModel.SetHost(nullptr);
}

KivGuid CTreeDocument::GetClassId() const
{
    return {{0x5d1c7a42, 0x4e8b93f0, 0x61d2a7b5, 0xc83f0e94}};
}

void CTreeDocument::SetFilePath(const std::string& path)
{
    m_strFilePath = path;
    RefreshName();
}

std::string CTreeDocument::GetDocumentFolder() const
{
    return FolderOfPath(m_strFilePath);
}

void CTreeDocument::MarkModified()
{
    m_cUndo.MarkModified();
    RefreshName();
}

// The title follows from the path and the modified state, so this has to run after either changes.
// An unchanged title stops here, so further edits to a modified document notify nobody.
void CTreeDocument::RefreshName()
{
    const std::string file = FileNameOfPath(m_strFilePath);
    const std::string title = (file.empty() ? "New Arbolix" : file) + (IsModified() ? "*" : "");
    if (title != GetName())
    {
        SetName(title);
        // From the constructor this reaches the empty base answer, as it should: no window shows
        // the title of a document that is still being made.
        OnTitleChanged(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    }
}

void CTreeDocument::UpdateTitle()
{
    RefreshName();
    KivSysApp::Get().RefreshPropertyBar(true, false);
}

void CTreeDocument::WriteXml(KivXMLInterface& xml)
{
    m_cTreeModel.WriteXml(xml);
    WriteViewXml(xml);
}

void CTreeDocument::WriteViewXml(KivXMLInterface& xml)
{
    WriteWindowlessView(xml, m_cTreeModel);
}

void CTreeDocument::ReadXml(KivXMLInterface& xml)
{
    // Both the old and the new timeline count: if growth was on and the data read turns it off,
    // the tree is still out of date. The old one must be checked before `ReadXml` replaces it.
    const bool changedWithTime = ChangesWithTime(m_cTreeModel.GetTimelineData());
    m_cTreeModel.ReadXml(xml);
    if (changedWithTime || ChangesWithTime(m_cTreeModel.GetTimelineData()))
    {
        m_cTreeModel.InvalidateTree();
    }
    KivSysApp::Get().RefreshTimeline();
    // The view comes last, so that an override finds the model already restored.
    ReadViewXml(xml);
}

void CTreeDocument::DeleteSelection()
{
    m_cTreeModel.DeleteSelected();
}

CForceObject* CTreeDocument::AddForce(int code)
{
    const AssetNames meshes = m_cTreeModel.GetAssets().GetMeshNames();
    // With 3 meshes, the last valid code is `c_iFirstMeshForceCode` + 2. Codes below the first
    // mesh give a negative difference, which passes because `std::ssize` is signed.
    if (code < 0 || code - c_iFirstMeshForceCode >= std::ssize(meshes))
    {
        return nullptr;
    }

    CForceObject* const force = CreateForceObject(&m_cTreeModel);
    if (code < c_iFirstMeshForceCode)
    {
        force->SetForceType(static_cast<EForceType>(code));
    }
    else
    {
        const auto& [name, id] = meshes[code - c_iFirstMeshForceCode];
        force->SetForceType(FT_MESH);
        force->GetForceProperties().m_pMesh->SetInt(id);
        force->SetName(name);
    }
    // The force is placed and updated before the groups are rebuilt and the undo step is added, so
    // that both find it finished.
    PlaceNewForce(*force);
    force->UpdateIfPending();
    m_cTreeModel.RebuildForceGroups();

    AddObject(force);
    KivSysApp::Get().AddUndoStep(force, "new force", true);
    KivSysApp::Get().RequestRedraw();
    return force;
}
