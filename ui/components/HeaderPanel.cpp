/*
 * Builds the header's controls in one of two variants, sizes and places them as fractions of the
 * header's size, and paints its rounded background. The constructor fixes the variant once. The
 * standalone program gets a STEREO/MONO toggle whose clicks run updateStereoMonoButton and reach
 * the listeners. The plug-ins instead get two empty blockers stacked over the tempo slider and its
 * read-out. resized places the tempo slider first and derives the metronome, read-out, blockers
 * and RESET/UNDO from its bounds, then lines up the three icon buttons from the presets button.
 * Every child is a public member pointer that outside code reaches directly.
 */
#include "HeaderPanel.h"

#include "OZListenerWalk.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
// The header's layout converts each product to pixels either by truncation toward zero or by
// rounding to the nearest integer; the two give different rectangles and are not interchangeable.
int truncated (int size, float fraction)
{
    // Example: size 3 with fraction 0.5 gives 1.5, which this truncates to 1 while nearest rounds
    // it to 2.
    return (int) ((float) size * fraction);
}

int nearest (int size, float fraction)
{
    return juce::roundToInt ((float) size * fraction);
}

/** The percentage form, (size * percent) * 0.01, which rounds differently from size * fraction. */
int truncatedPercent (int size, float percent)
{
    // Scales by percent and then by 0.01 in float, truncating; for example size 25 at 90 percent
    // gives 22.5 and so 22.
    return (int) (((float) size * percent) * 0.01f);
}

// The button shows normal when up and down while pressed, with no hover image of its own; the logo
// and metronome pass the same drawable twice, so their pressed look equals their normal one.
std::unique_ptr<juce::DrawableButton> makeImageButton (const juce::String& name, const juce::Drawable* normal,
                                                       const juce::Drawable* down)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    button->setImages (normal, nullptr, down);
    return button;
}
} // namespace

HeaderPanel::HeaderPanel()
    : HeaderPanel (juce::JUCEApplicationBase::isStandaloneApp())
{
}

HeaderPanel::HeaderPanel (bool isStandaloneProgram)
{
    // The order of addAndMakeVisible is the children's z-order, first at the back.
    setBufferedToImage (true);
    const auto& icons = getIcons();

    logoButton = makeImageButton ("logo", icons.logo.get(), icons.logo.get());
    addAndMakeVisible (*logoButton);

    metronomeButton = makeImageButton ("metronome", icons.metronome.get(), icons.metronome.get());
    addAndMakeVisible (*metronomeButton);

    // The slider takes whole tempos from 10 to 600. The starting 120 is set without notification,
    // so no value handler runs while the header is being built.
    tempoSlider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    tempoSlider->setLookAndFeel (&tempoSliderLAF);
    tempoSlider->setRange (10.0, 600.0, 1.0);
    tempoSlider->setValue (120.0, juce::dontSendNotification);
    addAndMakeVisible (*tempoSlider);

    tempoLabelButton = std::make_unique<juce::TextButton>();
    tempoLabelButton->setLookAndFeel (&tempoLabelLAF);
    // The read-out starts in step with the slider, showing "120" with zero decimals;
    // updateTempoLabel repeats this formatting for later values.
    tempoLabelButton->setButtonText (juce::String (tempoSlider->getValue(), 0));
    addAndMakeVisible (*tempoLabelButton);

    resetButton = std::make_unique<juce::TextButton> ("RESET");
    resetButton->setLookAndFeel (&headerButtonLAF);
    addAndMakeVisible (*resetButton);

    undoButton = std::make_unique<juce::TextButton> ("UNDO");
    undoButton->setLookAndFeel (&headerButtonLAF);
    addAndMakeVisible (*undoButton);

    presetsButton = makeImageButton ("presets", icons.presetsNormal.get(), icons.presetsDown.get());
    addAndMakeVisible (*presetsButton);

    settingsButton = makeImageButton ("settings", icons.settingsNormal.get(), icons.settingsDown.get());
    addAndMakeVisible (*settingsButton);

    // Carries the presets button's name too; the editor tells the two apart by pointer.
    collapseButton = std::make_unique<juce::DrawableButton> ("presets", juce::DrawableButton::ImageFitted);
    // The fifth image is shown while the toggle is on, so the icon swaps between collapseOff and
    // collapseOn; there are no hover or down images.
    collapseButton->setImages (icons.collapseOff.get(), nullptr, nullptr, nullptr, icons.collapseOn.get());
    // Each click flips the state, which starts off without sending a notification.
    collapseButton->setClickingTogglesState (true);
    collapseButton->setToggleState (false, juce::dontSendNotification);
    // A transparent on-colour means the toggled button draws only its image, with no filled
    // background.
    collapseButton->setColour (juce::DrawableButton::backgroundOnColourId, OZPalette::transparent);

    if (isStandaloneProgram)
    {
        // The button starts on and labelled STEREO, so its label and state agree before any click.
        stereoMonoButton = std::make_unique<juce::TextButton> ("STEREO");
        stereoMonoButton->setClickingTogglesState (true);
        stereoMonoButton->setToggleState (true, juce::dontSendNotification);
        stereoMonoButton->setLookAndFeel (&headerButtonLAF);
        addAndMakeVisible (*stereoMonoButton);
        // onClick runs after the click has flipped the toggle, so updateStereoMonoButton reads the
        // new state.
        stereoMonoButton->onClick = [this] { updateStereoMonoButton(); };
    }
    else
    {
        // Both blockers are added after the tempo slider and read-out, so they sit in front of
        // them; resized gives them the same bounds.
        tempoSliderBlocker = std::make_unique<EmptyCompToBlockTempo>();
        tempoLabelBlocker = std::make_unique<EmptyCompToBlockTempo>();
        addAndMakeVisible (*tempoSliderBlocker);
        addAndMakeVisible (*tempoLabelBlocker);
    }

    // It is added last in both variants, so the collapse toggle lies in front of every other
    // child.
    addAndMakeVisible (*collapseButton);
}

