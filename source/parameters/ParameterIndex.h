#pragma once

#include <cstddef>

namespace kwp
{
/** The entry a parameter value names in a table of `count` entries (count > 0): the value truncated towards zero
    and clamped to the table; NaN, which a host may send, names entry 0. The clamp comes before the conversion,
    since converting a NaN or out-of-range float to an integer is undefined. Any thread, no allocation. */
template <typename Float, typename Count>
constexpr size_t parameterIndex (Float value, Count count) noexcept
{
    if (!(value > Float (0))) // NaN too
        return 0;
    const auto last = count > 0 ? static_cast<size_t> (count) - 1 : size_t (0);
    if (value >= static_cast<Float> (last))
        return last;
    return static_cast<size_t> (value);
}

/** parameterIndex as a choice number, for tables indexed by int. */
template <typename Float, typename Count>
constexpr int parameterChoice (Float value, Count count) noexcept
{
    return static_cast<int> (parameterIndex (value, count));
}
} // namespace kwp
