#include "OZSettingsFileOptions.h"

juce::PropertiesFile::Options OZSettingsFileOptions::get (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.folderName = "";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

#if JUCE_LINUX || JUCE_BSD
    // On Linux PropertiesFile would put an empty folder name at ~/.Torvane; the settings belong in
    // the user's configuration folder instead, in a folder named after the program.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile (options.applicationName)
                             .getFullPathName();
#endif

    return options;
}
