/*
 * Draws the About panel entirely in paint: a title strip, then a fixed table of rows whose band
 * heights and font sizes are fractions of the panel's height, stacked down an inner card. Two
 * children lie over the drawing. A transparent button covers the whole panel and relays clicks to
 * listeners, last registered first. The hyperlink button, added after it and so in front, covers a
 * bottom band, where clicks open the maker's site instead. The panel is buffered to an image, so
 * its many text draws run again only when it is invalidated.
 */
#include "OZInfoPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
// noticeLine starts with this word, and the sign's position is measured from it, so the two must
// agree.
const juce::String noticeWord { "Copyright" };

// One credit line or gap; rows take bands from the top of the inner card in array order.
struct Row
{
    float height;     // fraction of the panel's height
    float fontHeight; // fraction of the panel's height; 0 for a gap
    juce::Colour colour;
    juce::String text;
    bool withSign = false; // the notice line, whose sign is drawn on its own
};
} // namespace

OZInfoPanel::OZInfoPanel()
{
    // The painting is all fills and text, so repaints reuse the cached image until the component
    // is invalidated.
    setBufferedToImage (true);

    transparentButton = std::make_unique<TransparentButton>();
    addAndMakeVisible (*transparentButton);

    // The button has empty text; paint draws the visible address, and this button only takes
    // clicks over that band.
    hyperlinkButton = std::make_unique<juce::HyperlinkButton> ("", juce::URL (makerWebsite()));
    addAndMakeVisible (*hyperlinkButton);
}

OZInfoPanel::~OZInfoPanel() = default;

juce::String OZInfoPanel::makerWebsite()
{
    return JucePlugin_ManufacturerWebsite;
}

juce::String OZInfoPanel::noticeLine (int year)
{
    // Five spaces: one on each side of the sign and room for the sign itself.
    return noticeWord + "     " + juce::String (year) + " " + JucePlugin_Manufacturer +
           ". All rights reserved.";
}

void OZInfoPanel::addListener (Listener* listener)
{
    OZListenerWalk::add (listeners, listener);
}

void OZInfoPanel::removeListener (Listener* listener)
{
    OZListenerWalk::remove (listeners, listener);
}

void OZInfoPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    transparentButton->setBounds (0, 0, w, h);

    // k is a 1.6% margin of the width, used left, right and below; the band is 18% of the height,
    // capped so it cannot rise above the top. E.g. 500 by 400: k = 8, b = 392, bandH = 72, bounds
    // (8, 320, 484, 72).
    const auto k = (int) ((float) w * 1.6f * 0.01f);
    const auto b = juce::jmax (0, h - k);
    const auto bandH = juce::jmin (b, (int) (((float) h * 18.0f) * 0.01f));
    hyperlinkButton->setBounds (k, b - bandH, juce::jmax (0, w - 2 * k), bandH);
}

void OZInfoPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (OZPalette::panelBackground);
    // Corner radius is 1% of the width.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, w * 0.01f);

    auto area = juce::Rectangle<float> (0.0f, 0.0f, w, h);

    g.setColour (OZPalette::accent);
    g.setFont (getSemiBoldFont (0.04f * h, 0.1f));
    // removeFromTop takes the top 15.6% for the title and leaves area as the rest.
    g.drawText (juce::String (JucePlugin_Name) + " " + JucePlugin_VersionString,
                area.removeFromTop (0.156f * h).withTrimmedTop (0.01f * h), juce::Justification::centred,
                true);

    // The same 1.6%-of-width margin that resized uses, so the card's edges line up with the link's
    // band.
    auto inner =
        area.withTrimmedLeft (0.016f * w).withTrimmedRight (0.016f * w).withTrimmedBottom (0.016f * w);
    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (inner, 0.02f * inner.getHeight());

    // The year comes from the clock at paint time, so with buffering it updates only when the
    // panel is repainted.
    const auto notice = noticeLine (juce::Time::getCurrentTime().getYear());
    const Row rows[] = {
        { 0.06f, 0.0f, {}, {} },
        { 0.04f, 0.03f, OZPalette::greyText, "Lead Developer" },
        { 0.055f, 0.035f, OZPalette::lightText, "Torvane DSP team" },
        { 0.05f, 0.0f, {}, {} },
        { 0.055f, 0.03f, OZPalette::greyText, "UI + Visual Design" },
        { 0.055f, 0.035f, OZPalette::lightText, "Torvane design team" },
        { 0.055f, 0.035f, OZPalette::lightText, "Torvane interface team" },
        { 0.05f, 0.0f, {}, {} },
        { 0.04f, 0.03f, OZPalette::greyText, "Administrative Assistant" },
        { 0.055f, 0.035f, OZPalette::lightText, "Torvane office team" },
        { 0.06f, 0.0f, {}, {} },
        { 0.055f, 0.035f, OZPalette::lightText, "Special thanks to all Beta testers!" },
        { 0.1f, 0.0f, {}, {} },
        { 0.04f, 0.028f, OZPalette::greyText, notice, true },
        { 0.04f, 0.028f, OZPalette::greyText, makerWebsite() },
    };

    auto remaining = inner;

    for (const auto& row : rows)
    {
        // Band heights are fractions of the whole panel, not of the card; removeFromTop gives a
        // shorter band once the card runs out.
        const auto band = remaining.removeFromTop (row.height * h);

        // Gap rows take their band and draw nothing.
        if (row.fontHeight <= 0.0f)
            continue;

        const auto font = getSemiBoldFont (row.fontHeight * h, 0.1f);
        g.setFont (font);
        g.setColour (row.colour);
        g.drawText (row.text, band, juce::Justification::centred, true);

        if (row.withSign)
        {
            // The sign goes into the gap the spaces leave after the first word, in JUCE's default
            // font, which carries it whatever the embedded typefaces hold.
            const auto leftMargin =
                juce::jmin (inner.getWidth(), (inner.getWidth() - font.getStringWidthFloat (notice)) / 2.0f);
            // Rounding the word plus one space up puts the sign just after the first of the five
            // spaces; e.g. 70 wide gives signX = card's x + 120.
            const auto wordWidth = std::ceil (font.getStringWidthFloat (noticeWord + " "));
            const auto signX = inner.getX() + leftMargin + wordWidth;

            g.setFont (juce::Font (row.fontHeight * h));
            // Left-justified in the rest of the line, so it starts exactly at signX; the width is
            // floored at zero.
            g.drawText (juce::String::charToString ((juce::juce_wchar) 0xa9),
                        juce::Rectangle<float> (signX, band.getY(),
                                                juce::jmax (0.0f, inner.getWidth() - leftMargin - wordWidth),
                                                band.getHeight()),
                        juce::Justification::centredLeft, true);
        }
    }

    // Set again on every paint, so a click closes only a panel that has been shown.
    transparentButton->onClick = [this]
    { OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.closeInfoPanel(); }); };
}
