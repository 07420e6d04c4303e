#include "model/PropertyPaste.h"

#include "core/KivMultiProperty.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/Axis.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"

#include <ranges>

namespace
{

KivDisplayObject::Objects ListTargets(CTreeModel& model)
{
    KivDisplayObject::Objects targets;
    model.GatherSelection(targets, false);
    for (KivDisplayObject* object : std::initializer_list<KivDisplayObject*>{
             model.GetFan(), model.GetLight(), model.GetAxis()})
    {
        if (object->IsSelected())
        {
            targets.push_back(object);
        }
    }
    if (targets.empty() && model.GetTreeGenerator())
    {
        targets.push_back(model.GetTreeGenerator());
    }
    return targets;
}

bool IsNumber(KivPropertyType type)
{
    return type == KPT_INTEGER || type == KPT_REAL;
}

/// Whether a value that was copied from a property of another name makes sense here.
bool CanTake(const KivProperty& property, const SPropertySnapshot& copied)
{
    if (copied.m_bIsCurve && dynamic_cast<const CSplineProperty*>(&property))
    {
        return true;
    }
    if (const auto* table = dynamic_cast<const KivMultiProperty*>(&property))
    {
        return table->GetColumnTemplates() == copied.m_vColumns;
    }
    if (!copied.m_vColumns.empty())
    {
        return false;
    }

    switch (property.GetType())
    {
    case KPT_INTEGER:
    case KPT_REAL:
        return IsNumber(copied.m_eType);
    case KPT_STRING:
        return true;
    case KPT_BOOLEAN:
    case KPT_FILENAME:
    case KPT_FOLDER:
    case KPT_COLOR:
        return copied.m_eType == property.GetType();
    default:
        return false;
    }
}

/// Nothing when the name does not hold the part.
std::optional<std::string> Without(std::string name, const std::string& part)
{
    const size_t start = name.find(part);
    return start != std::string::npos ? std::optional(name.erase(start, part.size()))
                                      : std::nullopt;
}

void Receive(KivProperty& property, const SPropertySnapshot& copied)
{
    auto* const curve = dynamic_cast<CSplineProperty*>(&property);
    if (auto* const table = dynamic_cast<KivMultiProperty*>(&property))
    {
        // The cells follow as properties of their own.
        table->SetInstanceCount(0);
        table->SetInstanceCount(static_cast<size_t>(copied.m_iChildCount));
    }
    else if (curve && copied.m_bIsCurve)
    {
        RestoreCurve(copied, *curve);
    }
    else if (curve)
    {
        curve->SetValue(copied.m_cValue.GetReal());
    }
    else
    {
        const KivVariant value = copied.m_bIsCurve ? copied.m_fValue : copied.m_cValue;
        property.SetValue(property.GetType() == KPT_STRING ? value.GetString() : value);
    }
    property.UpdateContainer();
}

/// One paste, of the whole clipboard into one object after another.
class CPaste
{
public:
    CPaste(const std::string& filter, const KivProperty* single, bool testOnly)
        : m_vCopied(SPropertyClipboard::Get().m_vSnapshots), m_strFilter(filter),
          m_bTestOnly(testOnly), m_iPasses(single ? 2 : 1)
    {
        if (single && m_vCopied.size() == 1)
        {
            m_strSingleName = single->GetName();
        }
    }

    /// Returns whether any property matches.
    bool Into(KivPropertyContainer& target) const
    {
        bool matched = false;
        target.UpdateIfPending();
        for (const SPropertySnapshot& copied : m_vCopied)
        {
            for (int pass = 0; pass < m_iPasses; ++pass)
            {
                KivProperty* const property = FindMatch(target, copied, pass == m_iPasses - 1);
                if (property && !m_bTestOnly)
                {
                    if (!matched)
                    {
                        KivSysApp::Get().AddUndoStep(&target, "Paste");
                    }
                    Receive(*property, copied);
                }
                matched = matched || property;
            }
        }
        return matched;
    }

private:
    /// The first property, in the container's order, that takes the copied value: the single
    /// property when it can, or, in the last pass only, a namesake.
    KivProperty* FindMatch(const KivPropertyContainer& target, const SPropertySnapshot& copied,
                           bool lastPass) const
    {
        const std::optional<std::string> wanted = Without(copied.m_strName, m_strFilter);
        for (KivProperty* property : target.GetProperties())
        {
            if (property->IsAction())
            {
                continue;
            }
            if (m_strSingleName && property->GetName() == *m_strSingleName)
            {
                if (CanTake(*property, copied))
                {
                    return property;
                }
            }
            else if (lastPass && wanted && Without(property->GetName(), m_strFilter) == wanted)
            {
                return property;
            }
        }
        return nullptr;
    }

    const std::vector<SPropertySnapshot>& m_vCopied;
    const std::string& m_strFilter;
    bool m_bTestOnly;
    int m_iPasses; ///< Two for a single property: the second lets namesakes take the value too.

    /// The property that takes the one copied value, whatever that was called.
    std::optional<std::string> m_strSingleName;
};

} // namespace

SPropertyClipboard& SPropertyClipboard::Get()
{
    static SPropertyClipboard clipboard;
    return clipboard;
}

bool PasteProperties(CTreeModel& model, const std::string& filter, const KivProperty* single,
                     bool testOnly)
{
    const CPaste paste(filter, single, testOnly);
    bool matched = false;

    // Pasting into a generator may destroy nodes, which stand behind it in the list.
    const KivDisplayObject::Objects targets = ListTargets(model);
    for (auto last = targets.rbegin(); last != targets.rend(); ++last)
    {
        KivDisplayObject* const target = *last;
        matched = paste.Into(*target) || matched;
    }

    if (matched && !testOnly)
    {
        model.RequestCompute();
        KivSysApp::Get().RefreshPropertyBar(true, false);
        KivSysApp::Get().RequestRedraw();
    }
    return matched;
}
