#pragma once

namespace c4d
{
/// Joins lambdas into one visitor of a `std::variant`.
template <class... TCases>
struct Overloaded : TCases...
{
    using TCases::operator()...;
};

template <class... TCases>
Overloaded(TCases...) -> Overloaded<TCases...>;
} // namespace c4d
