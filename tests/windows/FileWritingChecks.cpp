// The saves on Windows: a name that the system keeps for a device asks
// nothing and says that the name is reserved; a read-only file gives the
// system's reason; a folder in the way is never replaced; every failure
// keeps the old file and leaves nothing beside it. Prints a line for each
// check and fails when one does.

#include "vorn/core/FileWriting.h"

#include <iostream>

namespace
{
// Counts the failed checks across every group; main turns any nonzero count into exit status 1.
int failures = 0;

// Prints one line per check and counts a failure without stopping, so later checks still run and
// report.
void check (bool passed, const juce::String& what, const juce::String& detail = {})
{
    std::cout << (passed ? "ok: " : "FAILED: ") << what;

    if (detail.isNotEmpty())
        std::cout << " (" << detail << ")";

    std::cout << std::endl;
    failures += passed ? 0 : 1;
}

// Every check works in this one folder and reads its contents through filesInFolder, so each group
// of checks removes what it made before the next group runs.
const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tessaron-file-checks");
const juce::XmlElement document ("Tessaron");

// Returns the reason the write gave; the checks read an empty reason as a successful save.
juce::String save (const juce::File& file)
{
    juce::String reason;
    writeXmlDocument (document, file, juce::XmlElement::TextFormat(), "Could not write preset to file.", &reason);
    return reason;
}

// Counts files and folders alike, so anything a failed save leaves beside the target, of either
// kind, shows up in the count.
int filesInFolder()
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
}

// Each typed name goes through withSaveExtension first, so names such as "CON" become "CON.tpp"
// and must still count as reserved, whatever their case, extension or trailing space before the
// dot.
void checkReservedNames()
{
    for (const auto* typed : { "CON", "NUL", "COM1", "con", "Lpt9", "AUX.tpp", "nul .tpp", "CON.tsnd" })
    {
        const auto file = withSaveExtension (folder.getChildFile (typed), "tpp");
        const auto reason = save (file);

        check (findSaveTarget (file) == SaveTarget::reservedName, juce::String ("'") + typed + "' is not taken for an existing file");
        check (reason == reservedNameText, juce::String ("'") + typed + "' is reserved", reason);
        check (describeWriteFailure (file, reason) == reservedNameText, juce::String ("'") + typed + "' is described as reserved");
        check (filesInFolder() == 0, juce::String ("'") + typed + "' leaves nothing behind");
    }

    // These only look like reserved names; each is written and then deleted so that the next
    // name's checks start from an empty folder.
    for (const auto* typed : { "CONSOLE", "CON1", "COM10", "LPT", "NULL", "Kit CON" })
    {
        const auto file = withSaveExtension (folder.getChildFile (typed), "tpp");
        check (findSaveTarget (file) == SaveTarget::nothing && save (file).isEmpty() && file.existsAsFile(),
               juce::String ("'") + typed + "' is an ordinary name");
        file.deleteFile();
    }
}

void checkReadOnlyFile()
{
    const auto file = folder.getChildFile ("Kit.tpp");
    file.replaceWithText ("old");
    file.setReadOnly (true);

    const auto reason = save (file);
    check (findSaveTarget (file) == SaveTarget::file, "a read-only preset is asked about");
    check (reason.containsIgnoreCase ("denied"), "a read-only preset gives the system's reason", reason);
    check (describeWriteFailure (file, reason).startsWith (reason.trimEnd()), "the reason is what the user reads", describeWriteFailure (file, reason));
    check (file.loadFileAsString() == "old" && filesInFolder() == 1, "a read-only preset is kept, with nothing beside it");

    // Clearing the flag comes before the second save and before the delete, since both need a
    // writable file.
    file.setReadOnly (false);
    check (save (file).isEmpty() && file.loadFileAsString() == document.toString() && filesInFolder() == 1,
           "a writable preset is replaced whole");
    file.deleteFile();
}

void checkFolderInTheWay()
{
    const auto file = folder.getChildFile ("Drums.tpp");

    // Each pass makes the folder again and removes it whole at the end, so the pass with a file
    // inside starts from a fresh folder.
    for (const auto holdsAFile : { false, true })
    {
        file.createDirectory();

        if (holdsAFile)
            file.getChildFile ("kept").replaceWithText ("kept");

        const auto reason = save (file);
        const auto which = juce::String (holdsAFile ? "a folder holding a file" : "an empty folder");
        check (findSaveTarget (file) == SaveTarget::folder, which + " is not asked about");
        check (describeWriteFailure (file, reason) == folderInTheWayText, which + " is in the way", reason);
        check (file.isDirectory() && file.getChildFile ("kept").existsAsFile() == holdsAFile, which + " stays");
        file.deleteRecursively();
    }
}

// The dot in "2.5" must not be read as an extension: one file, "Snare 2.5.tpp", is expected.
void checkTypedNames()
{
    const auto file = withSaveExtension (folder.getChildFile ("Snare 2.5"), "tpp");
    check (save (file).isEmpty() && folder.getChildFile ("Snare 2.5.tpp").existsAsFile() && filesInFolder() == 1,
           "'Snare 2.5' is saved as 'Snare 2.5.tpp'");
    file.deleteFile();
}
} // namespace

int main()
{
    // Clearing first keeps leftovers of an earlier run out of the filesInFolder counts.
    folder.deleteRecursively();
    folder.createDirectory();

    checkReservedNames();
    checkReadOnlyFile();
    checkFolderInTheWay();
    checkTypedNames();

    folder.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
