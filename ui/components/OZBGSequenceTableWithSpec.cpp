/*
 * Paints a halo pill filling the component, with corners of five percent of the height, in the
 * panel colour.
 */
#include "OZBGSequenceTableWithSpec.h"

#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZPalette.h"

OZBGSequenceTableWithSpec::~OZBGSequenceTableWithSpec() = default;

void OZBGSequenceTableWithSpec::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    drawHaloPill (g, (float) getWidth(), h, 0.05f * h, OZPalette::panelBackground);
}