HeaderPanel::~HeaderPanel()
{
    // Every child goes before the looks that draw it and the listener array.
    tempoSlider.reset();
    settingsButton.reset();
    presetsButton.reset();
    collapseButton.reset();
    metronomeButton.reset();
    resetButton.reset();
    undoButton.reset();
    tempoLabelButton.reset();
    logoButton.reset();
    // These three are null in one of the two variants; resetting an empty pointer does nothing.
    tempoSliderBlocker.reset();
    tempoLabelBlocker.reset();
    stereoMonoButton.reset();
}

void HeaderPanel::addListener (Listener* listener)
{
    OZListenerWalk::add (listeners, listener);
}

void HeaderPanel::removeListener (Listener* listener)
{
    OZListenerWalk::remove (listeners, listener);
}

void HeaderPanel::updateTempoLabel()
{
    tempoLabelButton->setButtonText (juce::String (tempoSlider->getValue(), 0));
}

void HeaderPanel::updateStereoMonoButton()
{
    if (stereoMonoButton == nullptr) // the plug-ins have no such switch
        return;

    // This is read after the click has flipped the toggle: true means stereo.
    const auto isStereo = stereoMonoButton->getToggleState();
    stereoMonoButton->setButtonText (isStereo ? "STEREO" : "MONO");
    OZListenerWalk::callLastToFirst (listeners, [isStereo] (Listener& l) { l.stereoModeChanged (isStereo); });
}

