/*
 * Holds one set of faults and one spare count that they all share; asking about a fault not set
 * uses no spare.
 */
#include "pictures/encoding_faults.h"

namespace screens::encoding_faults {
namespace {

unsigned injected = None;
int sparedLeft = 0;

}  // namespace

void Inject(unsigned faults, int spared) {
    injected = faults;
    sparedLeft = spared;
}

bool Strikes(Fault fault) {
    if ((injected & fault) == 0) return false;
    if (sparedLeft > 0) {
        --sparedLeft;
        return false;
    }
    return true;
}

}  // namespace screens::encoding_faults
