/*
 * Saves wind settings as XML by running the shared section walk with a visitor that turns each
 * callback into calls on the XML interface. The interface's cursor is the only state, and each
 * callback that moves it for a curve brings it back.
 */
#include "core/KivNumberText.h"
#include "wind/WindSection.h"
#include "xml/KivXMLInterface.h"

namespace
{
constexpr int c_iSampleDigits = 6;

/// Like "%g", but the point is always written and an exponent has three digits: "1.", "1.5e-005".
std::string FormatSample(float sample)
{
    const std::string text = FormatGeneral(sample, c_iSampleDigits);
    // Exponents and non-finite values take the other formatter. The rest only gain a point when
    // they lack one: "1" becomes "1.", and "0.5" stays.
    if (!std::isfinite(sample) || text.find('e') != std::string::npos)
    {
        return FormatGcvt(sample, c_iSampleDigits);
    }
    return text.find('.') == std::string::npos ? text + '.' : text;
}

class CWindSectionWriter : public CWindSectionVisitor
{
public:
    explicit CWindSectionWriter(KivXMLInterface& xml) : m_cXml(xml) {}

    void Enter(const char* name) override { m_cXml.BeginChild(name); }
    void Leave() override { m_cXml.Parent(); }
    void Attribute(const char* name, bool& value) override { m_cXml.SetBoolAttribute(name, value); }

    void Attribute(const char* name, float& value) override
    {
        m_cXml.SetFloatAttribute(name, value);
    }

    void Curve(const char* name, WindCurve& curve) override
    {
        std::string text;
        for (const float sample : curve)
        {
            text += FormatSample(sample) + ' ';
        }
        m_cXml.WriteString(name, text);
        // The count belongs on the curve's own element, so the cursor steps into it and then back
        // to the parent, ready for the next field.
        m_cXml.FindChild(name);
        m_cXml.SetIntAttribute("Count", c_iWindCurveSamples);
        m_cXml.Parent();
    }

private:
    KivXMLInterface& m_cXml;
};
} // namespace

void WriteWindSection(KivXMLInterface& xml, SWindSettings settings)
{
    CWindSectionWriter writer(xml);
    VisitWindSection(writer, settings);
}
