#include "common/sinc.h"

#include <cmath>

Extended Sinc(Extended x) {
    if (x == 0.0L) return 1.0L;
    return std::sin(x) / x;
}
