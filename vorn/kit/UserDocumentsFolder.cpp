/*
 * Finds the user's documents folder. On Linux and BSD it takes XDG_DOCUMENTS_DIR from the
 * environment, then the same entry in user-dirs.dirs under the config home, then ~/Documents.
 * Elsewhere it uses the framework's folder. parseUserDirsDocumentsEntry works on text alone, given
 * the home folder, so it needs no file to be read.
 */
#include "vorn/kit/UserDocumentsFolder.h"

#include "vorn/core/RegularFileReader.h"

namespace vorn
{
namespace
{
    const char* const documentsKey = "XDG_DOCUMENTS_DIR";

    juce::File pathFromUserDirsValue (const juce::String& value, const juce::File& home)
    {
        // $HOME/Music/Docs gives home/Music/Docs: the text after the first slash is joined to
        // home.
        if (value.startsWith ("$HOME/"))
            return home.getChildFile (value.fromFirstOccurrenceOf ("/", false, false));

        if (value == "$HOME")
            return home;

        // Any other value must be absolute; a relative one, or one naming another variable, gives
        // an empty File, which the caller treats as no entry.
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        return {};
    }
} // namespace

juce::File parseUserDirsDocumentsEntry (const juce::String& userDirsText, const juce::File& home)
{
    // Only the first line holding the key followed by an equals sign counts, even when its value
    // yields no path; later duplicates are never read.
    for (const auto& rawLine : juce::StringArray::fromLines (userDirsText))
    {
        const auto line = rawLine.trim();

        // A commented line starts with # after trimming, so it never matches the key.
        if (! line.startsWith (documentsKey))
            continue;

        const auto afterKey = line.substring ((int) strlen (documentsKey)).trimStart();

        if (! afterKey.startsWithChar ('='))
            continue;

        // Surrounding quotes are removed before the value is read: "$HOME/Documents" becomes
        // $HOME/Documents.
        return pathFromUserDirsValue (afterKey.substring (1).trim().unquoted(), home);
    }

    return {};
}

juce::File getUserDocumentsFolder()
{
#if JUCE_LINUX || JUCE_BSD
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (documentsKey, {});

    // Only an absolute environment value is taken; an empty or relative one falls through to the
    // file.
    if (juce::File::isAbsolutePath (fromEnvironment))
        return juce::File (fromEnvironment);

    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // A relative or empty XDG_CONFIG_HOME is treated as unset.
    const auto configFolder = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : home.getChildFile (".config");
    const auto userDirsFile = configFolder.getChildFile ("user-dirs.dirs");

    juce::MemoryBlock userDirs;

    if (readRegularFile (userDirsFile, FileKind::userDirectories, userDirs) == FileReadResult::read)
    {
        const auto fromUserDirs = parseUserDirsDocumentsEntry (userDirs.toString(), home);

        // An entry that gives no usable path falls back to ~/Documents, as does a file that cannot
        // be read.
        if (fromUserDirs != juce::File())
            return fromUserDirs;
    }

    return home.getChildFile ("Documents");
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}
} // namespace vorn
