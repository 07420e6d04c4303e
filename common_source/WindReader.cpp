/*
 * Fills the wind settings of the raw data from XML. `VisitWindSection` names the elements,
 * attributes and curves, and the reader looks each up under the node on top of its path.
 */
#include "common_source/RawData.h"
#include "common_source/RawValues.h"
#include "wind/WindSection.h"

namespace
{
/// A missing element is a null node, in which nothing is found: its values keep their defaults.
class CWindSectionReader : public CWindSectionVisitor
{
public:
    explicit CWindSectionReader(pugi::xml_node root) : m_vPath{root} {}

    // Pushes even a null node, so that the matching `Leave` removes this one and not its parent.
    void Enter(const char* name) override { m_vPath.push_back(m_vPath.back().child(name)); }
    void Leave() override { m_vPath.pop_back(); }

    void Attribute(const char* name, bool& value) override
    {
        ReadBoolAttribute(value, m_vPath.back(), name);
    }

    void Attribute(const char* name, float& value) override
    {
        ReadFloatAttribute(value, m_vPath.back(), name);
    }

    void Curve(const char* name, WindCurve& curve) override
    {
        ParseFloatList(m_vPath.back().child(name).text().get(), curve);
    }

private:
    std::vector<pugi::xml_node> m_vPath;
};
} // namespace

void SRawData::ReadWind(pugi::xml_node root)
{
    CWindSectionReader reader(root);
    VisitWindSection(reader, wind);
}
