#include "vorn/core/FileWriting.h"

juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format)
{
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        // The stream's status holds the system's reason for a failed open,
        // write or flush.
        if (out.failedToOpen())
            return out.getStatus();

        element.writeTo (out, format);
        out.flush();

        if (out.getStatus().failed())
            return out.getStatus();
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("The written file could not take the old one's place");

    return juce::Result::ok();
}

juce::Result writeXmlDocument (const juce::XmlElement& element,
                               const juce::File& file,
                               const juce::XmlElement::TextFormat& format,
                               const juce::String& failureMessage,
                               juce::String* systemReason)
{
    const auto written = writeXmlDocument (element, file, format);

    if (written.wasOk())
        return written;

    if (systemReason != nullptr)
        *systemReason = written.getErrorMessage();

    return juce::Result::fail (failureMessage);
}

juce::File withSaveExtension (const juce::File& chosen, const juce::String& extension)
{
    return chosen.hasFileExtension (extension) ? chosen : chosen.withFileExtension (extension);
}

juce::String describeWriteFailure (const juce::File& file, const juce::String& systemReason)
{
    const auto folder = file.getParentDirectory();

    if (file.isDirectory())
        return "A folder of that name is in the way.";

    if (! folder.isDirectory())
        return folder.getFullPathName() + (folder.exists() ? " is not a folder." : " does not exist.");

    if (systemReason.isNotEmpty())
        return systemReason.trimEnd() + (systemReason.trimEnd().endsWithChar ('.') ? "" : ".");

    if (! folder.hasWriteAccess() || (file.exists() && ! file.hasWriteAccess()))
        return "You have no permission to write there.";

    return "The disk may be full, or the file may be in use by another program.";
}
