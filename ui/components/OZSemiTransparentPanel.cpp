/*
 * Paints a flat dark veil, cached as an image, and passes each press on it to the registered
 * listeners through OZListenerWalk.
 */
#include "OZSemiTransparentPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZPalette.h"

OZSemiTransparentPanel::OZSemiTransparentPanel()
{
    // The fill never changes, so it is drawn once into a cached image and reused afterwards.
    setBufferedToImage (true);
}

OZSemiTransparentPanel::~OZSemiTransparentPanel() = default;

void OZSemiTransparentPanel::addListener (Listener* listener)
{
    OZListenerWalk::add (listeners, listener);
}

void OZSemiTransparentPanel::removeListener (Listener* listener)
{
    OZListenerWalk::remove (listeners, listener);
}

void OZSemiTransparentPanel::mouseDown (const juce::MouseEvent&)
{
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.semiTransparentPanelClicked(); });
}

void OZSemiTransparentPanel::paint (juce::Graphics& g)
{
    // Black at 40 % over whatever lies behind leaves 60 % of its brightness.
    g.fillAll (OZPalette::black.withAlpha ((juce::uint8) 0x66));
}
