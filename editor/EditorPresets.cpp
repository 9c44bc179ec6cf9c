#include "TorvaneAudioProcessorEditor.h"

#include "processor/PresetNameCodec.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"

namespace
{
namespace PresetKeys
{
const juce::Identifier filterRange { ParameterIds::filterRange };
const juce::Identifier resonance { ParameterIds::resonance };
const juce::Identifier smoother { ParameterIds::smoother };
const juce::Identifier quantize { ParameterIds::quantize };
const juce::Identifier sequenceSize { ParameterIds::sequenceSize };
const juce::Identifier dryWet { ParameterIds::dryWet };
const juce::Identifier numbersBeforeInfinity { ParameterIds::numbersBeforeInfinity };
const juce::Identifier direction { ParameterIds::direction };
const juce::Identifier typeOfFilter { ParameterIds::typeOfFilter };
} // namespace PresetKeys

constexpr int numSlots = StateKeys::numFastPresets;

int numParameterChildren (const juce::ValueTree& state)
{
    int n = 0;

    while (n < state.getNumChildren() && state.getChild (n).hasType (StateKeys::parameterType))
        ++n;

    return n;
}

/** A child written by a save carries the loop range; one without it (a half-restored state, a
    child someone else appended) must never be loaded, or it would hand the processor an empty
    loop. */
bool holdsPreset (const juce::ValueTree& child)
{
    return child.isValid() && child.hasProperty (StateKeys::Preset::loopMin) &&
           child.hasProperty (StateKeys::Preset::loopMax);
}

/** A restored number as text, read as the state reader reads it: 0 when it is none. */
double readNumber (const juce::var& value)
{
    return StateBlock::isFiniteNumber (value) ? (double) value : 0.0;
}

/** The list and the bar as the state tree holds them, read under the state lock in one go. */
struct StoredPresets
{
    juce::StringArray names;
    juce::Array<int> fastSlots;
    juce::StringArray slotNames;
    bool slotShown[numSlots] {};
    bool slotSelected[numSlots] {};
};

StoredPresets readStoredPresets (const juce::ValueTree& state)
{
    StoredPresets stored;

    for (int i = numParameterChildren (state); i < state.getNumChildren(); ++i)
        stored.names.add (PresetNameCodec::decode (state.getChild (i).getType().toString()));

    // The slot list counts its own entries; a count that disagrees with the children is padded
    // with "none" or cut, and a slot held twice or out of range reads as none.
    const int count = juce::jmax (0, StateBlock::readInt (state.getProperty (StateKeys::fastPresetCount)));
    bool held[numSlots] {};

    for (int row = 0; row < stored.names.size(); ++row)
    {
        int slot =
            row < count ? StateBlock::readInt (state.getProperty (StateKeys::fastPresetList (row), -1)) : -1;

        if (slot < 0 || slot >= numSlots || held[slot])
            slot = -1;
        else
            held[slot] = true;

        stored.fastSlots.add (slot);
    }

    for (int k = 0; k < numSlots; ++k)
    {
        stored.slotNames.add (state.getProperty (StateKeys::fastPresetNameAssigned (k)).toString());
        stored.slotShown[k] = StateBlock::readFlag (state.getProperty (StateKeys::fastPresetState (k)));
        stored.slotSelected[k] =
            StateBlock::readFlag (state.getProperty (StateKeys::fastPresetIsSelected (k)));
    }

    return stored;
}

void removeThenSet (juce::ValueTree& tree, const juce::Identifier& key, const juce::var& value)
{
    tree.removeProperty (key, nullptr);
    tree.setProperty (key, value, nullptr);
}
} // namespace

//==============================================================================
juce::ValueTree TorvaneAudioProcessorEditor::findPresetChild (const juce::String& name) const
{
    if (name.isEmpty())
        return {};

    const auto& state = processorRef.parameters.state;
    const juce::Identifier type (PresetNameCodec::encode (name));

    for (int i = numParameterChildren (state); i < state.getNumChildren(); ++i)
        if (state.getChild (i).hasType (type))
            return state.getChild (i);

    return {};
}

void TorvaneAudioProcessorEditor::writeFastPresetStates()
{
    auto state = processorRef.parameters.state;

    for (int k = 0; k < numSlots; ++k)
        removeThenSet (state, StateKeys::fastPresetState (k),
                       presetsBottomPanel.numberButtons[(size_t) k]->isVisible());
}

void TorvaneAudioProcessorEditor::writeFastPresetList()
{
    auto state = processorRef.parameters.state;
    const auto& slots = presetsPanel.presetRows.fastSlots;

    for (int i = 0; i < slots.size(); ++i)
        removeThenSet (state, StateKeys::fastPresetList (i), slots[i]);
}

