#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An image button that toggles when clicked and shows only its image change when it is on:
    style ImageFitted, the normal and normal-on images (no over, down or disabled image), its
    radio group (0 for none), and a transparent on-background. */
std::unique_ptr<juce::DrawableButton> makeImageToggle (const juce::String& name, const juce::Drawable* normal,
                                                       const juce::Drawable* normalOn, int radioGroupId = 0);
