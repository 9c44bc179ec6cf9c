#include "OZEditorLayout.h"
#include "TorvaneAudioProcessorEditor.h"

#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

#include <cmath>

namespace
{
/** The dice's outline: six corners on a circle of 0.47 h, the first straight up, clockwise. */
juce::Path hexagonFor (juce::Rectangle<int> bounds)
{
    const auto area = bounds.toFloat();
    const float centreX = area.getX() + 0.5f * area.getWidth();
    const float centreY = area.getY() + 0.5f * area.getHeight();
    const float radius = 0.47f * area.getHeight();

    juce::Path hexagon;

    for (int k = 0; k < 6; ++k)
    {
        const float angle = (float) k * 1.0471976f;
        const juce::Point<float> corner { centreX + std::sin (angle) * radius,
                                          centreY - std::cos (angle) * radius };

        if (k == 0)
            hexagon.startNewSubPath (corner);
        else
            hexagon.lineTo (corner);
    }

    hexagon.closeSubPath();
    return hexagon;
}
} // namespace

void TorvaneAudioProcessorEditor::resized()
{
    const auto layout =
        OZEditorLayout::compute (getWidth(), getHeight(),
                                 { infoPanelAnimation.value, tempoPanelAnimation.value,
                                   presetsPanelAnimation.value, settingsPanelAnimation.value });

    headerPanel.setBounds (layout.headerPanel);
    semiTransparentPanel.setBounds (layout.semiTransparentPanel);
    infoPanel.setBounds (layout.infoPanel);
    tempoPanel.setBounds (layout.tempoPanel);
    presetsPanel.setBounds (layout.presetsPanel);
    settingsPanelInUse().setBounds (layout.settingsPanel);
    dice.setBounds (layout.dice);
    directionButtons.setBounds (layout.directionButtons);
    resetSequenceButton.setBounds (layout.resetSequenceButton);
    filterRangeSlider.setBounds (layout.filterRangeSlider);
    resonanceSlider.setBounds (layout.resonanceSlider);
    smootherSlider.setBounds (layout.smootherSlider);
    typeOfFilterButton.setBounds (layout.typeOfFilterButton);
    quantizeComboBox.setBounds (layout.quantizeComboBox);
    sequenceLengthControl.setBounds (layout.sequenceLengthControl);
    lockAndResetButtons.setBounds (layout.lockAndResetButtons);
    fadersTable.setBounds (layout.fadersTable);
    sequenceTableBackground.setBounds (layout.sequenceTableBackground);
    shadowStripRight.setBounds (layout.shadowStripRight);
    shadowStripBottom.setBounds (layout.shadowStripBottom);
    dotsComponent.setBounds (layout.dotsComponent);
    resetDotsButton.setBounds (layout.resetDotsButton);
    loopRangeSlider.setBounds (layout.loopRangeSlider);
    moveBackBackground.setBounds (layout.moveBackBackground);
    moveSeqBackButton.setBounds (layout.moveSeqBackButton);
    moveNextBackground.setBounds (layout.moveNextBackground);
    moveSeqNextButton.setBounds (layout.moveSeqNextButton);
    bypassButtons.setBounds (layout.bypassButtons);
    infiniteButtons.setBounds (layout.infiniteButtons);
    decButton.setBounds (layout.decButton);
    intButton.setBounds (layout.intButton);
    dryWetSlider.setBounds (layout.dryWetSlider);
    wetImage.setBounds (layout.wetImage);
    presetsBottomPanel.setBounds (layout.presetsBottomPanel);
    presetsLabel.setFont (getSemiBoldFont ((float) layout.presetsLabelFontHeight, 0.1f));
    presetsLabel.setBounds (layout.presetsLabel);
    playStopButton.setBounds (layout.playStopButton);
    playLabel.setFont (getExtraBoldFont ((float) layout.playLabelFontHeight, 0.1f));
    playLabel.setBounds (layout.playLabel);

    // The panels were placed from the values before this step: a slide of n steps takes n + 1
    // passes, and every pass, a window resize included, moves every running slide on by one.
    infoPanelAnimation.advance();
    tempoPanelAnimation.advance();
    presetsPanelAnimation.advance();
    settingsPanelAnimation.advance();
}

void TorvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    // A window that a host has given another shape than 4:3 shows the 4:3 area in its middle; what
    // lies around it keeps the window's background colour.
    const auto area = OZEditorLayout::contentArea (getWidth(), getHeight());
    const int w = area.getWidth();
    const int h = area.getHeight();
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const float bandCorner = ((float) h * 3.0f) * 0.01f;

    g.fillAll (OZPalette::controlFill);
    g.reduceClipRegion (area);

    // The darker body below the top controls, and the lighter band behind the fast-preset bar; both
    // reach far below the window so only their top corners are rounded.
    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (x, y + (float) (int) (0.38f * (float) h), (float) w,
                            (float) (int) (4.0f * (float) h), bandCorner);
    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (x, y + (float) (int) (0.9f * (float) h), (float) w,
                            (float) (int) (4.0f * (float) h), bandCorner);

    const float shadowCorner = ((float) h * 2.0f) * 0.01f;

    const auto drawShadow = [&] (const juce::Path& path)
    {
        shadow = juce::DropShadow (OZPalette::black.withAlpha ((juce::uint8) 0x4c), 10, { 4, 5 });
        shadow.drawForPath (g, path);
    };

    const auto roundedShadow = [&] (const juce::Component& c)
    {
        juce::Path path;
        path.addRoundedRectangle (c.getBounds().toFloat(), shadowCorner);
        drawShadow (path);
    };

    const juce::Component* const shadowed[] {
        &resonanceSlider,     &filterRangeSlider,     &smootherSlider,      &quantizeComboBox,
        &dryWetSlider,        &sequenceLengthControl, &lockAndResetButtons, &wetImage,
        &resetSequenceButton, &bypassButtons,         &infiniteButtons,     &moveBackBackground,
        &moveNextBackground,  &shadowStripRight,      &shadowStripBottom
    };

    for (const auto* c : shadowed)
        roundedShadow (*c);

    drawShadow (hexagonFor (dice.getBounds()));
    roundedShadow (headerPanel);
}

void TorvaneAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    const auto area = OZEditorLayout::contentArea (getWidth(), getHeight());

    if (area == getLocalBounds())
        return;

    // Around the 4:3 area nothing shows but the background, not even a panel on its way in or out;
    // the window's resizer corner stays usable.
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (area);

    for (auto* child : getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr && child->isVisible())
            around.subtract (child->getBounds());

    g.setColour (OZPalette::controlFill);
    g.fillRectList (around);
}
