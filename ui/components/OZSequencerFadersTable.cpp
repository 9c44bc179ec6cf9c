/*
 * Draws 64 step faders and edits them by pointer. The table listens to the mouse on every fader
 * and turns each press and drag into a point in its own pixels. It then sets the level, or in lock
 * mode the lock, of each fader under the pointer and of those the stroke skipped since the
 * previous event. A release tells the listeners once per gesture.
 */
#include "OZSequencerFadersTable.h"

#include "OZListenerWalk.h"
#include "OZPointerStroke.h"
#include "ui/lookandfeel/OZPalette.h"

#include <utility>

//==============================================================================
FaderToPaint::~FaderToPaint() = default;

void FaderToPaint::setValueFromY (int y)
{
    // The top edge is level 1 and the bottom edge is 0. With a height of 200, y = 50 gives 0.75,
    // and a y beyond the edges clamps to 1 or 0.
    const auto v = juce::jlimit (0.0f, 1.0f, 1.0f - (float) y / (float) getHeight());

    if (!locked)
        value = v;

    repaint();
}

void FaderToPaint::mouseDown (const juce::MouseEvent& e)
{
    // A press in lock mode only marks the fader; the table's mouseDown reads pressed to choose
    // whether this gesture locks or unlocks.
    if (lockMode)
    {
        pressed = true;
        repaint();
        return;
    }

    setValueFromY (OZPointerStroke::positionIn (*this, e).y);
}

void FaderToPaint::mouseDrag (const juce::MouseEvent& e)
{
    // The drags of a press go to the fader pressed wherever they are; the faders beside it are
    // the table's.
    const auto position = OZPointerStroke::positionIn (*this, e);

    if (lockMode || !getLocalBounds().contains (position))
        return;

    setValueFromY (position.y);
}

