#include "vorn/MIDITarget.h"

namespace vorn
{
void MIDITarget::showMappingMenu() {}
} // namespace vorn
