#pragma once

#include "core/KivProperty.h"

#include <algorithm>
#include <initializer_list>

/// For use during an update, which clears the marks when it ends.
inline bool AnyChanged(std::initializer_list<const KivProperty*> properties)
{
    return std::ranges::any_of(properties, &KivProperty::IsChanged);
}
