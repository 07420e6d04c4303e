/*
 * Stores an object's properties as named elements and sets them again from such elements. Writing
 * goes through the properties in the object's order and picks a form by type, with curves in an
 * element of their own kind. Reading goes by name, not position, and makes two passes with an
 * update in between, because setting one property can bring others into being. Colours that depend
 * on other colours are set after both passes, and the stored order is restored last. The assets
 * must already be loaded, since material numbers are checked against them.
 */
#include "document/PropertyXml.h"

#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "nodes/SplineProperty.h"
#include "xml/KivXMLInterface.h"

#include <charconv>

namespace
{

constexpr const char* c_szPlainElement = "Property";
constexpr const char* c_szCurveElement = "SplineProperty";

/// Far more than anyone makes by hand.
constexpr int c_iMaxTableRows = 1000;

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// A template cannot take a displacement map along, so it falls back on the noise.
int GetIntToStore(const KivProperty& property, bool forTemplate)
{
    const std::string& name = property.GetName();
    const int value = property.GetInt();
    const bool namesMap = value >= 1 && Contains(name, "Displacement") && Contains(name, "Source");
    // In a template a source of 3 is stored as the noise, in a document as 3. Values below 1 are
    // stored unchanged in both.
    return forTemplate && namesMap ? c_iNoiseDisplacement : value;
}

void WriteValue(const KivProperty& property, KivXMLInterface& xml, bool forTemplate)
{
    switch (property.GetType())
    {
    case KPT_BOOLEAN:
        xml.WriteBool("Value", property.GetBool());
        break;
    case KPT_INTEGER:
        xml.WriteInt("Value", GetIntToStore(property, forTemplate));
        break;
    case KPT_REAL:
        xml.WriteFloat("Value", property.GetReal());
        break;
    case KPT_STRING:
        xml.WriteString("Value", property.GetValueString());
        break;
    case KPT_FILENAME:
    case KPT_FOLDER:
        // An empty path is left out instead of being made relative, which could turn it into a
        // real folder. ReadValue takes the same care when it makes paths absolute.
        if (const std::string path = property.GetValueString(); !path.empty())
        {
            xml.WriteString("Value", KivSysApp::Get().MakeRelativePath(path));
        }
        break;
    case KPT_COLOR:
        // Hexadecimal without leading zeros, so 0x0000ff is stored as "ff". ParseColor builds the
        // number from the right length of text by itself and needs no padding.
        xml.WriteString("Value", KivFormat("%x", property.GetColor()));
        break;
    default:
        break;
    }
}

void WriteProperty(const KivProperty& property, KivXMLInterface& xml, bool forTemplate)
{
    const auto* const curve = dynamic_cast<const CSplineProperty*>(&property);
    xml.BeginChild(curve ? c_szCurveElement : c_szPlainElement);
    xml.WriteString("Name", property.GetName());
    if (const auto* table = dynamic_cast<const KivMultiProperty*>(&property))
    {
        // The number of entries goes with the table's own element, where ReadRowCount looks for
        // it.
        xml.WriteInt("MultiPropertyChildren", static_cast<int>(table->GetInstanceCount()));
    }

    if (curve)
    {
        curve->WriteXml(xml);
    }
    else
    {
        WriteValue(property, xml, forTemplate);
    }
    xml.Parent();
}

/// A character that is no digit counts as 0.
uint32_t ParseColor(std::string_view text)
{
    uint32_t color = 0;
    for (const char& character : text)
    {
        uint32_t digit = 0;
        // A failed conversion leaves the digit at 0. The text "1g2" thus gives 1, then 16, then
        // 258. Beyond eight digits, the first ones are shifted out.
        std::from_chars(&character, &character + 1, digit, 16);
        color = color << 4 | digit;
    }
    return color;
}

/// One reading of a "Properties" element.
class CPropertyReader
{
public:
    CPropertyReader(KivPropertyContainer& object, KivXMLInterface& xml, const CAssets& assets,
                    bool keepGeneration)
        : m_cObject(object), m_cXml(xml), m_cAssets(assets), m_bKeepGeneration(keepGeneration)
    {
    }

