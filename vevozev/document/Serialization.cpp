/*
 * Keeps the one current serialization state in a global, which a scope object replaces and gives
 * back at the end of its scope.
 */
#include "document/Serialization.h"

#include "core/KivPrint.h"

namespace
{

SSerialization g_sCurrent;

} // namespace

CSerialization::CSerialization(SSerialization state) : m_cScope(g_sCurrent, std::move(state)) {}

const SSerialization& CSerialization::GetCurrent()
{
    return g_sCurrent;
}

bool CSerialization::MayUseFile()
{
    if (g_sCurrent.m_bUsesFile)
    {
        KivPrintf("<error>Serializer should not be used during another serialization.\n");
    }
    return !g_sCurrent.m_bUsesFile;
}
