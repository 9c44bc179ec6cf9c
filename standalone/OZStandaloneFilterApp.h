#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "OZStandaloneFilterWindow.h"

#include <memory>

/** The standalone program's application object: opens the settings file, shows the main window,
    saves the processor state when the system asks the program to quit and writes the settings
    at shutdown. */
class OZStandaloneFilterApp : public juce::JUCEApplication
{
public:
    OZStandaloneFilterApp();
    ~OZStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    virtual juce::OZStandaloneFilterWindow* createWindow();

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::OZStandaloneFilterWindow> mainWindow;

private:
    class TerminationSignalWatcher;
    std::unique_ptr<TerminationSignalWatcher> terminationWatcher;

    /** False when the settings file is not one the program writes and could not be kept aside:
        then the settings are never opened in this run. */
    bool settingsMayBeOpened = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZStandaloneFilterApp)
};
