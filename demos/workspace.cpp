/*
 * Defines two global fields and a grid size starting at 16.
 */
#include "demos/workspace.h"

Field FieldA;
Field FieldB;
std::int16_t GridSize = 16;
