#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One step fader: a vertical bar whose height is the step's level, drawn over a dark track.

    Everything is public: the table and the editor read and write the members directly and then
    repaint. The fader's own mouse handlers only cover the fader that was pressed; the table,
    registered as its mouse listener, edits every other fader the pointer passes.
*/
class FaderToPaint : public juce::Component
{
public:
    FaderToPaint() = default;
    ~FaderToPaint() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Sets the level that the height y (in this fader's pixels) stands for, unless the fader is
        locked; repaints either way. */
    void setValueFromY (int y);

    /** Set by a press on this fader in lock mode, cleared by the table on release. */
    bool pressed = false;
    /** The step's level, 0 to 1. */
    float value = 1.0f;
    juce::Colour barColour { 0xff3c434b };
    juce::Colour trackColour { 0xff1a1f23 };
    /** Inside the loop range: drawn at full opacity. */
    bool inRange = true;
    /** Copy of the table's lock mode, kept in step by whoever sets the table's. */
    bool lockMode = true;
    /** A locked level changes neither by the mouse nor by reset or randomising. */
    bool locked = false;
    /** The step being played. */
    bool isCurrentStep = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderToPaint)
};

/** The row of 64 step faders. Pressing and dragging sets the level of every fader passed to the
    height of the pointer (or, in lock mode, locks or unlocks the steps passed); each release is
    reported through Listener::fadersChanged. The table never writes the levels anywhere: its
    owner reads them from `faders` when it is told that a gesture ended.
*/
class OZSequencerFadersTable : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void fadersChanged() {}
    };

    OZSequencerFadersTable();
    ~OZSequencerFadersTable() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    /** New random levels for the steps that are not locked. */
    void randomiseUnlockedFaders();
    /** Level 0 for the steps that are not locked. */
    void resetUnlockedFaders();
    void unlockAllFaders();
    /** Marks the steps first <= i < end as inside the loop range. */
    void setActiveRange (int first, int end);

    /** Applies the gesture to the faders under the pointer at this event's position (in the
        table's pixels), and to those the pointer skipped since the last event of the same
        gesture. */
    void editFadersUnderMouse (juce::Point<int> pointer);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** The lock state that the current lock-mode gesture paints onto the faders passed. */
    bool lockValue = false;
    /** Index = step number. */
    std::vector<std::unique_ptr<FaderToPaint>> faders;
    /** Gestures lock and unlock instead of setting levels. */
    bool lockMode = false;
    /** How many faders share the width; the others are placed beyond the right edge. */
    int numSteps = 64;
    juce::Array<Listener*> listeners;

private:
    void editFader (FaderToPaint&, float yInTable);

    // Where the pointer was at the previous event of the current gesture. The pointer can move
    // several faders between two events; the faders it skipped get the levels of the straight
    // line between the two positions, so a quick stroke draws every step it crossed.
    juce::Point<int> lastPointer;
    bool gestureHasPointer = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZSequencerFadersTable)
};
