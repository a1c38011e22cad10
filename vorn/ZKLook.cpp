/*
 * The look keeps the UI scale pointer without owning it; the processor's value outlives it.
 */
#include "vorn/ZKLook.h"

namespace vorn
{
ZKLook::ZKLook (const float* scale) : uiScale (scale) {}

ZKLook::~ZKLook() = default;
} // namespace vorn
