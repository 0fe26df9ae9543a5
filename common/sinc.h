#pragma once

#include "common/real.h"

// sin(x)/x, and exactly 1 where x compares equal to 0 (negative zero included).
Extended Sinc(Extended x);

// Pi and two pi as Extended values.
constexpr Extended Pi = 3.14159265358979323846264338327950288L;
constexpr Extended TwoPi = 2.0L * Pi;
