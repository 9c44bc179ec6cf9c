#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One step dot: lit (accent) when the filter works on the step, dark when it is off there. */
class Dot : public juce::Component
{
public:
    Dot() = default;
    ~Dot() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Set by a press on this dot, cleared on release. */
    bool pressed = false;
    /** Dark: the filter is off on this step. */
    bool muted = true;
    /** Inside the loop range: drawn at full opacity. */
    bool inRange = true;
    /** Gestures and resetAllDots leave a locked dot alone. */
    bool locked = false;
    /** paint sets its colour and offset before each use. */
    juce::DropShadow shadow { juce::Colour (0x90000000), 4, { 0, 0 } };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dot)
};

/** The row of 64 step dots under the faders. A press toggles the dot pressed, and dragging
    paints that same state onto every unlocked dot passed while the pointer stays inside the row;
    each release is reported through Listener::dotsChanged.
*/
class OZDotsComponent : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dotsChanged() {}
    };

    OZDotsComponent();
    ~OZDotsComponent() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Marks the steps first <= i < end as inside the loop range. */
    void setActiveRange (int first, int end);
    /** Lights every dot that is not locked. Tells no listener. */
    void resetAllDots();

    /** Paints paintValue onto the unlocked dots under the pointer at this event's position (in
        the row's pixels), and onto those the pointer skipped inside the row since the last event
        of the same gesture. */
    void editDotsUnderMouse (juce::Point<int> pointer);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** The muted state that the current gesture paints. */
    bool paintValue = false;
    /** Index = step number. */
    std::vector<std::unique_ptr<Dot>> dots;
    /** How many dots share the width; the others keep their bounds. */
    int numSteps = 64;
    juce::Array<Listener*> listeners;

private:
    void paintDot (Dot&);

    juce::Point<int> lastPointer;
    bool gestureHasPointer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZDotsComponent)
};
