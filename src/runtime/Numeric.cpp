/*
 * Throws the errors of the checked arithmetic and rounds to a number of decimals by scaling up,
 * rounding and scaling back.
 */
#include "runtime/Numeric.h"

#include "runtime/Errors.h"

namespace Quorvel::Numeric {

void ThrowOverflow() {
    throw OverflowException("Arithmetic operation resulted in an overflow.");
}

void ThrowDivideByZero() {
    throw DivideByZeroException();
}

double Round(double value, int decimals) {
    if (decimals < 0 || decimals > 15) throw ArgumentOutOfRangeException("decimals");
    // Written as a negation so that NaN is returned here too.
    if (!(std::abs(value) < 1e16)) return value;  // Already whole, and scaling could overflow.
    const double scale = std::pow(10.0, decimals);
    // 0.125 at two decimals goes through 12.5 and 12 to 0.12.
    return Round(value * scale) / scale;
}

}  // namespace Quorvel::Numeric
