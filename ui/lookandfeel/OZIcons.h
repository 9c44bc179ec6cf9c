#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's icon set: one drawable per image, parsed once per process from the SVG texts
    compiled into the program and shared, read-only, by every editor.

    Buttons take their own copies through juce::DrawableButton::setImages, so pass the raw
    pointers (member.get()). A text that fails to parse leaves its member empty.
*/
struct OZIcons
{
    OZIcons();

    /** Members are released in reverse order of declaration, the last one first. */
    ~OZIcons();

    std::unique_ptr<juce::Drawable> logo;                // 0
    std::unique_ptr<juce::Drawable> metronome;           // 1
    std::unique_ptr<juce::Drawable> presetsNormal;       // 2
    std::unique_ptr<juce::Drawable> presetsDown;         // 3
    std::unique_ptr<juce::Drawable> settingsNormal;      // 4
    std::unique_ptr<juce::Drawable> settingsDown;        // 5
    std::unique_ptr<juce::Drawable> loadNormal;          // 6
    std::unique_ptr<juce::Drawable> loadDown;            // 7
    std::unique_ptr<juce::Drawable> collapseOn;          // 8
    std::unique_ptr<juce::Drawable> collapseOff;         // 9
    std::unique_ptr<juce::Drawable> diceBackground;      // 10
    std::unique_ptr<juce::Drawable> diceNormal;          // 11
    std::unique_ptr<juce::Drawable> diceDown;            // 12
    std::unique_ptr<juce::Drawable> keyOff;              // 13
    std::unique_ptr<juce::Drawable> keyOn;               // 14
    std::unique_ptr<juce::Drawable> resetLockNormal;     // 15
    std::unique_ptr<juce::Drawable> resetLockDown;       // 16
    std::unique_ptr<juce::Drawable> resetDotsNormal;     // 17
    std::unique_ptr<juce::Drawable> lowPassOn;           // 18
    std::unique_ptr<juce::Drawable> lowPassOff;          // 19
    std::unique_ptr<juce::Drawable> bandPassOff;         // 20
    std::unique_ptr<juce::Drawable> bandPassOn;          // 21
    std::unique_ptr<juce::Drawable> highPassOff;         // 22
    std::unique_ptr<juce::Drawable> highPassOn;          // 23
    std::unique_ptr<juce::Drawable> resetSequenceNormal; // 24
    std::unique_ptr<juce::Drawable> resetSequenceDown;   // 25
    std::unique_ptr<juce::Drawable> forwardOff;          // 26
    std::unique_ptr<juce::Drawable> forwardOn;           // 27
    std::unique_ptr<juce::Drawable> pingPongOff;         // 28
    std::unique_ptr<juce::Drawable> pingPongOn;          // 29
    std::unique_ptr<juce::Drawable> backwardOff;         // 30
    std::unique_ptr<juce::Drawable> backwardOn;          // 31
    std::unique_ptr<juce::Drawable> wet;                 // 32
    std::unique_ptr<juce::Drawable> bypassAcrossNormal;  // 33
    std::unique_ptr<juce::Drawable> bypassAcrossDown;    // 34
    std::unique_ptr<juce::Drawable> bypassSwitchOff;     // 35
    std::unique_ptr<juce::Drawable> bypassSwitchOn;      // 36
    std::unique_ptr<juce::Drawable> infinityOff;         // 37
    std::unique_ptr<juce::Drawable> infinityOn;          // 38
    std::unique_ptr<juce::Drawable> moveNextNormal;      // 39
    std::unique_ptr<juce::Drawable> moveNextDown;        // 40
    std::unique_ptr<juce::Drawable> moveBackNormal;      // 41
    std::unique_ptr<juce::Drawable> moveBackDown;        // 42
    std::unique_ptr<juce::Drawable> nextGrey;            // 43
    std::unique_ptr<juce::Drawable> nextWhite;           // 44
    std::unique_ptr<juce::Drawable> backGrey;            // 45
    std::unique_ptr<juce::Drawable> backWhite;           // 46
    std::unique_ptr<juce::Drawable> closeNormal;         // 47
    std::unique_ptr<juce::Drawable> closeDown;           // 48
    std::unique_ptr<juce::Drawable> rowDecorationBack;   // 49
    std::unique_ptr<juce::Drawable> rowDecorationNext;   // 50
    std::unique_ptr<juce::Drawable> removeNormal;        // 51
    std::unique_ptr<juce::Drawable> removeDown;          // 52
    std::unique_ptr<juce::Drawable> play;                // 53
    std::unique_ptr<juce::Drawable> stop;                // 54

    /** The number of drawables in the set. */
    static constexpr int numIcons = 55;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZIcons)
};

/** The one icon set of the process, built by the first call. */
const OZIcons& getIcons();
