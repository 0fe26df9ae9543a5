/*
 * Keeps one process-wide switch, initially off, which Scope saves and restores.
 */
#include "common/plain_forms.h"

namespace plain_forms {

namespace {
bool on = false;
}  // namespace

bool On() { return on; }
void Use(bool value) { on = value; }

}  // namespace plain_forms