void FaderToPaint::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto W = (float) juce::jmax (w - 1, 0), H = (float) juce::jmax (h - 1, 0);
    const auto corner = 0.2f * W;

    juce::Path outline;
    outline.addRoundedRectangle (0.5f, 0.5f, W, H, corner);
    g.reduceClipRegion (outline);

    // Outside the loop the track drops to alpha 0x66 (40 %), and the bar and lock strip drop to
    // 0x4c (about 30 %).
    g.setColour (inRange ? trackColour : trackColour.withAlpha ((juce::uint8) 0x66));
    g.fillRoundedRectangle (0.5f, 0.5f, W, H, corner);

    // A height of 100 at level 0.3 gives a 30-pixel bar running from y = 70 to the bottom.
    const auto bar = juce::jmin (h, (int) ((float) h * value));
    g.setColour (inRange ? barColour : barColour.withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle (0.0f, (float) (h - bar), (float) w, (float) bar, corner);

    if (locked)
    {
        // A strip 5 % of the height along the bottom marks the lock, for example 5 pixels on a
        // 100-pixel fader.
        const auto strip = juce::jmin (h, (int) ((float) h * 0.05f));
        g.setColour (inRange ? OZPalette::accent : OZPalette::accent.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (0, h - strip, w, strip);
    }

    // The playing step shows even outside the loop, where the sequence may still be passing.
    if (isCurrentStep)
    {
        g.setColour (OZPalette::accent.withAlpha ((juce::uint8) 0xb2));
        g.fillRoundedRectangle (0.5f, 0.5f, W, H, corner);
    }
}

//==============================================================================
OZSequencerFadersTable::OZSequencerFadersTable()
{
    setBufferedToImage (true);

    faders.reserve (64);

    for (int i = 0; i < 64; ++i)
    {
        auto fader = std::make_unique<FaderToPaint>();
        fader->setBufferedToImage (true);
        addAndMakeVisible (*fader);
        // With nested events on, the table also hears presses and drags that start on a fader.
        fader->addMouseListener (this, true);
        fader->trackColour = OZPalette::track;
        // Every fourth step, counting from 0, gets the marked bar colour.
        fader->barColour = i % 4 == 0 ? OZPalette::faderMark : OZPalette::mutedFill;
        faders.push_back (std::move (fader));
    }
}

OZSequencerFadersTable::~OZSequencerFadersTable()
{
    for (auto& fader : faders)
        fader->removeMouseListener (this);
}

void OZSequencerFadersTable::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZSequencerFadersTable::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZSequencerFadersTable::randomiseUnlockedFaders()
{
    juce::Random random;

    for (auto& fader : faders)
    {
        if (fader->locked)
            continue;

        fader->value = random.nextFloat();
        fader->repaint();
    }
}

void OZSequencerFadersTable::resetUnlockedFaders()
{
    for (auto& fader : faders)
    {
        if (fader->locked)
            continue;

        fader->value = 0.0f;
        fader->repaint();
    }
}

void OZSequencerFadersTable::unlockAllFaders()
{
    for (auto& fader : faders)
    {
        fader->locked = false;
        fader->repaint();
    }
}

void OZSequencerFadersTable::setActiveRange (int first, int end)
{
    for (int i = 0; i < (int) faders.size(); ++i)
    {
        faders[(size_t) i]->inRange = first <= i && i < end;
        faders[(size_t) i]->repaint();
    }
}

void OZSequencerFadersTable::editFader (FaderToPaint& fader, float yInTable)
{
    if (lockMode)
    {
        fader.locked = lockValue;
        fader.repaint();
        return;
    }

    // Above the table reads as the top (level 1), below it as the bottom (level 0).
    const auto y = juce::jlimit (0, getHeight(), juce::roundToInt (yInTable));
    fader.setValueFromY (y);
}

void OZSequencerFadersTable::editFadersUnderMouse (juce::Point<int> pointer)
{
    // lastPointer and gestureHasPointer take this event's values, while their old values decide
    // whether there is a segment to fill in.
    const auto previous = std::exchange (lastPointer, pointer);
    const auto hadPrevious = std::exchange (gestureHasPointer, true);

    // The faders past the sequence length are hidden beyond the right edge, the first of them
    // starting on it: a stroke that leaves on the right must not reach the steps the user cannot
    // see.
    const auto shown = juce::jlimit (0, (int) faders.size(), numSteps);

    // The first event of a gesture has no previous point, so only the faders under the pointer
    // change.
    if (hadPrevious)
    {
        // Only the sides bound the stroke: above and below the table still draw 1 and 0.
        const OZPointerStroke stroke (previous, pointer, { 0.0f, -1.0e6f, (float) getWidth(), 2.0e6f });

        for (int i = 0; i < shown; ++i)
        {
            auto& fader = *faders[(size_t) i];
            const auto left = (float) fader.getX(), right = (float) fader.getRight();

            if (stroke.skipsOver (left, right))
                editFader (fader, stroke.yAcross (left, right));
        }
    }

    // A pointer beside the table edits nothing directly, because the stroke above has already
    // covered the faders it crossed on the way out.
    if (pointer.x < 0 || pointer.x > getWidth())
        return;

    // Both edges count, so a pointer on the pixel shared by two faders edits both of them.
    for (int i = 0; i < shown; ++i)
        if (auto& fader = *faders[(size_t) i]; fader.getX() <= pointer.x && pointer.x <= fader.getRight())
            editFader (fader, (float) pointer.y);
}

void OZSequencerFadersTable::mouseDown (const juce::MouseEvent& e)
{
    // When no fader is marked pressed, lockValue keeps what the previous gesture set.
    for (auto& fader : faders)
        if (fader->pressed)
            lockValue = !fader->locked;

    // Forgets the previous gesture's last point so that this press does not draw a line from it.
    gestureHasPointer = false;
    editFadersUnderMouse (OZPointerStroke::positionIn (*this, e));
}

void OZSequencerFadersTable::mouseDrag (const juce::MouseEvent& e)
{
    editFadersUnderMouse (OZPointerStroke::positionIn (*this, e));
}

void OZSequencerFadersTable::mouseUp (const juce::MouseEvent&)
{
    gestureHasPointer = false;
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.fadersChanged(); });

    for (auto& fader : faders)
        fader->pressed = false;
}

void OZSequencerFadersTable::resized()
{
    // Width 100 with 3 steps gives a step of 33.33. The faders start at 0, 33 and 67 with widths
    // 33, 34 and 33, and the fourth starts at 100 on the right edge, with the rest beyond it. jmax
    // keeps a zero step count from dividing by zero.
    const auto step = (float) getWidth() / (float) juce::jmax (1, numSteps);
    const auto h = juce::roundToInt ((float) getHeight());
    auto s = 0.0f;

    for (auto& fader : faders)
    {
        const auto x = juce::roundToInt (s);
        s += step;
        fader->setBounds (x, 0, juce::roundToInt (s) - x, h);
    }
}
