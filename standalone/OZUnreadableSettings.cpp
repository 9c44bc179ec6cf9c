#include "OZUnreadableSettings.h"
#include "OZSettingsFileFormat.h"

OZUnreadableSettings::BeforeReading OZUnreadableSettings::keepAsideBeforeReading (const juce::File& file,
                                                                                  juce::Time now)
{
    // A file that cannot be read at all (no permission) is no file the program writes either.
    if (!file.exists() || OZSettingsFileFormat::isWrittenByTheProgram (file))
        return {};

    const auto kept = keepAside (file, false, now);
    report ("Could not read the settings file " + file.getFullPathName(), kept);
    return { kept, kept != juce::File() };
}

juce::File OZUnreadableSettings::keepIfNeeded (juce::PropertiesFile& settings,
                                               juce::OZStandalonePluginHolder& holder, juce::Time now)
{
    const auto fileUnreadable = !settings.isValidFile();

    if (!fileUnreadable && !holder.storedStateRefused)
        return {};

    const auto file = settings.getFile();
    const auto kept = keepAside (file, !fileUnreadable, now);

    if (kept == juce::File())
        holder.settings = nullptr;

    report ((fileUnreadable ? "Could not read the settings file "
                            : "Could not restore the plug-in state saved in ") +
                file.getFullPathName(),
            kept);
    return kept;
}

void OZUnreadableSettings::report (const juce::String& what, const juce::File& kept)
{
    if (kept == juce::File())
        juce::Logger::writeToLog (what +
                                  ": the program starts with its defaults and, as the file could not be kept "
                                  "aside, leaves it as it is");
    else
        juce::Logger::writeToLog (what + ": the program starts with its defaults; the file is kept as " +
                                  kept.getFullPathName());
}

juce::File OZUnreadableSettings::keepAside (const juce::File& file, bool keepTheOriginal, juce::Time now)
{
    if (!file.existsAsFile())
        return {};

    // The time of the start that found the file, to the second; a second file kept in the same
    // second takes a number.
    const auto stem =
        file.getFileNameWithoutExtension() + " unreadable " + now.formatted ("%Y-%m-%d %H-%M-%S");

    for (int attempt = 1; attempt <= 100; ++attempt)
    {
        const auto kept = file.getSiblingFile (
            stem + (attempt > 1 ? " (" + juce::String (attempt) + ")" : "") + file.getFileExtension());

        // JUCE's move and copy replace a file already there: only a free name is used.
        if (kept.exists())
            continue;

        // A move needs no permission to read the file, only to change its folder.
        if (keepTheOriginal ? file.copyFileTo (kept) : file.moveFileTo (kept))
            return kept;

        return {};
    }

    return {};
}
