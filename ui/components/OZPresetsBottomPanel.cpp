/*
 * Builds 16 slots, each a "+" button and a hidden numbered radio toggle on the same bounds, and
 * turns their clicks into Listener calls. A "+" click swaps the slot to its number through
 * showFastPresetSlot, which reports fastPresetAdded, and only then switches that number on without
 * a message. A number click reports fastPresetSelected only for the button left on. Listeners are
 * called last to first.
 */
#include "OZPresetsBottomPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZPalette.h"

OZPresetsBottomPanel::OZPresetsBottomPanel()
{
    setBufferedToImage (true);

    // Both vectors are indexed by slot, so each ends up holding numSlots buttons in slot order.
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto& plus = *plusButtons.emplace_back (std::make_unique<juce::TextButton> ("+"));
        plus.setLookAndFeel (&plusButtonLAF);
        addAndMakeVisible (plus);

        auto& number =
            *numberButtons.emplace_back (std::make_unique<juce::TextButton> (juce::String (slot + 1)));
        number.setLookAndFeel (&numberButtonLAF);
        number.setClickingTogglesState (true);
        number.setRadioGroupId (radioGroup);
        number.setToggleState (false, juce::dontSendNotification);
        addAndMakeVisible (number);
        // Added as a child but hidden, so an empty slot shows only its "+" until
        // showFastPresetSlot swaps the two.
        number.setVisible (false);

        plus.onClick = [this, slot] { plusClicked (slot); };
        number.onClick = [this, slot] { numberClicked (slot); };
    }
}

OZPresetsBottomPanel::~OZPresetsBottomPanel()
{
    // The look-and-feel members are declared after the button vectors and so are destroyed first;
    // detaching each button here keeps any button from pointing at one that no longer exists.
    for (auto& b : plusButtons)
        b->setLookAndFeel (nullptr);

    for (auto& b : numberButtons)
        b->setLookAndFeel (nullptr);
}

void OZPresetsBottomPanel::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZPresetsBottomPanel::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZPresetsBottomPanel::plusClicked (int slot)
{
    showFastPresetSlot (slot, false);

    // Switched on only after the owner has created the preset, and without a message, so adding
    // a preset never reads as selecting one.
    numberButtons[(size_t) slot]->setToggleState (true, juce::dontSendNotification);
}

void OZPresetsBottomPanel::numberClicked (int slot)
{
    // JUCE sends a click message to the button that a radio group switches off, too; only the
    // button that ends up on was chosen by the user.
    if (!numberButtons[(size_t) slot]->getToggleState())
        return;

    OZListenerWalk::callLastToFirst (listeners, [slot] (Listener& l) { l.fastPresetSelected (slot); });
}

void OZPresetsBottomPanel::showFastPresetSlot (int slot, bool silent)
{
    // An out-of-range slot, such as -1 or 16, changes nothing and sends no message.
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return;

    numberButtons[(size_t) slot]->setVisible (true);
    plusButtons[(size_t) slot]->setVisible (false);

    if (!silent)
        OZListenerWalk::callLastToFirst (listeners, [slot] (Listener& l) { l.fastPresetAdded (slot); });
}

void OZPresetsBottomPanel::hideFastPresetSlot (int slot)
{
    if (!juce::isPositiveAndBelow (slot, numSlots))
        return;

    numberButtons[(size_t) slot]->setVisible (false);
    plusButtons[(size_t) slot]->setVisible (true);
}

void OZPresetsBottomPanel::paint (juce::Graphics& g)
{
    // The corner radius is a tenth of the panel height, so a 40 px high panel gives 4 px corners.
    const auto corner = ((float) getHeight() * 10.0f) * 0.01f;

    // One shadow per slot, on the "+" button's bounds whichever of the two buttons shows.
    for (auto& plus : plusButtons)
    {
        juce::Path slotOutline;
        slotOutline.addRoundedRectangle (plus->getBounds().toFloat(), corner);

        slotShadow = juce::DropShadow (OZPalette::black.withAlpha ((juce::uint8) 0x4c), 10, { 4, 5 });
        slotShadow.drawForPath (g, slotOutline);
    }
}

void OZPresetsBottomPanel::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    for (int slot = 0; slot < numSlots; ++slot)
    {
        // After a 3% left margin, slots are 6.25% of 95% of the width apart. For an 800 by 40 px
        // panel, slot 0 sits at x 24 and slot 1 at 71, each 45 by 21 px from y 10.
        const juce::Rectangle<int> bounds ((int) ((w - 0.05f * w) * 0.0625f * (float) slot + 0.03f * w),
                                           (int) (0.25f * h), (int) (0.0625f * w - 0.12f * h),
                                           (int) (0.65f * h - 0.12f * h));
        plusButtons[(size_t) slot]->setBounds (bounds);
        numberButtons[(size_t) slot]->setBounds (bounds);
    }
}