void TorvaneAudioProcessorEditor::writePresetBookkeeping()
{
    auto state = processorRef.parameters.state;

    writeFastPresetStates();

    for (int k = 0; k < numSlots; ++k)
        state.setProperty (StateKeys::fastPresetNameAssigned (k), fastPresetNames[k], nullptr);

    writeFastPresetList();
    state.setProperty (StateKeys::fastPresetCount, presetsPanel.presetRows.fastSlots.size(), nullptr);
}

void TorvaneAudioProcessorEditor::writePresetProperties (const juce::String& name)
{
    auto child = findPresetChild (name);

    if (!child.isValid())
        return;

    child.removeAllProperties (nullptr);

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        child.setProperty (StateKeys::fader (i), (double) fadersTable.faders[(size_t) i]->value, nullptr);
        child.setProperty (StateKeys::lock (i), fadersTable.faders[(size_t) i]->locked, nullptr);
        child.setProperty (StateKeys::dots (i), dotsComponent.dots[(size_t) i]->muted, nullptr);
    }

    for (int i = 0; i < ccStates.size(); ++i)
        child.setProperty (StateKeys::ccStates (i), ccStates[i], nullptr);

    const auto& state = processorRef.parameters.state;
    child.setProperty (StateKeys::channelSelector, state.getProperty (StateKeys::channelSelector), nullptr);

    child.setProperty (PresetKeys::filterRange, filterRangeSlider.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::resonance, resonanceSlider.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::smoother, smootherSlider.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::quantize, quantizeComboBox.comboBox->getSelectedId(), nullptr);
    child.setProperty (PresetKeys::sequenceSize, sequenceLengthControl.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::dryWet, dryWetSlider.slider->getValue(), nullptr);
    child.setProperty (StateKeys::Preset::byPass, bypassButtons.switchButton->getToggleState(), nullptr);
    child.setProperty (StateKeys::Preset::infinity, infiniteButtons.infinityToggle->getToggleState(),
                       nullptr);
    child.setProperty (PresetKeys::numbersBeforeInfinity, infiniteButtons.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::direction, directionButtons.slider->getValue(), nullptr);
    child.setProperty (PresetKeys::typeOfFilter, typeOfFilterButton.slider->getValue(), nullptr);
    child.setProperty (StateKeys::Preset::loopMin, loopRangeSlider.slider->getMinValue(), nullptr);
    child.setProperty (StateKeys::Preset::loopMax, loopRangeSlider.slider->getMaxValue(), nullptr);
}

//==============================================================================
void TorvaneAudioProcessorEditor::savePreset (juce::String name)
{
    auto& list = presetsPanel.presetRows;
    const auto newRow = list.names.size() - 1;
    const auto existingRow = newRow >= 0 ? list.names.indexOf (name) : -1;

    // A name already in the list replaces that preset in place: the row just added goes again,
    // its fast slot (if any) moves to the existing row, and no second child is made. Two rows of
    // one name would otherwise both load the first child and a removal could orphan the other.
    const bool replacing = existingRow >= 0 && existingRow < newRow && findPresetChild (name).isValid();

    if (replacing)
    {
        const auto newSlot = list.fastSlots[newRow];
        const auto oldSlot = list.fastSlots[existingRow];

        list.rows.pop_back();
        list.names.remove (newRow);
        list.fastSlots.remove (newRow);

        if (newSlot >= 0)
        {
            if (oldSlot >= 0 && oldSlot != newSlot)
                presetsBottomPanel.hideFastPresetSlot (oldSlot);

            list.fastSlots.set (existingRow, newSlot);
        }

        list.listBox->updateContent();
    }

    const juce::ScopedLock lock (processorRef.getStateLock());

    if (!replacing)
        processorRef.addPresetTree (name);

    if (auto child = findPresetChild (name); child.isValid())
        child.removeAllProperties (nullptr);

    writePresetBookkeeping();
    writePresetProperties (name);
}

