#include "core/KivSysApp.h"

#include "core/KivPrint.h"

namespace
{

/// Written on the main thread while no worker runs.
KivSysApp* g_pRegistered = nullptr;

} // namespace

KivSysApp::KivSysApp()
{
    if (g_pRegistered)
    {
        KivPrintf("[FATALERROR]Two classes have registered as the KivSysApp class!");
        return;
    }
    g_pRegistered = this;
}

KivSysApp::~KivSysApp()
{
    if (g_pRegistered == this)
    {
        g_pRegistered = nullptr;
    }
}

KivSysApp& KivSysApp::Get()
{
    if (g_pRegistered)
    {
        return *g_pRegistered;
    }

    // Never destroyed, so that the destructors of static objects can still reach it.
    static KivSysApp* const neutral = new KivSysApp(SUnregistered());
    return *neutral;
}

KivProperty* KivSysApp::CreateCurveProperty(KivPropertyContainer*, const std::string&,
                                            KivPropertyFlags)
{
    return nullptr;
}

void KivSysApp::AddUndoStep(KivBase*, const std::string&, bool) {}

bool KivSysApp::IsNavigationModifierDown() const
{
    return GetControlScheme() == KivControlScheme::Maya && IsAltDown();
}

KivConflictAnswer KivSysApp::ResolveNodeGeneratorConflict(const std::string&, const std::string&)
{
    return KivConflictAnswer::Cancel;
}

std::optional<size_t> KivSysApp::ChooseFromMenu(const std::vector<std::string>&)
{
    return std::nullopt;
}

std::string KivSysApp::AskOpenFileName(const std::string&, const std::string&, const std::string&)
{
    return {};
}

std::string KivSysApp::AskSaveFileName(const std::string&, const std::string&, const std::string&)
{
    return {};
}

bool KivSysApp::BeginProgress(const std::string&, int, bool)
{
    return true;
}

bool KivSysApp::CopyFile(const std::string&, const std::string&)
{
    return false;
}

std::optional<KivPixels> KivSysApp::LoadImage(const std::string&, bool)
{
    return std::nullopt;
}

std::optional<KivPixels> KivSysApp::ResizeImage(const KivPixels&, int, int)
{
    return std::nullopt;
}

void KivSysApp::ReportShaderFailure(const std::string& message, const std::string& details, bool)
{
    KivPrintf("<error>%s\n%s\n", message.c_str(), details.c_str());
}
