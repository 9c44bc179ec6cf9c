#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "OZStandalonePluginHolder.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"

#include <memory>

namespace juce
{

/** The standalone program's only window: owns the plug-in holder and shows the processor's
    editor under the input-mute bar. It remembers its position in the settings and takes the
    program down when its close button is pressed. */
class OZStandaloneFilterWindow : public DocumentWindow
{
public:
    /** The settings are used, not owned, and may be null. */
    OZStandaloneFilterWindow (const String& title, Colour backgroundColour, PropertySet* settingsToUse);
    ~OZStandaloneFilterWindow() override;

    void closeButtonPressed() override;

    virtual OZStandalonePluginHolder* getPluginHolder();

    //==============================================================================
    /** The editor with the input-mute bar above it while the sound card's input is muted. */
    class MainContentComponent
        : public Component
        , public Value::Listener
        , public Button::Listener
        , public ComponentListener
    {
    public:
        explicit MainContentComponent (OZStandaloneFilterWindow& filterWindow);
        ~MainContentComponent() override;

        void paint (Graphics& g) override;
        void resized() override;

        void valueChanged (Value& value) override;
        void buttonClicked (Button* button) override;
        void componentMovedOrResized (Component& component, bool wasMoved, bool wasResized) override;

        void inputMutedChanged (bool muted);
        Rectangle<int> getSizeToContainEditor() const;

        //==============================================================================
        /** The bar that tells the user the input is muted and offers to unmute it. */
        class NotificationArea : public Component
        {
        public:
            static constexpr int height = 30;

            explicit NotificationArea (Button::Listener* buttonListener);
            ~NotificationArea() override;

            void paint (Graphics& g) override;
            void resized() override;

            Label label { "notification", "Audio input is muted to avoid feedback loop" };
            TextButton unmuteButton { "UNMUTE INPUT" };
            OZTextButtonLAF buttonLookAndFeel;
            DropShadow shadow;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationArea)
        };

        //==============================================================================
        OZStandaloneFilterWindow& owner;
        NotificationArea notification;
        std::unique_ptr<AudioProcessorEditor> editor;
        bool shouldShowNotification = false;

    private:
        void fitToEditor();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
    };

    //==============================================================================
    std::unique_ptr<OZStandalonePluginHolder> pluginHolder;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZStandaloneFilterWindow)
};

} // namespace juce
