#include "OZUnreadableSettings.h"

juce::File OZUnreadableSettings::keepIfNeeded (juce::PropertiesFile& settings,
                                               juce::OZStandalonePluginHolder& holder, juce::Time now)
{
    const auto fileUnreadable = !settings.isValidFile();

    if (!fileUnreadable && !holder.storedStateRefused)
        return {};

    const auto file = settings.getFile();
    const auto kept = keepAside (file, !fileUnreadable, now);
    const auto what = (fileUnreadable ? "Could not read the settings file "
                                      : "Could not restore the plug-in state saved in ") +
                      file.getFullPathName() + ": the program starts with its defaults";

    if (kept == juce::File())
    {
        holder.settings = nullptr;
        juce::Logger::writeToLog (what + " and, as the file could not be kept aside, leaves it as it is");
        return {};
    }

    juce::Logger::writeToLog (what + "; the file is kept as " + kept.getFullPathName());
    return kept;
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
