/*
 * Finds the user's documents and desktop folders and the places a file dialog's folder menu lists.
 * On Linux and BSD, findXdgUserFolder tries the environment variable first, then the key read from
 * user-dirs.dirs through parseUserDirsEntry and pathFromUserDirsValue, and last a folder of the
 * default name in the home folder; on other systems JUCE's special locations are used.
 * findExistingFolder walks up through parent folders until it reaches one that exists.
 */
#include "vorn/kit/dialogs/UserDocumentsFolder.h"

#include "vorn/core/RegularFileReader.h"

namespace vorn
{
namespace
{
    // "$HOME/Work/Docs" gives the home folder's child "Work/Docs". "$HOME" alone gives the home
    // folder. A relative value, or one such as "$HOMEX", gives an empty File, which callers treat
    // as not found.
    juce::File pathFromUserDirsValue (const juce::String& value, const juce::File& home)
    {
        if (value.startsWith ("$HOME/"))
            return home.getChildFile (value.fromFirstOccurrenceOf ("/", false, false));

        if (value == "$HOME")
            return home;

        if (juce::File::isAbsolutePath (value))
            return juce::File (value);

        return {};
    }

#if JUCE_LINUX || JUCE_BSD
    juce::File getHomeFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::File findXdgUserFolder (const char* key, const char* defaultName)
    {
        const auto home = getHomeFolder();
        const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (key, {});

        // An empty or relative value in the environment is ignored.
        if (juce::File::isAbsolutePath (fromEnvironment))
            return juce::File (fromEnvironment);

        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        const auto configFolder = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : home.getChildFile (".config");

        juce::MemoryBlock userDirs;

        // Any read result other than read falls through to the default folder.
        if (readRegularFile (configFolder.getChildFile ("user-dirs.dirs"), FileKind::userDirectories, userDirs) == FileReadResult::read)
        {
            const auto fromUserDirs = parseUserDirsEntry (userDirs.toString(), key, home);

            if (fromUserDirs != juce::File())
                return fromUserDirs;
        }

        return home.getChildFile (defaultName);
    }
#endif
} // namespace

juce::File parseUserDirsEntry (const juce::String& userDirsText, const juce::String& key, const juce::File& home)
{
    for (const auto& rawLine : juce::StringArray::fromLines (userDirsText))
    {
        const auto line = rawLine.trim();

        // A longer key such as XDG_DOCUMENTS_DIR_OLD also passes this test; the '=' check below
        // skips it, because its rest starts with "_OLD".
        if (! line.startsWith (key))
            continue;

        const auto afterKey = line.substring (key.length()).trimStart();

        if (! afterKey.startsWithChar ('='))
            continue;

        // The first matching line wins. For example, XDG_DOCUMENTS_DIR = "$HOME/Docs" becomes
        // "$HOME/Docs" after the '=', the trimming and the unquoting.
        return pathFromUserDirsValue (afterKey.substring (1).trim().unquoted(), home);
    }

    return {};
}

juce::File getUserDocumentsFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return findXdgUserFolder ("XDG_DOCUMENTS_DIR", "Documents");
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}

juce::File getUserDesktopFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return findXdgUserFolder ("XDG_DESKTOP_DIR", "Desktop");
#else
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
#endif
}

juce::File findExistingFolder (const juce::File& folder)
{
    // Each step moves one folder up, for example from /home/u/Docs/Old to /home/u/Docs.
    for (auto candidate = folder; candidate != juce::File(); candidate = candidate.getParentDirectory())
    {
        if (candidate.isDirectory())
            return candidate;

        // A root is its own parent, so the walk stops there instead of looping forever.
        if (candidate.getParentDirectory() == candidate)
            break;
    }

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::Array<FolderPlace> getUserFolderPlaces()
{
    juce::Array<FolderPlace> places;

#if JUCE_WINDOWS
    juce::Array<juce::File> drives;
    juce::File::findFileSystemRoots (drives);

    for (const auto& drive : drives)
        places.add ({ drive.getFullPathName(), drive });
#else
    places.add ({ "/", juce::File ("/") });
    places.add ({ "Home folder", juce::File::getSpecialLocation (juce::File::userHomeDirectory) });
#endif

    // The documents and desktop folders are listed only when they exist, since on Linux the
    // default-named folder may be missing.
    for (const auto& [name, folder] : { std::pair<const char*, juce::File> { "Documents", getUserDocumentsFolder() },
                                        { "Desktop", getUserDesktopFolder() } })
        if (folder.isDirectory())
            places.add ({ name, folder });

    return places;
}
} // namespace vorn
