#pragma once

#include "common/real.h"

// sin(x)/x, and exactly 1 where x compares equal to 0 (negative zero included).
Extended Sinc(Extended x);

// Sinc, remembering its values for the last few thousand arguments: for sums
// that meet the same arguments again and again (the 1-D demonstration's
// interpolation sum depends on I - L where the sample step is 1). Fast path of
// Sinc itself, a pure function, so the same bits; Sinc.RememberedIsSinc proves
// them equal.
Extended RememberedSinc(Extended x);
