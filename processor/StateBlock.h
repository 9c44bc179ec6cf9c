#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Reading a saved state block back into a state tree, and reading the values in it.

    A state block comes from a host's project or the standalone program's settings file and may
    be damaged or hand-edited. Everything that reads one goes through here, so that a block is
    either refused as a whole or turned into a tree the processor and the editor can rely on. */
struct StateBlock
{
    /** The XML of a block, read as AudioProcessor::getXmlFromBinary reads it (magic number,
        length, then the text up to the length or the end of the block), except that text which
        is not valid UTF-8, a document whose elements nest deeper than a state's (root,
        children), and text that JUCE's XML reader could misread (processing instructions past
        the leading declaration, declarations, entities other than the five named ones and
        character references, anything but name="value" attributes in a tag) are refused, all in
        one flat pass before JUCE's reader sees the text. Null for anything that is not such a
        block. */
    static std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

    /** The tree a block restores, already repaired (see repair); an invalid tree when the block
        is unreadable, its root is not a state tree or an element holds a property twice. A root spelt in
       another letter case is accepted and given the tree's own type. */
    static juce::ValueTree readTree (const void* data, int sizeInBytes,
                                     juce::AudioProcessorValueTreeState& parameters);

    /** Makes a restored tree safe for the parameter state and for the presets' readers:
        parameter values that are no finite number are dropped (the parameter takes its
        default), values between a parameter's steps are written back as the value it takes, and
        one parameter child per parameter stands at the front, before the presets. */
    static void repair (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

    /** A loop-range key of a tree as the sequencer may use it: kept inside 0..64. */
    static int readLoopField (const juce::ValueTree& tree, const juce::Identifier& key);

    /** Reading a property the way the audio thread's copies do.

        After a restore every property holds text from the block, which may be damaged. JUCE's
        own conversions overflow on numbers beyond the int range ("-2147483648" is undefined
        behaviour in its negation), and a level of "nan" or "1e300" would leave the smoothed
        cutoff NaN for good. These readers give 0 for what cannot be read, saturate integers, and
        keep a level inside 0..1. */
    static int readInt (const juce::var& value);
    static bool readFlag (const juce::var& value);
    static float readLevel (const juce::var& value);

    /** True when JUCE's own conversion of the value to a number is safe and gives a finite
        number. Text that is no number at all counts (it reads as 0); text with an exponent too
        long for JUCE's reader, "nan" and "inf" do not. */
    static bool isFiniteNumber (const juce::var& value);
};