//==============================================================================
void TorvaneAudioProcessorEditor::doubleClickOnRowLoadPreset (juce::String name, int fastSlot)
{
    juce::ValueTree preset;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        // A copy: the host may replace the tree while the controls below run their handlers.
        preset = findPresetChild (name).createCopy();
    }

    // A stale row or an empty slot name loads nothing rather than zeros.
    if (!holdsPreset (preset))
        return;

    auto& numberButtons = presetsBottomPanel.numberButtons;

    if (fastSlot >= 0 && fastSlot < numSlots)
        numberButtons[(size_t) fastSlot]->setToggleState (true, juce::dontSendNotification);
    else if (fastSlot == -1)
        for (auto& button : numberButtons)
            if (button->getToggleState())
                button->setToggleState (false, juce::dontSendNotification);

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        auto& fader = *fadersTable.faders[(size_t) i];
        fader.value = StateBlock::readLevel (preset.getProperty (StateKeys::fader (i)));
        fader.locked = StateBlock::readFlag (preset.getProperty (StateKeys::lock (i)));
        fader.repaint();

        auto& dot = *dotsComponent.dots[(size_t) i];
        dot.muted = StateBlock::readFlag (preset.getProperty (StateKeys::dots (i)));
        dot.repaint();
    }

    const auto number = [&preset] (const juce::Identifier& key)
    { return readNumber (preset.getProperty (key)); };
    const auto flag = [&preset] (const juce::Identifier& key)
    { return StateBlock::readFlag (preset.getProperty (key)); };

    const auto async = juce::sendNotificationAsync;
    filterRangeSlider.slider->setValue (number (PresetKeys::filterRange), async);
    resonanceSlider.slider->setValue (number (PresetKeys::resonance), async);
    smootherSlider.slider->setValue (number (PresetKeys::smoother), async);
    quantizeComboBox.comboBox->setSelectedId (StateBlock::readInt (preset.getProperty (PresetKeys::quantize)),
                                              async);
    sequenceLengthControl.slider->setValue (number (PresetKeys::sequenceSize), juce::sendNotification);
    dryWetSlider.slider->setValue (number (PresetKeys::dryWet), async);
    bypassButtons.switchButton->setToggleState (flag (StateKeys::Preset::byPass), juce::sendNotification);
    infiniteButtons.infinityToggle->setToggleState (flag (StateKeys::Preset::infinity),
                                                    juce::sendNotification);
    infiniteButtons.slider->setValue (number (PresetKeys::numbersBeforeInfinity), async);
    directionButtons.slider->setValue (number (PresetKeys::direction), async);
    typeOfFilterButton.slider->setValue (number (PresetKeys::typeOfFilter), async);

    // The steps become the state's 50 ms later: the host hears of the whole load once, after it.
    juce::Timer::callAfterDelay (50,
                                 [safe = juce::Component::SafePointer<TorvaneAudioProcessorEditor> (this),
                                  name, held = processorRef.getStateEditReport().hold()]
                                 {
                                     if (safe != nullptr)
                                         safe->applyPresetLoopRange (name);
                                 });
}

void TorvaneAudioProcessorEditor::applyPresetLoopRange (juce::String name)
{
    int loopMin = 0, loopMax = 0;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        const auto preset = findPresetChild (name);

        // Removed within the 50 ms: the first half stays as it is, nothing more is written.
        if (!holdsPreset (preset))
            return;

        loopMin = StateBlock::readLoopField (preset, StateKeys::Preset::loopMin);
        loopMax = StateBlock::readLoopField (preset, StateKeys::Preset::loopMax);
    }

    auto& slider = *loopRangeSlider.slider;
    slider.setMinAndMaxValues (juce::jmin (loopMin, loopMax), juce::jmax (loopMin, loopMax),
                               juce::sendNotificationAsync);

    // The slider keeps the range inside the current length; the processor gets what it shows.
    const auto first = (int) slider.getMinValue();
    const auto end = (int) slider.getMaxValue();

    if (first < end)
    {
        fadersTable.setActiveRange (first, end);
        processorRef.setLoopRange (first, end);
    }

    // The loaded steps become the state's step data: levels and locks, then dots.
    saveFadersToState();
    dotsChanged();
    loadDotLocksFromState();
}

//==============================================================================
void TorvaneAudioProcessorEditor::fastPresetSelected (int slot)
{
    const auto name = fastPresetNames[slot];
    bool loadable = false;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        auto state = processorRef.parameters.state;
        loadable = holdsPreset (findPresetChild (name));

        if (loadable)
            for (int k = 0; k < numSlots; ++k)
                removeThenSet (state, StateKeys::fastPresetIsSelected (k),
                               presetsBottomPanel.numberButtons[(size_t) k]->getToggleState());
    }

    // A slot whose preset is gone, or was never written whole, loads nothing; so nothing is
    // recorded as selected, and its button does not light as if something had been loaded.
    if (!loadable)
    {
        if (juce::isPositiveAndBelow (slot, numSlots))
            presetsBottomPanel.numberButtons[(size_t) slot]->setToggleState (false,
                                                                             juce::dontSendNotification);

        return;
    }

    doubleClickOnRowLoadPreset (name, -2);
}

