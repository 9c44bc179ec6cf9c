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
    const int w = getWidth();
    const int h = getHeight();
    const float bandCorner = ((float) h * 3.0f) * 0.01f;

    g.fillAll (OZPalette::controlFill);

    // The darker body below the top controls, and the lighter band behind the fast-preset bar; both
    // reach far below the window so only their top corners are rounded.
    g.setColour (OZPalette::panelBackground);
    g.fillRoundedRectangle (0.0f, (float) (int) (0.38f * (float) h), (float) w,
                            (float) (int) (4.0f * (float) h), bandCorner);
    g.setColour (OZPalette::controlFill);
    g.fillRoundedRectangle (0.0f, (float) (int) (0.9f * (float) h), (float) w,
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