void HeaderPanel::resized()
{
    // Example at 1000 by 100: the slider gets 150 by 60 at (425, 20), the metronome 50 by 45 at
    // (375, 25) to its left, and the read-out a 70 by 70 square at (580, 15).
    const auto w = getWidth();
    const auto h = getHeight();
    const auto halfH = h / 2;

    const auto logoH = truncatedPercent (h, 90.0f);
    logoButton->setBounds (truncatedPercent (w, 2.0f), (h - logoH) / 2 + truncatedPercent (h, 2.0f),
                           truncatedPercent (w, 15.0f), logoH);
    logoButton->setEdgeIndent (truncatedPercent (h, 6.0f));

    const auto sliderW = nearest (w, 0.15f);
    const auto sliderH = nearest (h, 0.6f);
    tempoSlider->setBounds ((w - sliderW) / 2, (h - sliderH) / 2, sliderW, sliderH);

    // The slider's bounds are read back after setBounds, so its neighbours are positioned from its
    // new rectangle; placing them before the slider would use its previous bounds.
    const auto sliderBounds = tempoSlider->getBounds();
    metronomeButton->setBounds (sliderBounds.getX() - nearest (w, 0.05f), halfH - nearest (h, 0.25f),
                                nearest (w, 0.05f), nearest (h, 0.45f));

    tempoLabelButton->setBounds (sliderBounds.getRight() + nearest (w, 0.005f), halfH - nearest (h, 0.35f),
                                 nearest (h, 0.7f), nearest (h, 0.7f));

    // The blockers copy the bounds just set, which is why they come after the slider and read-out
    // are placed.
    if (tempoSliderBlocker != nullptr)
        tempoSliderBlocker->setBounds (tempoSlider->getBounds());

    if (tempoLabelBlocker != nullptr)
        tempoLabelBlocker->setBounds (tempoLabelButton->getBounds());

    const auto buttonY = halfH - nearest (h, 0.25f);
    const auto buttonH = nearest (h, 0.5f);

    // At 1000 by 100 the logo ends at x 170. The standalone layout then puts STEREO at 220 to 320,
    // RESET at 700 to 750 and UNDO at 750 to 850, all 50 high at y 25. The plug-in layout puts
    // RESET at 200 to 300 and UNDO at 700 to 800.
    if (stereoMonoButton != nullptr)
    {
        stereoMonoButton->setBounds (logoButton->getRight() + nearest (w, 0.05f), buttonY, nearest (w, 0.1f),
                                     buttonH);
        resetButtonBounds = { tempoLabelButton->getRight() + nearest (w, 0.05f), buttonY, nearest (w, 0.05f),
                              buttonH };
        undoButtonBounds = { resetButtonBounds.getRight(), buttonY, nearest (w, 0.1f), buttonH };
    }
    else
    {
        resetButtonBounds = { logoButton->getRight() + nearest (w, 0.03f), buttonY, nearest (w, 0.1f),
                              buttonH };
        undoButtonBounds = { tempoLabelButton->getRight() + nearest (w, 0.05f), buttonY, nearest (w, 0.1f),
                             buttonH };
    }

    resetButton->setBounds (resetButtonBounds);
    undoButton->setBounds (undoButtonBounds);

    // The presets button is placed from the right edge. Settings and collapse reuse its size and
    // y, each starting one percent of the width past the previous button's right edge, so they
    // must be placed in this order.
    presetsButton->setBounds (w - truncated (w, 0.13f), halfH - nearest (h, 0.18f), truncated (w, 0.03f),
                              truncated (h, 0.32f));
    const auto iconBounds = presetsButton->getBounds();
    settingsButton->setBounds (iconBounds.withX (iconBounds.getRight() + truncated (w, 0.01f)));
    collapseButton->setBounds (iconBounds.withX (settingsButton->getRight() + truncated (w, 0.01f)));
}

void HeaderPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto corner = (h * 10.0f) * 0.01f;

    juce::Path outline;
    // At 1000 by 100 the clip runs from x 5 to 995 with corner radius 10, and the faint fill below
    // lands only inside it.
    outline.addRoundedRectangle (0.005f * w, 0.0f, juce::jmax (w - 0.01f * w, 0.0f), h, corner);
    g.reduceClipRegion (outline);

    g.fillAll (OZPalette::dimText.withAlpha ((juce::uint8) 0x1a));

    // The body sits one pixel right of and below the edge colour and runs past the bottom, so the
    // edge shows as a faint line along the top and the left side only.
    g.setColour (OZPalette::panelBackground);
    // At 1000 by 100 this body spans x 6 to 996 and y 1 to 120, against a clip of x 5 to 995 and
    // height 100.
    g.fillRoundedRectangle (0.005f * w + 1.0f, 1.0f, juce::jmax (w - 0.01f * w, 0.0f),
                            juce::jmax (h - 1.0f, 0.0f) + 0.02f * w, corner);
}
