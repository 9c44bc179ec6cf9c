#include "EditorPresetsTestFixture.h"

namespace
{
using testing_helpers::pumpMessages;

/** A window on a playing processor: controller messages go through processBlock, as a host
    delivers them, and the window's answer is awaited on the message thread. */
struct MidiWindow : PresetsWindow
{
    MidiWindow()
    {
        processor->prepareToPlay (44100.0, 64);
        pumpMessages (30); // the first window's channel choice arrives asynchronously
    }

    /** Controller of action `action` under the default mapping (action i on controller i + 1). */
    void send (int action, int value, int channel = 1) { sendController (action + 1, value, channel); }

    void sendController (int controller, int value, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, value), 0);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        processor->processBlock (buffer, midi);
        pumpMessages (40);
    }

    float parameter (const char* id)
    {
        auto* p = processor->parameters.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
};

/** Counts the clicks a button carries out, whoever handles them. */
struct ClickCounter : juce::Button::Listener
{
    explicit ClickCounter (juce::Button& b)
        : button (b)
    {
        button.addListener (this);
    }
    ~ClickCounter() override { button.removeListener (this); }
    void buttonClicked (juce::Button*) override { ++clicks; }
    juce::Button& button;
    int clicks = 0;
};

juce::Button& buttonOf (int action, TorvaneAudioProcessorEditor& e)
{
    switch (action)
    {
        case 0:
            return *e.dice.diceButton;
        case 2:
            return *e.resetSequenceButton.button;
        case 9:
            return *e.lockAndResetButtons.keyButton;
        case 15:
            return *e.headerPanel.resetButton;
        default:
            break;
    }
    return *e.headerPanel.undoButton;
}

//==============================================================================
// Each row: a controller message for one action and value, the control it must move and what
// the parameters or the state show afterwards.

struct MidiCase
{
    const char* name;
    int action;
    int value;
    std::function<void (MidiWindow&)> check;
};

auto expectParameter (const char* id, float expected)
{
    return [id, expected] (MidiWindow& w) { EXPECT_NEAR (w.parameter (id), expected, 1.0e-4f) << id; };
}

const std::vector<MidiCase> midiCases {
    { "DirectionBackward", 1, 127, expectParameter (ParameterIds::direction, 2.0f) },
    { "DirectionPingPong", 1, 64, expectParameter (ParameterIds::direction, 1.0f) },
    { "TypeOfFilterHighPass", 3, 0, expectParameter (ParameterIds::typeOfFilter, 0.0f) },
    { "Smoother0", 4, 0, expectParameter (ParameterIds::smoother, 0.0f) },
    { "Smoother64", 4, 64, expectParameter (ParameterIds::smoother, 0.5f) },
    { "Smoother127", 4, 127, expectParameter (ParameterIds::smoother, 1.0f) },
    { "FilterRange127", 5, 127, expectParameter (ParameterIds::filterRange, 1.0f) },
    { "Resonance64", 6, 64, expectParameter (ParameterIds::resonance, 0.5f) },
    { "Quantization126", 7, 126,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getText(), "1/32T"); } },
    { "Quantization127", 7, 127,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getText(), "1/64"); } },
    { "Quantization0", 7, 0,
      [] (MidiWindow& w) { EXPECT_EQ (w.editor->quantizeComboBox.comboBox->getSelectedId(), 1); } },
    { "SequenceLength0", 8, 0,
      [] (MidiWindow& w)
      {
          EXPECT_EQ (w.editor->sequenceLengthControl.slider->getValue(), 2.0);
          EXPECT_NEAR (w.parameter (ParameterIds::sequenceSize), 2.0f, 1.0e-4f);
      } },
    { "SequenceLength127", 8, 127,
      [] (MidiWindow& w)
      {
          EXPECT_EQ (w.editor->sequenceLengthControl.slider->getValue(), 64.0);
          EXPECT_NEAR (w.parameter (ParameterIds::sequenceSize), 64.0f, 1.0e-4f);
      } },
    { "SequenceLength63", 8, 63, expectParameter (ParameterIds::sequenceSize, 33.0f) },
    { "DryWet0", 10, 0, expectParameter (ParameterIds::dryWet, 0.0f) },
    { "InfinityNumber64", 14, 64, expectParameter (ParameterIds::numbersBeforeInfinity, 33.0f) },
    { "InfinityNumber1", 14, 1, expectParameter (ParameterIds::numbersBeforeInfinity, 1.0f) },
};

