/*
 * A property container for tests that counts its updates and passes updates and actions on to
 * functions the test can replace.
 */
#pragma once

#include "core/KivPropertyContainer.h"

#include <functional>

/// The least that has properties. Those under "Commands:" are actions.
class CTestContainer : public KivPropertyContainer
{
public:
    KivCategory GetCategory() const override { return KivCategory::DisplayObject; }
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Test"; }

    bool IsActionProperty(const KivProperty* property) const override
    {
        return property->GetName().starts_with("Commands:");
    }

    std::vector<std::string> Names(bool sorted = false) const
    {
        std::vector<std::string> names;
        for (const KivProperty* property : GetProperties(sorted))
        {
            names.push_back(property->GetName());
        }
        return names;
    }

    int m_iUpdates = 0;
    // Both functions start as ones that do nothing, because they are called without a check for an
    // empty function.
    std::function<void()> m_fnOnUpdate = [] {};
    std::function<void(KivProperty*)> m_fnOnAction = [](KivProperty*) {};

protected:
    void OnUpdate() override
    {
        // Counted first, so the function already sees this update in m_iUpdates.
        ++m_iUpdates;
        m_fnOnUpdate();
    }

    void OnAction(KivProperty* property) override { m_fnOnAction(property); }
};
