#pragma once

#include <utility>

/// Gives a variable another value until the end of the scope.
template <typename T>
class KivScopedValue
{
public:
    [[nodiscard]] KivScopedValue(T& variable, T value)
        : m_variable(variable), m_previous(std::exchange(variable, std::move(value)))
    {
    }

    ~KivScopedValue() { m_variable = std::move(m_previous); }

    KivScopedValue(const KivScopedValue&) = delete;
    KivScopedValue& operator=(const KivScopedValue&) = delete;

private:
    T& m_variable;
    T m_previous;
};
