#include "OZCircularBGWIthSpecNextBackSeq.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZPalette.h"

OZCircularBGWIthSpecNextBackSeq::~OZCircularBGWIthSpecNextBackSeq() = default;

void OZCircularBGWIthSpecNextBackSeq::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // Slightly inside the bounds, so the disc's antialiased edge is not cut by them.
    juce::Path outline;
    outline.addRoundedRectangle (
        juce::Rectangle<float> (0.98f * w, 0.98f * h).withCentre ({ w / 2.0f, h / 2.0f }), 0.5f * h);
    drawHalo (g, outline, w, h, 0.1f * h, 0.5f * h, OZPalette::panelBackground);
}