class MidiActionsInTheWindow : public ::testing::TestWithParam<MidiCase>
{
};

TEST_P (MidiActionsInTheWindow, MoveTheirControl)
{
    const auto& c = GetParam();
    MidiWindow w;
    w.send (c.action, c.value);
    c.check (w);
}

INSTANTIATE_TEST_SUITE_P (Editor, MidiActionsInTheWindow, ::testing::ValuesIn (midiCases),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
TEST (EditorMidi, ClickActionsClickTheirButtonOnceAndNotWhenDisabled)
{
    for (int action : { 0, 2, 9, 15, 17 })
    {
        MidiWindow w;
        auto& button = buttonOf (action, *w.editor);
        ClickCounter counter (button);

        w.send (action, 127);
        EXPECT_EQ (counter.clicks, 1) << "action " << action;

        button.setEnabled (false);
        w.send (action, 127);
        EXPECT_EQ (counter.clicks, 1) << "action " << action << " disabled";
    }
}

TEST (EditorMidi, APostedClickIsDroppedWhenTheWindowCloses)
{
    MidiWindow w;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    w.processor->processBlock (buffer, midi);
    pumpMessages (5);
    w.editor.reset();
    pumpMessages (50); // under ASan a click on a gone button would show here
    SUCCEED();
}

TEST (EditorMidi, BypassStateTogglesTheSwitchOnOffOn)
{
    MidiWindow w;
    auto& sw = *w.editor->bypassButtons.switchButton;
    const auto start = sw.getToggleState();

    for (int i = 1; i <= 3; ++i)
    {
        w.send (11, 127);
        EXPECT_EQ (sw.getToggleState(), (i % 2 == 1) != start) << i;
        EXPECT_EQ (w.parameter (ParameterIds::byPassButton) > 0.5f, sw.getToggleState()) << i;
    }
}

TEST (EditorMidi, InfinitySwitchFlipsTheToggleAndItsParameter)
{
    MidiWindow w;
    auto& toggle = *w.editor->infiniteButtons.infinityToggle;
    const auto start = toggle.getToggleState();
    w.send (13, 127);
    EXPECT_NE (toggle.getToggleState(), start);
    EXPECT_EQ (w.parameter (ParameterIds::infinityButton) > 0.5f, toggle.getToggleState());
}

TEST (EditorMidi, TempoMovesTheHeaderSliderToTheScaledValue)
{
    for (auto [value, tempo] :
         { std::pair { 0, 10.0 }, { 1, 15.0 }, { 64, 307.0 }, { 126, 595.0 }, { 127, 600.0 } })
    {
        MidiWindow w;
        w.editor->stopTimer(); // in the plug-ins the window writes the host tempo back every 10 ms
        w.send (16, value);
        EXPECT_EQ (w.editor->headerPanel.tempoSlider->getValue(), tempo) << value;
    }
}

TEST (EditorMidi, PresetOnAnEmptySlotCreatesAFastPresetAndOnAFilledOneLoadsIt)
{
    MidiWindow w;
    w.setFader (0, 0.2f);
    w.send (18 + 2, 127);

    EXPECT_EQ (w.rowNames(), (std::vector<std::string> { "Preset_3" }));
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->isVisible());
    EXPECT_TRUE (w.editor->presetsBottomPanel.numberButtons[2]->getToggleState());

    w.setFader (0, 0.9f);
    w.editor->presetsBottomPanel.numberButtons[2]->setToggleState (false, juce::dontSendNotification);
    w.send (18 + 2, 127);
    EXPECT_EQ (w.rowNames(), (std::vector<std::string> { "Preset_3" }));
    EXPECT_FLOAT_EQ (w.editor->fadersTable.faders[0]->value, 0.2f);
    EXPECT_TRUE ((bool) w.state().getProperty ("fastPresetIsSelected2"));
    w.expectInvariants();
}

