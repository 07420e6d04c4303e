#include "core/KivSandboxIcon.h"

#include "core/KivSysApp.h"

#include <cfloat>
#include <utility>

KivSandboxIcon::KivSandboxIcon() : m_sInstanceId(KivSysApp::Get().CreateInstanceId()) {}

bool KivSandboxIcon::SetSelected(bool selected)
{
    return std::exchange(m_bSelected, selected) != selected;
}

std::array<float, 4> KivSandboxIcon::GetIconBounds() const
{
    return {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
}

bool KivSandboxIcon::ExecuteCommand(const std::string&, const std::vector<KivVariant>&)
{
    return false;
}

const std::vector<std::string>& KivSandboxIcon::GetCommandList() const
{
    static const std::vector<std::string> none;
    return none;
}
