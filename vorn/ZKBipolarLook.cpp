/*
 * The bipolar look hands its UI scale pointer to ZKLook.
 */
#include "vorn/ZKBipolarLook.h"

namespace vorn
{
ZKBipolarLook::ZKBipolarLook (const float* scale) : ZKLook (scale) {}
} // namespace vorn
