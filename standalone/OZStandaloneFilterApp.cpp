#include "OZStandaloneFilterApp.h"

#include <vector>

OZStandaloneFilterApp::OZStandaloneFilterApp()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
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

    appProperties.setStorageParameters (options);
}

OZStandaloneFilterApp::~OZStandaloneFilterApp()
{
    mainWindow = nullptr;
}

const juce::String OZStandaloneFilterApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String OZStandaloneFilterApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool OZStandaloneFilterApp::moreThanOneInstanceAllowed()
{
    return true;
}

void OZStandaloneFilterApp::initialise (const juce::String&)
{
    mainWindow.reset (createWindow());
    mainWindow->setVisible (true);
}

void OZStandaloneFilterApp::shutdown()
{
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void OZStandaloneFilterApp::anotherInstanceStarted (const juce::String&) {}

void OZStandaloneFilterApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    auto& modalManager = *juce::ModalComponentManager::getInstance();
    const auto numModal = modalManager.getNumModalComponents();

    if (numModal == 0)
    {
        quit();
        return;
    }

    // Dismissing one changes the indices of the others, so collect them first, lowest first.
    std::vector<juce::Component::SafePointer<juce::Component>> openModals;

    for (int i = numModal; --i >= 0;)
        openModals.emplace_back (modalManager.getModalComponent (i));

    for (auto& modal : openModals)
        if (modal != nullptr)
            modal->exitModalState (0);

    // The dismissed components finish on the message loop; ask again once they have.
    juce::Timer::callAfterDelay (100,
                                 []
                                 {
                                     if (auto* app = juce::JUCEApplicationBase::getInstance())
                                         app->systemRequestedQuit();
                                 });
}

juce::OZStandaloneFilterWindow* OZStandaloneFilterApp::createWindow()
{
    return new juce::OZStandaloneFilterWindow (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        appProperties.getUserSettings());
}

START_JUCE_APPLICATION (OZStandaloneFilterApp)
