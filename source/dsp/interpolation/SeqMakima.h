#pragma once

#include <cstddef>
#include <vector>

namespace kwdsp::interpolation
{
/** Modified-Akima (makima) interpolation over ascending knots, evaluated at ascending points.

    The knots are borrowed: the caller owns them and may rewrite them between evaluations,
    calling prepare() after each rewrite. The end derivatives are fixed (0 by default), so the
    curve leaves the first and last knot flat. Meant for five knots or more.

    Threads: construct on the message thread (allocates); prepare and eval run on one
    analyzer thread and do not allocate. */
template <typename FloatType>
class SeqMakima final
{
public:
    /** xs strictly ascending; both arrays hold n values and must outlive this object. */
    SeqMakima (const FloatType* xs, const FloatType* ys, size_t n);

    /** Recomputes the secants and the knot derivatives from the current knot values. */
    void prepare() noexcept;

    /** Evaluates count ascending query points; points outside the knots take the end values. */
    void eval (const FloatType* queryXs, FloatType* output, size_t count) const noexcept;

    const std::vector<FloatType>& getDerivatives() const noexcept { return derivatives; }

private:
    const FloatType* knotXs;
    const FloatType* knotYs;
    size_t knotNum;
    std::vector<FloatType> derivatives;
    std::vector<FloatType> secants;
    FloatType leftDerivative = 0;
    FloatType rightDerivative = 0;
};
} // namespace kwdsp::interpolation