void TorvaneAudioProcessorEditor::fastPresetAdded (int slot)
{
    if (slot < 0 || slot >= numSlots)
        return;

    const auto name = "Preset_" + juce::String (slot + 1);
    presetsPanel.presetRows.addRow (name, slot);
    fastPresetNames.set (slot, name);
    savePreset (name);
}

void TorvaneAudioProcessorEditor::fastPresetSlotAssigned (int slot, int row, int previousSlot)
{
    if (slot < 0 || slot >= numSlots)
        return;

    if (previousSlot >= 0 && previousSlot < numSlots && previousSlot != slot)
        presetsBottomPanel.hideFastPresetSlot (previousSlot);

    presetsBottomPanel.showFastPresetSlot (slot, true);
    fastPresetNames.set (slot, presetsPanel.presetRows.names[row]);

    const juce::ScopedLock lock (processorRef.getStateLock());
    auto state = processorRef.parameters.state;

    for (int k = 0; k < numSlots; ++k)
        removeThenSet (state, StateKeys::fastPresetNameAssigned (k), fastPresetNames[k]);

    writeFastPresetList();
    writeFastPresetStates();
}

void TorvaneAudioProcessorEditor::fastPresetSlotReleased (int row, int slot, bool presetRemoved)
{
    const juce::ScopedLock lock (processorRef.getStateLock());
    auto state = processorRef.parameters.state;

    if (presetRemoved)
    {
        // Only the child that belongs to the row goes: a list out of step with the tree must never
        // cost another preset or a parameter child.
        const auto index = numParameterChildren (state) + row;
        const auto& names = presetsPanel.presetRows.names;

        if (row >= 0 && row < names.size() && index < state.getNumChildren() &&
            state.getChild (index).hasType (juce::Identifier (PresetNameCodec::encode (names[row]))))
            state.removeChild (index, nullptr);

        writeFastPresetList();
        state.setProperty (StateKeys::fastPresetCount, presetsPanel.presetRows.fastSlots.size(), nullptr);
    }
    else
    {
        writeFastPresetList();
    }

    if (slot >= 0 && slot < numSlots)
        presetsBottomPanel.hideFastPresetSlot (slot);

    for (int k = 0; k < numSlots; ++k)
        state.setProperty (StateKeys::fastPresetState (k),
                           presetsBottomPanel.numberButtons[(size_t) k]->isVisible(), nullptr);
}

//==============================================================================
void TorvaneAudioProcessorEditor::loadFastPresetButtonsFromState()
{
    StoredPresets stored;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        stored = readStoredPresets (processorRef.parameters.state);
    }

    for (int k = 0; k < numSlots; ++k)
    {
        auto& button = *presetsBottomPanel.numberButtons[(size_t) k];
        button.setVisible (stored.slotShown[k]);
        button.setToggleState (stored.slotSelected[k], juce::dontSendNotification);
    }
}

void TorvaneAudioProcessorEditor::loadPresetsFromState()
{
    StoredPresets stored;
    {
        const juce::ScopedLock lock (processorRef.getStateLock());
        stored = readStoredPresets (processorRef.parameters.state);
    }

    auto& list = presetsPanel.presetRows;
    list.fastSlots.addArray (stored.fastSlots);

    for (int k = 0; k < numSlots; ++k)
        fastPresetNames.set (k, stored.slotNames[k]);

    for (int k = 0; k < numSlots; ++k)
    {
        presetsBottomPanel.numberButtons[(size_t) k]->setVisible (stored.slotShown[k]);
        presetsBottomPanel.plusButtons[(size_t) k]->setVisible (!stored.slotShown[k]);
    }

    for (const auto& name : stored.names)
    {
        list.names.add (name);
        list.rows.push_back (std::make_unique<Item>());
    }

    list.listBox->updateContent();
}

void TorvaneAudioProcessorEditor::reloadPresetsFromState()
{
    auto& list = presetsPanel.presetRows;
    list.rows.clear();
    list.names.clear();
    list.fastSlots.clear();
    list.listBox->updateContent();

    loadFastPresetButtonsFromState();
    loadPresetsFromState();
}

void TorvaneAudioProcessorEditor::valueTreeRedirected (juce::ValueTree&)
{
    // The list must never outlive the tree it mirrors: a removal by row would hit the wrong child.
    // Nor may the mapping table: an edit of one row would write the others back from the old tree.
    if (!stateReloadPending.exchange (true))
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<TorvaneAudioProcessorEditor> (this)]
            {
                if (safe != nullptr)
                {
                    safe->stateReloadPending = false;
                    safe->reloadPresetsFromState();
                    safe->loadMidiMappingFromState();
                }
            });
}
