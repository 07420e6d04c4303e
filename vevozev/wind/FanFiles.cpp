// CFan: wind data files and the wind clipboard.

#include "core/KivPrint.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "document/ObjectReader.h"
#include "document/ObjectWriter.h"
#include "model/TreeModel.h"
#include "wind/Fan.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

constexpr const char* c_strRootName = "ArbolixWind_v6";
constexpr const char* c_strFileFilter = "Arbolix Wind Data (*.qwd);;All files (*.*)";

// One static document serves all fans, which lets wind be copied from one model to another.
// HasWindClipboard asks this same document whether it is valid.
KivXMLInterface& Clipboard()
{
    static KivMasterXMLInterface clipboard;
    return clipboard;
}

void WriteWindXml(CFan& fan, KivXMLInterface& xml)
{
    // Pending changes are worked in first, so the written values agree with one another.
    fan.UpdateIfPending();
    xml.New(c_strRootName);
    WriteObject(fan, xml);
}

} // namespace

void CFan::ExportWind()
{
    const std::string path =
        KivSysApp::Get().AskSaveFileName("Export Wind Data", c_strFileFilter, "");
    // An empty path means that no file was chosen, and nothing is written.
    if (path.empty())
    {
        return;
    }

    KivMasterXMLInterface xml;
    WriteWindXml(*this, xml);
    if (!xml.Save(path, false))
    {
        KivPrintf("<error>Could not write the wind data file '%s': %s\n", path.c_str(),
                  xml.GetError().c_str());
    }
}

void CFan::ImportWind()
{
    KivSysApp& app = KivSysApp::Get();
    app.AddUndoStep(this, "wind parameter import");
    const std::string path = app.AskOpenFileName("Import Wind Data", c_strFileFilter);
    if (path.empty())
    {
        return;
    }

    KivMasterXMLInterface xml;
    if (!xml.Load(path))
    {
        KivPrintf("<error>Could not read the wind data file '%s': %s\n", path.c_str(),
                  xml.GetError().c_str());
        return;
    }

    // Taken before the read, which overwrites both, and applied again after it. The direction is
    // missing here because ReadWindXml keeps it itself. PasteWind has no such list, so a paste
    // takes over the switch and the strength too.
    const FanSettings kept = {{SFanSlot::Enabled, IsWindEnabled()},
                              {SFanSlot::Strength, GetReal(SFanSlot::Strength)}};
    if (!ReadWindXml(xml))
    {
        KivPrintf("<error>The file '%s' holds no wind data.\n", path.c_str());
        return;
    }
    Apply(kept);
    // Works in the values just put back before the property bar is refreshed.
    UpdateIfPending();
    app.RefreshPropertyBar(true, false);
}

void CFan::CopyWind()
{
    WriteWindXml(*this, Clipboard());
    GetProperty(SFanSlot::Paste).SetEnabled(true);
    KivSysApp::Get().RefreshPropertyBar(true, false);

    // The wind menu's Paste comes alive too.
    KivSysApp::Get().UpdateToolbar();
}

void CFan::PasteWind()
{
    KivSysApp& app = KivSysApp::Get();
    app.AddUndoStep(this, "wind parameter paste");
    // A clipboard without a fan changes nothing, so there is nothing to refresh.
    if (ReadWindXml(Clipboard()))
    {
        app.SelectionChanged();
        app.RefreshPropertyBar(true, false);
        app.RequestRedraw();
    }
}

bool CFan::HasWindClipboard()
{
    return Clipboard().IsValid();
}

bool CFan::ReadWindXml(KivXMLInterface& xml)
{
    xml.GoToRoot();
    xml.FindChild(c_strRootName);
    // This is the only failure, and it comes before the fan is touched, so after false all its
    // values are as before.
    if (!xml.FindChild(GetTypeName()))
    {
        return false;
    }

    // Read as the document reads its fan, name and hidden state included.
    const KivVec4 rotation = GetRotation();
    // The flag holds through the read and the update below, and the scoped value restores it on
    // return. Code that runs in between can thus tell a read from an edit.
    const KivScopedValue reading(m_bReadingWind, true);
    CObjectReader(*m_pModel, EReadMode::InPlace).Read(xml);
    // The read replaces the rotation, so the old one is put back. This comes before the update, so
    // that the wind is computed with the direction that was kept.
    SetRotation(rotation);
    UpdateIfPending();
    return true;
}