    /// Some properties exist only once the object has taken in others, hence the second pass.
    void Read()
    {
        ReadPass();
        // Lets the object create the properties that follow from the values just set, such as
        // those that a switch brings with it, so that the second pass can find them.
        m_cObject.UpdateIfPending();
        ReadPass();
        for (const auto& [property, color] : m_vLateColors)
        {
            // By now the colours that these lie between have been read, and setting those can no
            // longer replace them.
            property->SetColor(color);
        }
        m_cObject.UpdateIfPending();
        KeepStoredOrder();
    }

private:
    /// An object rebuilt by undo gains some properties, such as force weights, at other moments
    /// than the first time; it takes the order that was stored, so that it is written alike.
    void KeepStoredOrder()
    {
        if (!m_cXml.FirstChild())
        {
            return;
        }
        std::vector<KivProperty*> order;
        do
        {
            // Stored names that the object does not have are left out of the order.
            if (KivProperty* const property = m_cObject.FindProperty(m_cXml.ReadString("Name")))
            {
                order.push_back(property);
            }
        } while (m_cXml.NextSibling());
        m_cXml.Parent();
        m_cObject.ArrangeProperties(order);
    }

    void ReadPass()
    {
        if (!m_cXml.FirstChild())
        {
            return;
        }
        size_t index = 0;
        do
        {
            m_vHandled.resize(std::max(m_vHandled.size(), index + 1));
            // An element that was dealt with in the first pass is not read again, so its value is
            // set once. If the second of three elements had no property yet, only that one is
            // tried in the second pass. The index counts unknown elements too, which keeps both
            // passes in step.
            m_vHandled[index] = m_vHandled[index] || ReadElement();
            ++index;
        } while (m_cXml.NextSibling());
        m_cXml.Parent();
    }

    /// False when the object has no such property, or not yet.
    bool ReadElement()
    {
        const std::string element = m_cXml.GetNodeName();
        const std::string name = m_cXml.ReadString("Name");
        if ((element != c_szPlainElement && element != c_szCurveElement) || IsKept(name))
        {
            // True means done rather than set: foreign elements and settings to be kept need no
            // second try.
            return true;
        }

        KivProperty* const property = m_cObject.FindProperty(name);
        // An action property holds no value to restore, and the writer skips it too.
        if (!property || m_cObject.IsActionProperty(property))
        {
            return false;
        }
        if (auto* const curve = dynamic_cast<CSplineProperty*>(property))
        {
            ReadCurve(*curve, element == c_szCurveElement);
            return true;
        }
        if (auto* const table = dynamic_cast<KivMultiProperty*>(property))
        {
            ReadRowCount(*table);
        }
        ReadValue(*property);
        return true;
    }

    bool IsKept(std::string_view name) const
    {
        // The text may stand anywhere in the name, so groups nested below another are kept as
        // well. This is how ReadInto leaves the target's seeds and generation settings alone.
        return m_bKeepGeneration &&
               (Contains(name, "Random Seeds:") || Contains(name, "Generation:"));
    }

    void ReadCurve(CSplineProperty& curve, bool storedAsCurve)
    {
        if (storedAsCurve)
        {
            curve.ReadXml(m_cXml);
            return;
        }
        // A property that is a curve here may be stored as a plain number. The number becomes the
        // curve's value, with no variance and with the preset Max as its parent.
        curve.SetValue(m_cXml.ReadFloat("Value"));
        curve.SetVariance(0.0f);
        curve.SetParentSpline(KivCurvePreset::Max);
    }

