#pragma once

#include "ui/lookandfeel/OZHeaderButtonLAF.h"
#include "ui/lookandfeel/OZTempoLabelLAF.h"
#include "ui/lookandfeel/OZTempoSliderLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Lies over a control to keep the mouse away from it while leaving it visible: it paints
    nothing and, like any component, takes the clicks that land on it. In the plug-ins the host
    owns the tempo, so the header covers its tempo slider and tempo text with two of these.
*/
class EmptyCompToBlockTempo : public juce::Component
{
};

/** The bar across the top of the plug-in window: logo, STEREO/MONO (standalone program only),
    metronome, tempo slider with its read-out, RESET and UNDO, and the presets, settings and
    collapse buttons.

    The header only builds, lays out and paints its children and reports the STEREO/MONO switch;
    the editor installs the click handlers, feeds the tempo and reads the collapse toggle.
*/
class HeaderPanel : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void stereoModeChanged (bool isStereo) { juce::ignoreUnused (isStereo); }
    };

    /** Builds the standalone program's header when JUCE runs a standalone application, the
        plug-ins' header otherwise. */
    HeaderPanel();

    /** Builds one variant regardless of what kind of program is running. */
    explicit HeaderPanel (bool isStandaloneProgram);

    ~HeaderPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Shows the tempo slider's value beside it, without decimals. */
    void updateTempoLabel();

    /** The STEREO/MONO button's click handler: relabels the button after its new toggle state
        and reports that state to the listeners. */
    void updateStereoMonoButton();

    std::unique_ptr<juce::DrawableButton> logoButton;
    std::unique_ptr<juce::Slider> tempoSlider;
    std::unique_ptr<juce::DrawableButton> metronomeButton;
    std::unique_ptr<juce::TextButton> tempoLabelButton;
    std::unique_ptr<juce::TextButton> resetButton;
    std::unique_ptr<juce::TextButton> undoButton;
    std::unique_ptr<juce::DrawableButton> presetsButton;
    std::unique_ptr<juce::DrawableButton> settingsButton;
    std::unique_ptr<juce::DrawableButton> collapseButton;
    OZTempoSliderLAF tempoSliderLAF;
    OZTempoLabelLAF tempoLabelLAF;
    std::unique_ptr<juce::TextButton> stereoMonoButton; // standalone program only
    juce::Rectangle<int> resetButtonBounds, undoButtonBounds;
    OZHeaderButtonLAF headerButtonLAF;
    std::unique_ptr<EmptyCompToBlockTempo> tempoSliderBlocker; // plug-ins only
    std::unique_ptr<EmptyCompToBlockTempo> tempoLabelBlocker;  // plug-ins only
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderPanel)
};
