// The filter-type, filter-slider, direction, dry/wet, bypass and infinity controls at their sizes
// in the editor at 1024 x 768, in each of their states, and all of them in place on the editor's
// background.

#include "Gallery.h"
#include "ui/components/OZBypassButtons.h"
#include "ui/components/OZDryWetSlider.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/components/OZSquenceDirectionButtons.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/components/OZWetImage.h"
#include "ui/components/TorvaneRangeSlider.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZRoundedShadow.h"

namespace
{
using namespace gallery;

juce::Label* valueLabelOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

bool renderBarSliders (const juce::File& folder)
{
    Sheet sheet (440, 300);
    auto& g = sheet.g;

    const double rangeValues[] = { 0.0, 0.25, 0.5, 1.0 };
    const char* captions[] = { "Smoother", "Filter Range", "Resonance", "Filter Range" };

    for (int i = 0; i < 4; ++i)
    {
        TorvaneRangeSlider range (captions[i]);
        range.setSize (179, 31);
        range.slider->setValue (rangeValues[i], juce::dontSendNotification);
        const auto y = 10.0f + (float) i * 56.0f;
        caption (g, juce::String (captions[i]) + " at " + juce::String (rangeValues[i]),
                 { 10.0f, y, 179.0f, 14.0f });
        paintAt (g, range, { 10.0f, y + 16.0f });
    }

    const double dryWetValues[] = { 0.0, 0.004, 0.25, 0.5, 0.999, 1.0 };

    for (int i = 0; i < 6; ++i)
    {
        OZDryWetSlider dryWet;
        dryWet.setSize (194, 31);

        if (i != 3) // the fourth shows the value the slider is built with
            dryWet.slider->setValue (dryWetValues[i], juce::dontSendNotification);

        const auto y = 10.0f + (float) i * 48.0f;
        caption (g, "dry/wet at " + juce::String (dryWet.slider->getValue()), { 230.0f, y, 194.0f, 14.0f });
        paintAt (g, dryWet, { 230.0f, y + 16.0f });
    }

    return save (sheet.image, folder.getChildFile ("controls_bar_sliders.png"));
}

bool renderButtonGroups (const juce::File& folder)
{
    Sheet sheet (560, 400);
    auto& g = sheet.g;
    const char* filterNames[] = { "HP", "BP", "LP" };
    const char* directionNames[] = { "forward", "ping-pong", "backward" };

    for (int type = 0; type < 3; ++type)
    {
        OZTypeOfFilterButton filter;
        filter.setSize (153, 174);
        filter.slider->setValue (type, juce::sendNotificationSync);
        const auto x = 10.0f + (float) type * 180.0f;
        caption (g, juce::String ("filter type, ") + filterNames[type] + " selected",
                 { x, 6.0f, 170.0f, 14.0f });
        paintAt (g, filter, { x, 22.0f });

        OZSquenceDirectionButtons direction;
        direction.setSize (124, 139);
        direction.slider->setValue (type, juce::sendNotificationSync);
        caption (g, juce::String ("direction, ") + directionNames[type], { x, 206.0f, 170.0f, 14.0f });
        paintAt (g, direction, { x, 222.0f });
    }

    return save (sheet.image, folder.getChildFile ("controls_button_groups.png"));
}

bool renderSwitches (const juce::File& folder)
{
    Sheet sheet (420, 250);
    auto& g = sheet.g;

    struct BypassState
    {
        const char* name;
        bool switchOn, acrossDown;
    };

    const BypassState bypassStates[] = { { "bypass: switch off", false, false },
                                         { "switch on", true, false },
                                         { "switch on, across held", true, true } };

    for (int i = 0; i < 3; ++i)
    {
        OZBypassButtons bypass;
        bypass.setSize (87, 31);
        bypass.switchButton->setToggleState (bypassStates[i].switchOn, juce::dontSendNotification);

        if (bypassStates[i].acrossDown)
            bypass.acrossButton->setState (juce::Button::buttonDown);

        const auto x = 10.0f + (float) i * 130.0f;
        caption (g, bypassStates[i].name, { x, 6.0f, 125.0f, 14.0f });
        paintAt (g, bypass, { x, 22.0f });
    }

    struct InfinityState
    {
        const char* name;
        bool on;
        int number;
        bool editing;
    };

    const InfinityState infinityStates[] = { { "infinity off, 1", false, 1, false },
                                             { "on, 12", true, 12, false },
                                             { "on, 64", true, 64, false },
                                             { "typing a number", true, 8, true } };

    for (int i = 0; i < 4; ++i)
    {
        OZInfiniteButtons infinity;
        infinity.setSize (87, 31);
        infinity.infinityToggle->setToggleState (infinityStates[i].on, juce::dontSendNotification);
        infinity.slider->setValue (infinityStates[i].number, juce::sendNotificationSync);

        // The slider draws once before its editor opens, as on screen, so the editor knows its area.
        if (infinityStates[i].editing)
        {
            juce::Image scratch (juce::Image::ARGB, 87, 31, true);
            juce::Graphics sg (scratch);
            infinity.paintEntireComponent (sg, true);

            if (auto* label = valueLabelOf (*infinity.slider))
                label->showEditor();
        }

        const auto x = 10.0f + (float) (i % 3) * 130.0f;
        const auto y = 70.0f + (float) (i / 3) * 50.0f;
        caption (g, infinityStates[i].name, { x, y, 125.0f, 14.0f });
        paintAt (g, infinity, { x, y + 16.0f });
    }

    OZWetImage wet;
    wet.setSize (31, 31);
    caption (g, "wet image", { 10.0f, 180.0f, 125.0f, 14.0f });
    paintAt (g, wet, { 10.0f, 196.0f });

    return save (sheet.image, folder.getChildFile ("controls_switches.png"));
}

/** Every control of this area at its place in the editor at 1024 x 768, on the editor's background
    with the shadows the editor draws under them, one pixel per pixel. */
bool renderInPlace (const juce::File& folder)
{
    constexpr int W = 1024, H = 768;
    juce::Image image (juce::Image::ARGB, W, 330, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (0.0f, -69.0f)); // below the header bar

    g.fillAll (OZPalette::controlFill);
    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (0.0f, (float) (int) (0.38f * H), (float) W, (float) (int) (4.0f * H),
                            3.0f * H * 0.01f);

    TorvaneRangeSlider smoother ("Smoother"), filterRange ("Filter Range"), resonance ("Resonance");
    OZTypeOfFilterButton typeOfFilter;
    OZSquenceDirectionButtons direction;
    OZBypassButtons bypass;
    OZInfiniteButtons infinity;
    OZDryWetSlider dryWet;
    OZWetImage wet;

    smoother.slider->setValue (0.5, juce::dontSendNotification);
    filterRange.slider->setValue (0.7, juce::dontSendNotification);
    resonance.slider->setValue (0.3, juce::dontSendNotification);
    typeOfFilter.slider->setValue (2, juce::sendNotificationSync);
    direction.slider->setValue (1, juce::sendNotificationSync);
    bypass.switchButton->setToggleState (true, juce::dontSendNotification);
    infinity.infinityToggle->setToggleState (true, juce::dontSendNotification);
    infinity.slider->setValue (4, juce::sendNotificationSync);
    dryWet.slider->setValue (1.0, juce::dontSendNotification);

    struct Placed
    {
        juce::Component& component;
        juce::Rectangle<int> bounds;
        bool editorShadow;
    };

    const Placed placed[] = {
        { resonance, { 137, 244, 179, 31 }, true },  { filterRange, { 137, 203, 179, 31 }, true },
        { smoother, { 137, 162, 179, 31 }, true },   { dryWet, { 753, 244, 194, 31 }, true },
        { wet, { 714, 244, 31, 31 }, true },         { bypass, { 860, 203, 87, 31 }, true },
        { infinity, { 860, 162, 87, 31 }, true },    { typeOfFilter, { 62, 131, 153, 174 }, false },
        { direction, { 425, 82, 124, 139 }, false },
    };

    juce::DropShadow shadow;

    for (auto& p : placed)
        if (p.editorShadow)
            drawRoundedShadow (g, shadow, p.bounds.toFloat(), 2.0f * H * 0.01f, { 4, 5 });

    for (auto& p : placed)
    {
        p.component.setBounds (p.bounds);
        paintAt (g, p.component, p.bounds.getPosition().toFloat());
    }

    return save (image, folder.getChildFile ("controls_in_place.png"));
}

bool renderControls (const juce::File& folder)
{
    return renderBarSliders (folder) && renderButtonGroups (folder) && renderSwitches (folder) &&
           renderInPlace (folder);
}

const gallery::Registration page { "controls", &renderControls };
} // namespace