    void ReadRowCount(KivMultiProperty& table)
    {
        const int rows = m_cXml.ReadInt("MultiPropertyChildren");
        // 1000 entries are accepted and 1001 are refused, but the element's value is still read
        // afterwards.
        if (rows > c_iMaxTableRows)
        {
            KivPrintf("<error>The list [%s] cannot have %d entries and was left as it is.\n",
                      table.GetFullName().c_str(), rows);
            return;
        }
        // A negative count becomes 0 before the cast, which would otherwise make an enormous size
        // of it.
        table.SetInstanceCount(static_cast<size_t>(std::max(rows, 0)));
    }

    /// Negative choices, such as that of inheriting the material, name none.
    int ReadInteger(const KivProperty& property) const
    {
        const int value = m_cXml.ReadInt("Value");
        // A material 7 that the assets do not hold becomes c_iNoAsset, so the property never names
        // a missing one. 0 and negative numbers pass unchanged.
        const bool namesMaterial =
            value > 0 && property.GetName().find(":Material") != std::string::npos;
        return namesMaterial && !m_cAssets.GetMaterial(value) ? c_iNoAsset : value;
    }

    /// A missing value is 0; a NaN keeps the value that the property has.
    float ReadReal(const KivProperty& property)
    {
        // The fallback of ReadFloat is the present value, which would also serve for a missing
        // element, so that case has to be told apart first.
        if (!m_cXml.FindChild("Value"))
        {
            return 0.0f;
        }
        m_cXml.Parent();
        return m_cXml.ReadFloat("Value", property.GetReal());
    }

    void ReadColor(KivProperty& property)
    {
        // The colours that it lies between would overwrite it.
        const uint32_t color = ParseColor(m_cXml.ReadString("Value"));
        if (property.IsInterpolatedColor())
        {
            m_vLateColors.emplace_back(&property, color);
        }
        else
        {
            property.SetColor(color);
        }
    }

    void ReadValue(KivProperty& property)
    {
        switch (property.GetType())
        {
        case KPT_BOOLEAN:
            property.SetBool(m_cXml.ReadBool("Value"));
            break;
        case KPT_INTEGER:
            property.SetInt(ReadInteger(property));
            break;
        case KPT_REAL:
            property.SetReal(ReadReal(property));
            break;
        case KPT_STRING:
            property.SetString(m_cXml.ReadString("Value"));
            break;
        case KPT_FILENAME:
        case KPT_FOLDER:
        {
            const std::string path = m_cXml.ReadString("Value");
            property.SetString(path.empty() ? path : KivSysApp::Get().MakeAbsolutePath(path));
            break;
        }
        case KPT_COLOR:
            ReadColor(property);
            break;
        default:
            break;
        }
    }

    KivPropertyContainer& m_cObject;
    KivXMLInterface& m_cXml;
    const CAssets& m_cAssets;
    bool m_bKeepGeneration;
    // One flag for each child element, by its position, kept from the first pass to the second.
    std::vector<bool> m_vHandled;
    std::vector<std::pair<KivProperty*, uint32_t>> m_vLateColors;
};

} // namespace

void WriteProperties(KivPropertyContainer& object, KivXMLInterface& xml, bool forTemplate)
{
    // An update may add and delete properties, so none must be set off by reading one.
    object.UpdateIfPending();
    // Null outside templates, so that a document stores even the settings that a generator omits
    // from a template.
    const auto* const generator = forTemplate ? dynamic_cast<const CGenerator*>(&object) : nullptr;

    xml.BeginChild("Properties");
    for (const KivProperty* property : object.GetProperties())
    {
        if (property->IsSaved() && !object.IsActionProperty(property) &&
            !(generator && generator->IsOmittedFromTemplate(property)))
        {
            WriteProperty(*property, xml, forTemplate);
        }
    }
    xml.Parent();
}

void ReadProperties(KivPropertyContainer& object, KivXMLInterface& xml, const CAssets& assets,
                    bool keepGeneration)
{
    // Without this element, the object keeps all the values that it has.
    if (xml.FindChild("Properties"))
    {
        CPropertyReader(object, xml, assets, keepGeneration).Read();
        xml.Parent();
    }
}
