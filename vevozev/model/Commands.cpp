// Commands that change many generators at once.

#include "core/KivNumberText.h"
#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "wind/Fan.h"

#include <cstdio>

namespace
{

/// False for a kind of property that has no text form.
bool SetFromText(KivProperty& property, const std::string& text)
{
    // The cast comes before the switch, so a curve property takes the text as one number whatever
    // kind `GetType` reports for it.
    if (auto* const curve = dynamic_cast<CSplineProperty*>(&property))
    {
        curve->SetValue(ParseLeadingFloat(text));
        return true;
    }

    switch (property.GetType())
    {
    // Only the exact text "true" switches the property on. "True" or "1" switches it off, and the
    // call still returns true.
    case KPT_BOOLEAN:
        property.SetBool(text == "true");
        return true;
    case KPT_INTEGER:
        property.SetInt(ParseLeadingInt(text));
        return true;
    case KPT_REAL:
        property.SetReal(ParseLeadingFloat(text));
        return true;
    case KPT_STRING:
    case KPT_FILENAME:
        property.SetString(text);
        return true;
    default:
        return false;
    }
}

} // namespace

// Returns true when the caller may go on. With no edits to lose the user isn't asked: 0 losses
// pass at once, while 3 bring up the question with that count. Callers ask before they change
// anything, so a refusal needs no rollback.
bool CTreeModel::ConfirmNodeEditLosses(const Generators& generators, bool recursive) const
{
    // A refusal would leave an undo step or a document half read.
    KivSysApp& app = KivSysApp::Get();
    if (app.IsApplyingUndo() || app.IsReadingDocument())
    {
        return true;
    }
    const int losses = CountNodeEditLosses(generators, recursive);
    return losses == 0 || app.ConfirmNodeEditLoss(losses);
}

void CTreeModel::Randomize(bool selectedOnly)
{
    Generators generators;
    if (selectedOnly)
    {
        GetSelectedGenerators(generators);
    }
    else
    {
        generators = GetGenerators();
    }

    if (ConfirmNodeEditLosses(generators, true))
    {
        std::ranges::for_each(generators, &CGenerator::Randomize);
        RequestRegeneration();
    }
}

// Only the selected generators' own nodes are counted and reset here, so the question is asked
// without recursion, unlike in `Randomize`.
void CTreeModel::ResetNodeEdits()
{
    Generators generators;
    GetSelectedGenerators(generators);
    if (!ConfirmNodeEditLosses(generators, false))
    {
        return;
    }

    // The undo steps of a generator's nodes are recorded before its reset, since afterwards the
    // edits they should hold would be gone. Untouched nodes get no step.
    for (CGenerator* generator : generators)
    {
        for (CNode* node : generator->GetNodes())
        {
            // Resetting also drops strokes and brings deleted nodes back.
            if (node->IsEdited() || node->IsDeleted() || node->HasStroke())
            {
                KivSysApp::Get().AddUndoStep(node, "reset");
            }
        }
        generator->ResetIfNotRoot();
    }
    RequestRegeneration();
}

// Each object gets its undo step before its properties are scaled, so that undo brings back the
// old size. All the steps share one label. Without a root node nothing is scaled, not even the fan
// or the forces.
void CTreeModel::ScaleScene(float factor, const std::string& undoLabel)
{
    if (!m_pRootNode)
    {
        return;
    }

    KivSysApp& app = KivSysApp::Get();
    app.AddUndoStep(m_pRootNode.get(), undoLabel);
    app.AddUndoStep(m_pRootNode->GetGenerator(), undoLabel);
    app.AddUndoStep(m_pFan.get(), undoLabel);
    m_pRootNode->ScaleProperties(factor, undoLabel);
    m_pFan->ScaleProperties(factor);

    for (CForceObject* force : GetForces())
    {
        app.AddUndoStep(force, undoLabel);
        force->ScaleProperties(factor);
    }
    for (CCollisionObject* shape : GetCollisionObjects())
    {
        app.AddUndoStep(shape, undoLabel);
        shape->ScaleProperties(factor);
    }
    MarkRootDirty();
}

// If several generators share the name, the first in the list is taken. An unknown generator, an
// unknown property and a kind without a text form all end in the same message and false.
bool CTreeModel::SetGeneratorProperty(const std::string& generatorName,
                                      const std::string& propertyName, const std::string& text)
{
    const auto found = std::ranges::find(GetGenerators(), generatorName, &CGenerator::GetName);
    KivProperty* const property =
        found != GetGenerators().end() ? (*found)->FindProperty(propertyName) : nullptr;
    if (property && SetFromText(*property, text))
    {
        return true;
    }

    std::fprintf(stderr, "<arbolix error> Unable to set property '%s' on generator '%s'.\n",
                 propertyName.c_str(), generatorName.c_str());
    return false;
}
