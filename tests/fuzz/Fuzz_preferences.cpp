// The preferences file: any bytes as the file the processor opens when it is
// built. A file that the checks let through is read by the framework's own
// properties file, so a hang or a fault here is one the host would meet. The
// scale read from it stays within the menu's range.

#include "FuzzSupport.h"

#include "engine/files/Preferences.h"

namespace
{
void removePreferencesFiles()
{
    const auto folder = getPreferencesFile().getParentDirectory();

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "Tessaron.prefs*"))
        file.deleteFile();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return fuzzsupport::initialise();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    removePreferencesFiles();
    const auto file = getPreferencesFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size); // no bytes: no file
    const auto written = file.existsAsFile();

    auto& processor = fuzzsupport::processor();
    processor.loadUIScaleFromPreferences();

    if (! (processor.uiScale >= 1.0f && processor.uiScale <= 2.0f))
        fuzzsupport::fail ("the UI scale is outside the menu's range");

    // A file the framework was not allowed to read was set aside, not lost.
    if (written && ! file.existsAsFile() && ! file.getSiblingFile ("Tessaron.prefs.unreadable").existsAsFile())
        fuzzsupport::fail ("the preferences file vanished");

    return 0;
}
