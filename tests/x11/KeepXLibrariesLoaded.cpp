// JUCE loads the X libraries at run time and unloads them when it shuts down.
// What those libraries keep for the life of the process (their caches and
// tables, pointed to from their own data) then has nothing pointing at it
// any more, and LeakSanitizer reports it as leaked by an unknown module.
// Loading them once more with RTLD_NODELETE keeps them in the process to the
// end, so that their memory stays reachable as it really is.

#include <dlfcn.h>
#include <initializer_list>

namespace
{
const bool xLibrariesStayLoaded = []
{
    for (const auto* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrender.so.1", "libXrandr.so.2" })
        dlopen (name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);

    return true;
}();
} // namespace
