#pragma once

#include <algorithm>
#include <memory>
#include <vector>

/// Owns objects in an order, and shows them as a plain list of pointers.
template <typename T>
class COwnedList
{
public:
    const std::vector<T*>& Get() const { return m_vObjects; }

    bool Contains(const T* object) const
    {
        return std::ranges::find(m_vObjects, object) != m_vObjects.end();
    }

    T* Add(std::unique_ptr<T> object)
    {
        m_vObjects.push_back(object.get());
        m_vOwned.push_back(std::move(object));
        return m_vObjects.back();
    }

    /// Null when the object is not listed.
    std::unique_ptr<T> Take(const T* object)
    {
        const auto found = std::ranges::find(m_vOwned, object, &std::unique_ptr<T>::get);
        if (found == m_vOwned.end())
        {
            return nullptr;
        }
        std::unique_ptr<T> taken = std::move(*found);
        m_vOwned.erase(found);
        std::erase(m_vObjects, object);
        return taken;
    }

    /// False, and no change, unless `order` holds exactly the listed objects.
    bool Reorder(const std::vector<T*>& order)
    {
        if (!std::ranges::is_permutation(order, m_vObjects))
        {
            return false;
        }
        m_vObjects = order;
        return true;
    }

private:
    std::vector<T*> m_vObjects;
    std::vector<std::unique_ptr<T>> m_vOwned;
};
