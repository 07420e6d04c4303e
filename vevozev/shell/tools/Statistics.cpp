#include "shell/tools/Statistics.h"

#include "core/KivPrint.h"

#include <array>

namespace
{

struct SFaceKind
{
    const char* m_szLabel;
    std::vector<ERenderPass> m_vPasses;
};

/// The passes that the user thinks of as one kind of geometry. Overlays are not counted.
const std::array<SFaceKind, 7>& FaceKinds()
{
    using enum ERenderPass;
    static const std::array<SFaceKind, 7> kinds = {{
        {"Branches", {Branches, SubDivBranches}},
        {"Caps", {Caps, SubDivCaps}},
        {"Fronds", {Fronds}},
        {"Leaf cards", {LeafCards1, LeafCards2}},
        {"Leaf meshes", {LeafMeshes1, LeafMeshes2}},
        {"Meshes", {Meshes}},
        {"Proxy faces", {Proxies}},
    }};
    return kinds;
}

int CountFaces(const SRenderStatistics& statistics, const std::vector<ERenderPass>& passes)
{
    int faces = 0;
    for (ERenderPass pass : passes)
    {
        faces += statistics[pass].m_nFaces;
    }
    return faces;
}

} // namespace

std::vector<SStatisticsRow> ListStatistics(const SRenderStatistics& total,
                                           const SRenderStatistics& selected)
{
    std::vector<SStatisticsRow> rows;
    SStatisticsRow sum{.m_strLabel = "Total faces"};
    const auto add = [&](const char* label, int all, int chosen, bool isFaces)
    {
        if (all == 0 && chosen == 0)
        {
            return;
        }
        rows.push_back({label, all, chosen});
        if (isFaces)
        {
            sum.m_nTotal += all;
            sum.m_nSelected += chosen;
        }
    };

    for (const SFaceKind& kind : FaceKinds())
    {
        add(kind.m_szLabel, CountFaces(total, kind.m_vPasses), CountFaces(selected, kind.m_vPasses),
            true);
    }
    add("Mesh forces", total.m_sMeshForces.m_nFaces, selected.m_sMeshForces.m_nFaces, true);
    add("Proxies", total.m_nProxies, selected.m_nProxies, false);
    add("Bones", total.m_nBones, selected.m_nBones, false);
    rows.push_back(sum);
    return rows;
}

std::string FormatStatistics(const SRenderStatistics& total, const SRenderStatistics& selected)
{
    std::string text =
        "<table cellspacing=\"0\" cellpadding=\"4\"><tr><th></th><th align=\"right\">Tree</th>"
        "<th align=\"right\">Selected</th></tr>";
    for (const SStatisticsRow& row : ListStatistics(total, selected))
    {
        text += KivFormat("<tr><td>%s</td><td align=\"right\">%d</td><td align=\"right\">%d</td>"
                          "</tr>",
                          row.m_strLabel.c_str(), row.m_nTotal, row.m_nSelected);
    }
    text += "</table>";

    const KivBox& box = total.m_cBounds;
    if (box.IsValid())
    {
        const KivVec3 size = box.GetSize();
        text += KivFormat("<p>Size: %.2f &times; %.2f &times; %.2f</p>", size.x, size.y, size.z);
    }
    return text;
}
