/*
 * Holds a row of 64 Dot children and edits their muted flags with press-and-drag strokes. Each Dot
 * records its own press and paints a shadowed circle whose colour follows muted and whose opacity
 * follows inRange. The row listens to every dot's mouse events, so the whole gesture is handled in
 * one place. A press takes the inverse of the pressed dot's muted flag as the value to paint. Each
 * drag position then paints the unlocked dots the pointer passed or lies over, and the release
 * tells the listeners once.
 */
#include "OZDotsComponent.h"

#include "OZListenerWalk.h"
#include "OZPointerStroke.h"
#include "ui/lookandfeel/OZPalette.h"

#include <utility>

//==============================================================================
Dot::~Dot() = default;

// The owning row reads this flag in its own mouseDown to learn which dot the gesture started on.
void Dot::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void Dot::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
}

namespace
{
juce::Path centredCircle (float w, float h, float side)
{
    juce::Path p;
    // A corner radius of half the height exceeds half the side, so JUCE clamps it and the square
    // becomes a circle.
    p.addRoundedRectangle ((w - side) / 2.0f, (h - side) / 2.0f, side, side, 0.5f * h);
    return p;
}
} // namespace

void Dot::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    // Example at height 100: a 39-pixel shadowed circle, then a fill clipped to a 38-pixel circle.
    // The shadow is darker for dots in range (alpha 76) than outside it (26).
    shadow.colour = juce::Colours::black.withAlpha ((juce::uint8) (inRange ? 76 : 26));
    shadow.offset = { 2, 2 };
    shadow.radius = 4;
    shadow.drawForPath (g, centredCircle (w, h, 0.39f * h));

    g.reduceClipRegion (centredCircle (w, h, 0.38f * h));

    // Muted dots use controlFill and the others accent; dots outside the active range draw that
    // colour at alpha 0x33.
    const auto colour = muted ? OZPalette::controlFill : OZPalette::accent;
    g.fillAll (inRange ? colour : colour.withAlpha ((juce::uint8) 0x33));
}

//==============================================================================
OZDotsComponent::OZDotsComponent()
{
    // Always 64 dots, made once; numSteps decides how many of them resized lays out and gestures
    // reach.
    dots.reserve (64);

    for (int i = 0; i < 64; ++i)
    {
        auto dot = std::make_unique<Dot>();
        dot->setBufferedToImage (true);
        // Listening with nested children lets the row see every press, drag and release that
        // starts on a dot.
        dot->addMouseListener (this, true);
        addAndMakeVisible (*dot);
        dots.push_back (std::move (dot));
    }
}

OZDotsComponent::~OZDotsComponent()
{
    for (auto& dot : dots)
        dot->removeMouseListener (this);
}

void OZDotsComponent::addListener (Listener* l)
{
    OZListenerWalk::add (listeners, l);
}

void OZDotsComponent::removeListener (Listener* l)
{
    OZListenerWalk::remove (listeners, l);
}

void OZDotsComponent::setActiveRange (int first, int end)
{
    for (int i = 0; i < (int) dots.size(); ++i)
    {
        // The range is half-open: setActiveRange (4, 8) marks dots 4 to 7 as in range.
        dots[(size_t) i]->inRange = first <= i && i < end;
        dots[(size_t) i]->repaint();
    }
}

void OZDotsComponent::resetAllDots()
{
    for (auto& dot : dots)
    {
        // Locked dots keep their muted flag through resets and strokes alike.
        if (dot->locked)
            continue;

        dot->muted = false;
        dot->repaint();
    }
}

void OZDotsComponent::paintDot (Dot& dot)
{
    if (dot.locked)
        return;

    dot.muted = paintValue;
    dot.repaint();
}

void OZDotsComponent::editDotsUnderMouse (juce::Point<int> pointer)
{
    // The previous pointer only counts when gestureHasPointer was already true; the first call of
    // a gesture has no earlier point to draw a stroke from.
    const auto previous = std::exchange (lastPointer, pointer);
    const auto hadPrevious = std::exchange (gestureHasPointer, true);

    // The dots past the sequence length are hidden but keep the bounds of an earlier, longer
    // length, under the shown ones: a gesture must not reach the steps the user cannot see.
    const auto shown = juce::jlimit (0, (int) dots.size(), numSteps);

    if (hadPrevious)
    {
        // Unlike the faders, the row is bounded above and below as well: only the part of the
        // stroke that ran through the row paints.
        const OZPointerStroke stroke (previous, pointer,
                                      { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() });

        for (int i = 0; i < shown; ++i)
            if (auto& dot = *dots[(size_t) i]; stroke.skipsOver ((float) dot.getX(), (float) dot.getRight()))
                paintDot (dot);
    }

    if (pointer.x < 0 || pointer.x > getWidth() || pointer.y < 0 || pointer.y > getHeight())
        return;

    // The column test includes both edges, so a pointer on a shared border, such as x 20 with
    // 20-pixel columns, paints dots 0 and 1.
    for (int i = 0; i < shown; ++i)
        if (auto& dot = *dots[(size_t) i]; dot.getX() <= pointer.x && pointer.x <= dot.getRight())
            paintDot (dot);
}

void OZDotsComponent::mouseDown (const juce::MouseEvent& e)
{
    // The dot's own mouseDown runs before this listener's, so the pressed dot is already marked.
    // Pressing an unmuted dot makes the stroke mute, and pressing a muted one unmutes; a press on
    // no dot keeps the previous paintValue.
    for (auto& dot : dots)
        if (dot->pressed)
            paintValue = !dot->muted;

    gestureHasPointer = false;
    editDotsUnderMouse (OZPointerStroke::positionIn (*this, e));
}

void OZDotsComponent::mouseDrag (const juce::MouseEvent& e)
{
    editDotsUnderMouse (OZPointerStroke::positionIn (*this, e));
}

void OZDotsComponent::mouseUp (const juce::MouseEvent&)
{
    gestureHasPointer = false;
    // Listeners hear once per gesture, at release, rather than once for each dot painted.
    OZListenerWalk::callLastToFirst (listeners, [] (Listener& l) { l.dotsChanged(); });

    for (auto& dot : dots)
        dot->pressed = false;
}

void OZDotsComponent::resized()
{
    // Example: width 100 and 16 steps give a step of 6.25, so dot 3 lands at x 18 with width 6 and
    // truncation can leave one-pixel gaps. numSteps below 1 is treated as 1.
    const auto n = juce::jmax (1, numSteps);
    const auto step = (float) getWidth() / (float) n;
    const auto h = getHeight();

    for (int i = 0; i < juce::jmin (n, (int) dots.size()); ++i)
        dots[(size_t) i]->setBounds ((int) ((float) i * step), 0, (int) step, h);
}