//==============================================================================
TEST (EditorMidi, AFirstWindowWritesTheDefaultMappingAndChannelALaterOneDoesNot)
{
    MidiWindow w;

    for (int i = 0; i < 34; ++i)
        EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (i)), i + 1) << i;

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 1);

    w.state().setProperty (StateKeys::ccStates (4), 90, nullptr);
    w.state().setProperty (StateKeys::channelSelector, 5, nullptr);
    w.editor = std::make_unique<TorvaneAudioProcessorEditor> (*w.processor);
    pumpMessages (60);

    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 90);
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 5);
    EXPECT_EQ (w.editor->settingsPanelForPlugIn.midiCCComponent.ccForAction[4], 90);
    EXPECT_EQ (w.editor->settingsPanelForPlugIn.midiCCComponent.channelComboBox->getSelectedId(), 5);
}

TEST (EditorMidi, AChannelNoItemHasFallsBackToOmni)
{
    for (int stored : { 18, 0, -3 })
    {
        TorvaneAudioProcessor processor;
        processor.parameters.state.setProperty (StateKeys::channelSelector, stored, nullptr);
        TorvaneAudioProcessorEditor editor (processor);
        pumpMessages (40);
        EXPECT_EQ (editor.settingsPanelForPlugIn.midiCCComponent.channelComboBox->getText(), "OMNI")
            << stored;
        EXPECT_EQ ((int) processor.parameters.state.getProperty (StateKeys::channelSelector), 1) << stored;
    }
}

juce::ComboBox* findComboBox (juce::Component& c)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return box;

    for (auto* child : c.getChildren())
        if (auto* box = findComboBox (*child))
            return box;

    return nullptr;
}

TEST (EditorMidi, AMappingEditedInTheTableReachesTheStateAndTheNextMessage)
{
    MidiWindow w;
    auto& table = w.editor->settingsPanelForPlugIn.midiCCComponent;
    auto* row = table.listBox->getComponentForRowNumber (4); // "Smoother"
    ASSERT_NE (row, nullptr);
    auto* box = findComboBox (*row);
    ASSERT_NE (box, nullptr);

    box->setSelectedId (7 + 1, juce::sendNotificationSync); // controller 7
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 7);

    for (int i = 0; i < 34; ++i)
    {
        if (i != 4)
        {
            EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (i)), i + 1) << i;
        }
    }

    w.sendController (7, 127);
    EXPECT_NEAR (w.parameter (ParameterIds::smoother), 1.0f, 1.0e-4f);
    w.sendController (5, 0); // the old controller no longer moves it
    EXPECT_NEAR (w.parameter (ParameterIds::smoother), 1.0f, 1.0e-4f);

    box = findComboBox (*table.listBox->getComponentForRowNumber (4));
    box->setSelectedId (1, juce::sendNotificationSync); // "-"
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::ccStates (4)), 0);

    // A preset saved now carries the mapping the window holds.
    w.saveFromPanel ("Mapped");
    EXPECT_EQ ((int) w.state().getChild (12).getProperty ("CCstates4"), 0);
    EXPECT_EQ ((int) w.state().getChild (12).getProperty ("CCstates5"), 6);
}

TEST (EditorMidi, AMessageOnAnotherChannelIsIgnoredUnderAChannelChoice)
{
    MidiWindow w;
    auto& channel = *w.editor->settingsPanelForPlugIn.midiCCComponent.channelComboBox;
    channel.setSelectedId (3, juce::sendNotificationSync); // channel 2
    EXPECT_EQ ((int) w.state().getProperty (StateKeys::channelSelector), 3);

    const auto before = w.parameter (ParameterIds::smoother);
    w.send (4, before > 0.5f ? 0 : 127, 1);
    EXPECT_EQ (w.parameter (ParameterIds::smoother), before);
    w.send (4, before > 0.5f ? 0 : 127, 2);
    EXPECT_NE (w.parameter (ParameterIds::smoother), before);
}
} // namespace
