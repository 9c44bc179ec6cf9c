#pragma once

#include "ParameterIds.h"
#include "StateKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

/** Reading a saved state block back into a state tree, and reading the values in it.

    A state block comes from a host's project or the standalone program's settings file and may
    be damaged or hand-edited. Everything that reads one goes through here, so that a block is
    either refused as a whole or turned into a tree the processor and the editor can rely on. */
struct StateBlock
{
    /** How much a block may hold. Everything a block holds is kept in the state and written
        again by every save; the writer's work grows with the block and no faster, so only what
        no state of this processor can hold is refused, bounded per element by the keys this
        processor writes into it, with a margin of twice as many:
        - the root: its own keys (per step, the loop range, the MIDI mapping and channel, the
          fast-preset bookkeeping), besides one "FastPresetList" entry per row the presets list
          has ever had, as many as there were presets at the most (the entries of deleted rows
          stay), so those are not counted;
        - each child (a parameter or a preset): the keys of a preset.
        The number of presets has no bound, and so neither have the block's elements. */
    static constexpr int maxRootProperties = 2 * StateKeys::numRootKeys;
    static constexpr int maxChildProperties = 2 * StateKeys::numPresetKeys;

    /** The text a block may hold for the elements and properties it holds (items): 32 bytes an
        item, where a saved state averages under 20 (a level with 17 digits and its key take 30),
        beyond 2 MB that any block may hold, which keeps every block earlier versions accepted;
        and never more than the 32-bit length in front of a block's text can say. */
    static constexpr juce::int64 textBytesPerItem = 32;
    static constexpr juce::int64 textBytesOfAnyBlock = 1 << 21;
    static constexpr juce::int64 textBytesAtMost = std::numeric_limits<int>::max() - 9;

    static constexpr juce::int64 maxTextBytes (juce::int64 items)
    {
        return std::min (textBytesAtMost, textBytesOfAnyBlock + textBytesPerItem * items);
    }

    /** The XML of a block, read as AudioProcessor::getXmlFromBinary reads it (magic number,
        length, then the text up to the length or the end of the block), except that text which
        is not well-formed UTF-8 (stray or missing continuation bytes, overlong forms, surrogates,
        code points above U+10FFFF), a document whose elements nest deeper than a state's (root,
        children), elements with more properties than the bounds above, text longer than
        maxTextBytes of its elements and properties, and text that JUCE's XML reader
        could misread (processing instructions past the leading declaration, declarations,
        entities other than the five named ones and character references, anything but
        name="value" attributes in a tag), and attributes named "base64:" and a key, which JUCE's
        conversion into a tree would read as binary data of any size the text names, are
        refused, all in one flat pass before JUCE's reader sees the text. Null for anything that
        is not such a block. */
    static std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

    /** Writes the block of a state tree: byte for byte what AudioProcessor::copyXmlToBinary writes
        for the tree's createXml, without building the XML elements. JUCE's XmlElement looks up
        every attribute it is given among those it already has, so building one costs the square
        of its number of properties; this writes each property once, in the tree's order. */
    static void write (const juce::ValueTree& tree, juce::MemoryBlock& destination);

    /** The tree a block restores, already repaired (see repair); an invalid tree when the block
        is unreadable, its root is not a state tree, an element holds a property twice, or the
        text a save writes of the repaired tree would exceed maxTextBytes of its items (escaped
        characters can make it longer than the block read), so that every tree handed out saves
        to a block that reads back. A root spelt in
       another letter case is accepted and given the tree's own type. */
    static juce::ValueTree readTree (const void* data, int sizeInBytes,
                                     juce::AudioProcessorValueTreeState& parameters);

    /** Makes a restored tree safe for the parameter state and for the presets' readers: one
        parameter child per parameter stands at the front, before the presets, and each says the
        value its parameter plays (its default for a value that is missing or says no finite
        number (see isNumber),
        the value it takes for one between its steps or beyond the range of float), and no other
        child names a parameter by its "id", so that what is saved afterwards does not depend on
        what the instance held before. */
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

    /** True when the value says a number: a finite number, or text that is one decimal number
        and nothing else (an optional sign, digits with an optional point and fraction, an
        optional exponent with its digits, blanks around it) that isFiniteNumber accepts. JUCE's
        reader takes the longest number a text begins with and 0 where it begins with none, so
        "1,5" reads as 1 and "abc", "", "0x10", "--1" as 0: those say no number. Every number
        JUCE writes ("0.5", "2.0", "-1.0e-7") and every form its reader takes in full ("1", "+.5",
        "5.", "1e-05") does. */
    static bool isNumber (const juce::var& value);

private:
    // What the block's sources share (StateBlock.cpp reads a block; StateBlockUtf8.cpp,
    // StateBlockWriter.cpp, StateBlockBounds.cpp, StateBlockRepair.cpp and StateBlockNumbers.cpp
    // hold one concern each).

    /** The first four bytes of a block, as JUCE's copyXmlToBinary writes them ("VC2!"). */
    static constexpr juce::uint32 magicNumber = 0x21324356;

    /** True when the text is well-formed UTF-8 as Unicode defines it: every character in its
        shortest form, no surrogate (alone, or paired as CESU-8 writes it) and nothing above
        U+10FFFF. JUCE's own check lets those through, and its reader then decodes them into
        characters: C0 AF into "/", C0 80 into an end of the value, ED A0 80 into a lone surrogate,
        which the next save writes as a character reference that no reader accepts. */
    static bool isWellFormedUtf8 (std::string_view text);

    /** The text of a tree's block: the declaration JUCE writes, then the tree's element. */
    static void writeText (juce::OutputStream& out, const juce::ValueTree& tree);

    /** True when the text a save writes of a tree read from a block of the given size stays inside
        the bound a block is read with, so that whatever is accepted reads back once saved (the
        repair adds only parameter children, which hold fewer properties than any child may, and
        the root's bound does not depend on its children). Saving can write more text than the block
        held: the declaration, the parameter children the repair adds, and characters that take more
        bytes escaped than as they came, six at the most for one byte (a '"' inside single quotes
        becomes "&quot;", a DEL "&#127;"); values the repair writes back grow by less than the
        element they stand in. Only a block large enough to come near the bound is measured by
        writing it. */
    static bool savesWithinTheBounds (const juce::ValueTree& tree, int blockSize);
};
