#include "StateTestData.h"
#include "TestHelpers.h"
#include "processor/ParameterIds.h"
#include "processor/PresetNameCodec.h"
#include "processor/PropertiesInOrder.h"
#include "processor/StateBlock.h"
#include "processor/StateKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace
{
using namespace state_test_data;

/** Counts restore notifications, with when and on which thread they came. */
struct RestoreListener : TorvaneAudioProcessor::Listener
{
    void stateRestored() override
    {
        ++count;
        arrivedAt = juce::Time::getMillisecondCounterHiRes();
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int count = 0;
    double arrivedAt = 0.0;
    bool onMessageThread = true;
};

/** A processor with a listener attached, as the editor would have it. */
class StateBlock : public ::testing::Test
{
protected:
    StateBlock() { processor.addListener (&listener); }
    ~StateBlock() override { processor.removeListener (&listener); }

    juce::String treeXml() { return processor.parameters.copyState().toXmlString(); }

    TorvaneAudioProcessor processor;
    RestoreListener listener;
};

juce::MemoryBlock makeBlock (const juce::String& xml, juce::uint32 magic = 0x21324356,
                             std::optional<juce::uint32> length = {})
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) magic);
    out.writeInt ((int) length.value_or ((juce::uint32) xml.getNumBytesAsUTF8()));
    out << xml;
    out.writeByte (0);
    return block;
}

void restore (TorvaneAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::uint32 readLittleEndian (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

TEST_F (StateBlock, HasTheHeaderTheSingleLineXmlAndTheTrailingZero)
{
    const auto block = saveState (processor);
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (readLittleEndian (block, 0), 0x21324356u);
    EXPECT_EQ (readLittleEndian (block, 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS )")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST_F (StateBlock, RoundTripRestoresEveryKeyAndChild)
{
    TorvaneAudioProcessor source;
    setEveryKey (source);
    addPresets (source, { "Init", "Dark sweep", "PARAM" });
    const auto block = saveState (source);

    restore (processor, block);

    const auto expected = source.parameters.copyState();
    const auto restored = processor.parameters.copyState();
    EXPECT_TRUE (restored.isEquivalentTo (expected)) << restored.toXmlString() << "\n"
                                                     << expected.toXmlString();
    EXPECT_EQ (restored.getNumChildren(), 12 + 3);
    EXPECT_EQ (saveState (processor), block) << "saving the restored state gives the same block";

    // Properties come back as text: each reader converts them to its own type.
    const auto& state = processor.parameters.state;
    EXPECT_DOUBLE_EQ ((double) state["fader4"], 0.6);
    EXPECT_TRUE ((bool) state["lock3"]);
    EXPECT_TRUE ((bool) state["dots5"]);
    EXPECT_EQ ((int) state["CCstates33"], (33 * 5) % 128);
    EXPECT_EQ ((int) state["comboChannelChangeSelector"], 5);
    EXPECT_EQ (state["fastPresetNameAssigned7"].toString(), "Slot <7> & co");
    EXPECT_EQ (PresetNameCodec::decode (state.getChild (14).getType().toString()), "PARAM");

    EXPECT_EQ (processor.loopStart.load(), 5);
    EXPECT_EQ (processor.loopEnd.load(), 21);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dryWet")->load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("direction")->load(), 2.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("quantize")->load(), 3.0f);
}

TEST_F (StateBlock, AFreshStateRestoresToTheSameTree)
{
    TorvaneAudioProcessor source;
    const auto block = saveState (source);
    setEveryKey (processor);

    restore (processor, block);

    EXPECT_TRUE (processor.parameters.copyState().isEquivalentTo (source.parameters.copyState()));
    EXPECT_EQ (saveState (processor), block);
}

TEST_F (StateBlock, SavingWritesParameterValuesSetJustBefore)
{
    // A host may set a parameter and save at once, before the parameter state's timer has
    // written the value into the tree.
    setParameter (processor, "resonance", 0.25f);
    const auto block = saveState (processor);

    TorvaneAudioProcessor other;
    restore (other, block);
    EXPECT_FLOAT_EQ (other.parameters.getRawParameterValue ("resonance")->load(), 0.25f);
}

struct RestoreThread
{
    const char* name;
    bool fromAnotherThread;
};

void PrintTo (const RestoreThread& row, std::ostream* os)
{
    *os << row.name;
}

class RestoreNotification
    : public StateBlock
    , public ::testing::WithParamInterface<RestoreThread>
{
};

TEST_P (RestoreNotification, ArrivesOnceAtLeast100msLaterOnTheMessageThread)
{
    TorvaneAudioProcessor source;
    source.setLoopRange (3, 7);
    const auto block = saveState (source);

    const auto start = juce::Time::getMillisecondCounterHiRes();

    if (GetParam().fromAnotherThread)
        std::thread ([&] { restore (processor, block); }).join();
    else
        restore (processor, block);

    // The loop fields follow at once, before anyone is told.
    EXPECT_EQ (processor.loopStart.load(), 3);
    EXPECT_EQ (processor.loopEnd.load(), 7);
    EXPECT_EQ (listener.count, 0);

    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return listener.count > 0; }));
    testing_helpers::pumpMessages (150);

    EXPECT_EQ (listener.count, 1);
    EXPECT_GE (listener.arrivedAt - start, 100.0);
    EXPECT_TRUE (listener.onMessageThread);
}

INSTANTIATE_TEST_SUITE_P (State, RestoreNotification,
                          ::testing::Values (RestoreThread { "MessageThread", false },
                                             RestoreThread { "HostThread", true }),
                          [] (const auto& row) { return std::string (row.param.name); });

struct RejectedBlock
{
    const char* name;
    std::function<juce::MemoryBlock()> make;
};

void PrintTo (const RejectedBlock& row, std::ostream* os)
{
    *os << row.name;
}

class RejectedBlocks
    : public StateBlock
    , public ::testing::WithParamInterface<RejectedBlock>
{
};

/** depth elements, each inside the one before. */
juce::String nested (const juce::String& tag, int depth)
{
    return juce::String::repeatedString ("<" + tag + ">", depth) +
           juce::String::repeatedString ("</" + tag + ">", depth);
}

const juce::String validXml =
    R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS LoopRangeMin="1" LoopRangeMax="2"/>)";

/** A root whose LoopRangeMin is `loop`, with the given bytes inside a value. */
juce::MemoryBlock withBytesInAValue (const std::string& bytes, int loop = 1)
{
    return testing_helpers::stateBlockOf ("<PARAMETERS LoopRangeMin=\"" + std::to_string (loop) + "\" a=\"x" +
                                          bytes + "y\"/>");
}

/** n attributes with names of their own, as a damaged block might carry them. */
juce::String manyAttributes (int n)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < n; ++i)
        out << " k" << i << "=\"0\"";

    return out.toString();
}

/** The root's entries of n rows of the presets list, which a root holds besides its own keys. */
juce::String rowEntries (int n)
{
    juce::MemoryOutputStream out;

    for (int row = 0; row < n; ++row)
        out << " FastPresetList" << row << "=\"-1\"";

    return out.toString();
}

/** Children with as many properties as a child may hold, `items` elements and properties in all. */
juce::String fillerChildren (int items)
{
    juce::MemoryOutputStream out;

    for (int child = 0; items > 0; ++child)
    {
        const auto properties = juce::jmin (items - 1, ::StateBlock::maxChildProperties);
        out << "<P" << child << manyAttributes (properties) << "/>";
        items -= 1 + properties;
    }

    return out.toString();
}

/** The text a fresh processor saves, its LoopRangeMin set to `loop`, with further attributes on
    the root and further children after the parameter children: in the form a save writes, so
    that it is saved back unchanged. */
juce::String savedText (int loop, const juce::String& rootAttributes, const juce::String& children = {})
{
    TorvaneAudioProcessor fresh;
    fresh.parameters.state.setProperty (StateKeys::loopRangeMin, loop, nullptr);
    const auto block = state_test_data::saveState (fresh);
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    const juce::String lastRootKey = R"(LoopRangeMax="32")";
    jassert (text.contains (lastRootKey + "><PARAM "));
    return text.replace (lastRootKey, lastRootKey + rootAttributes)
        .replace ("</PARAMETERS>", children + "</PARAMETERS>");
}

/** Elements and properties in the text a fresh processor saves: the root with its loop range, and
    one parameter child with an id and a value per parameter. */
constexpr int freshItems = 1 + 2 + 12 * 3;

/** A block as a save writes it, with `items` elements and properties in all. */
juce::String blockOfItems (int items, int loop)
{
    return savedText (loop, {}, fillerChildren (items - freshItems));
}

/** A block as a save writes it, `bytes` long. */
juce::String blockOfBytes (int bytes, int loop)
{
    const auto withoutValue = savedText (loop, R"( a="")");
    return savedText (loop,
                      " a=\"" + juce::String::repeatedString ("x", bytes - withoutValue.length()) + "\"");
}

/** Beyond the text any block may hold with the elements and properties of a small state. */
constexpr int shrinkingTextBytes = (int) ::StateBlock::textBytesOfAnyBlock + (1 << 20);

/** Restores on a thread of its own, as a host may, and waits for it with a generous deadline.
    A block that made the reader loop for ever would keep that thread busy: the process then ends
    with a failure at once, since the thread can neither be stopped nor outlive the processor. */
void restoreWithinDeadline (TorvaneAudioProcessor& processor, const juce::MemoryBlock& block)
{
    constexpr int deadlineMs = 20000;
    juce::WaitableEvent finished;
    std::thread reader (
        [&]
        {
            restore (processor, block);
            finished.signal();
        });

    if (!finished.wait (deadlineMs))
    {
        std::cerr << "FAILED: the restore of " << block.getSize() << " bytes did not end within "
                  << deadlineMs << " ms" << std::endl;
        std::_Exit (1);
    }

    reader.join();
}

TEST_P (RejectedBlocks, ChangeNothingAndNotifyNobody)
{
    setEveryKey (processor);
    processor.setLoopRangeFields (5, 21);
    addPresets (processor, { "Kept" });
    const auto before = treeXml();
    const auto block = GetParam().make();

    restoreWithinDeadline (processor, block);
    testing_helpers::pumpMessages (200);

    EXPECT_EQ (treeXml(), before);
    EXPECT_EQ (processor.loopStart.load(), 5);
    EXPECT_EQ (processor.loopEnd.load(), 21);
    EXPECT_EQ (listener.count, 0);
}

INSTANTIATE_TEST_SUITE_P (
    State, RejectedBlocks,
    ::testing::Values (
        RejectedBlock { "Empty", [] { return juce::MemoryBlock(); } },
        RejectedBlock { "EightBytes",
                        []
                        {
                            auto b = makeBlock (validXml);
                            b.setSize (8);
                            return b;
                        } },
        RejectedBlock { "WrongMagic", [] { return makeBlock (validXml, 0x21324357); } },
        RejectedBlock { "ZeroLength", [] { return makeBlock (validXml, 0x21324356, 0u); } },
        RejectedBlock { "LengthWithTopBitSet", [] { return makeBlock (validXml, 0x21324356, 0x80000010u); } },
        RejectedBlock { "XmlThatDoesNotParse", [] { return makeBlock ("<PARAMETERS LoopRangeMin=\"1/>"); } },
        RejectedBlock { "InvalidUtf8",
                        []
                        {
                            // A character cut short at the very end of the block.
                            auto b = makeBlock ("<PARAMETERS LoopRangeMin=\"1\" a=\"x", 0x21324356, 1000u);
                            b.setSize (b.getSize() - 1);
                            b.append ("\xf0\x90", 2);
                            return b;
                        } },
        RejectedBlock { "NotXmlAtAll", [] { return makeBlock ("LoopRangeMin=1"); } },
        RejectedBlock { "AnotherRootTag", [] { return makeBlock (R"(<PARAMS LoopRangeMin="1"/>)"); } },
        RejectedBlock { "AnAttributeTwice",
                        [] {
                            return makeBlock (
                                R"(<PARAMETERS><PARAM id="direction" value="2" value="1"/></PARAMETERS>)");
                        } },
        RejectedBlock { "AnAttributeTwiceOnTheRoot", []
                        { return makeBlock (R"(<PARAMETERS LoopRangeMin="1" b="0" LoopRangeMin="2"/>)"); } },
        RejectedBlock { "AnAttributeTwiceInAPreset",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><Kept fader0="0.5" lock0="1" )"
                                              R"(fader0="0.25"/></PARAMETERS>)");
                        } },
        RejectedBlock {
            "ThreeLevelsDeep",
            [] {
                return makeBlock (
                    R"(<PARAMETERS LoopRangeMin="1"><Kept fader0="0.5"><x/></Kept></PARAMETERS>)");
            } },
        RejectedBlock { "ThousandsOfLevelsDeep",
                        [] { return makeBlock ("<PARAMETERS>" + nested ("a", 5000) + "</PARAMETERS>"); } },
        RejectedBlock { "TheRootTagAsAChild",
                        [] { return makeBlock (R"(<STATE><PARAMETERS LoopRangeMin="1"/></STATE>)"); } },

        // Text JUCE's XML reader would loop on for ever, or read as deeper nesting than it looks.
        RejectedBlock { "AnInstructionBeforeText",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><?x?>b</PARAMETERS>)"); } },
        RejectedBlock {
            "AnInstructionAfterACommentBeforeAnEntity", []
            { return makeBlock (R"(<PARAMETERS LoopRangeMin="1"> <!-- c --> <?x y?>&amp;</PARAMETERS>)"); } },
        RejectedBlock { "InstructionsInAPresetBeforeText",
                        []
                        {
                            return makeBlock (R"(<?xml version="1.0"?><PARAMETERS LoopRangeMin="1">)"
                                              R"(<Kept fader0="0.5"><?a?><?b?> t</Kept></PARAMETERS>)");
                        } },
        RejectedBlock {
            "AnInstructionBehindADeclarationThatSeemsToCloseAtOnce",
            [] { return makeBlock (R"(<?>x </a>?><PARAMETERS LoopRangeMin="1"><?x?>b</PARAMETERS>)"); } },
        RejectedBlock { "AnInstructionBehindACommentThatSeemsToCloseAtOnce",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><!--></PARAMETERS>--><?x?>b)"
                                              R"(</PARAMETERS>)");
                        } },
        RejectedBlock { "NestingInADocumentTypesEntity",
                        []
                        {
                            return makeBlock (R"(<!DOCTYPE PARAMETERS [<!ENTITY e ")" + nested ("a", 100000) +
                                              R"(">]><PARAMETERS LoopRangeMin="1">&e;</PARAMETERS>)");
                        } },
        RejectedBlock { "NestingAfterAStrayQuoteInATag",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><Kept "x>)" +
                                              nested ("a", 100000) + R"("/></PARAMETERS>)");
                        } },
        RejectedBlock { "NestingAfterAnUnquotedValue",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><Kept a= b">)" +
                                              nested ("a", 100000) + R"("/></PARAMETERS>)");
                        } },
        RejectedBlock { "NestingInsideAnUnknownDeclaration",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><Kept><!x [)" +
                                              nested ("a", 100000) + "]></Kept></PARAMETERS>");
                        } },
        RejectedBlock { "AnEntityOtherThanTheFive",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="1" a="&x" b=";"/>)"); } },
        RejectedBlock { "ACharacterReferenceToNoCharacter",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="1" a="&#1114112;"/>)"); } },
        RejectedBlock { "AnAttributeWithoutAValue",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="1" a=b/>)"); } },

        // More than any state holds: every later save would write it all again.
        RejectedBlock { "ARootWithMorePropertiesThanAStateHas",
                        []
                        {
                            return makeBlock ("<PARAMETERS LoopRangeMin=\"1\"" +
                                              manyAttributes (::StateBlock::maxRootProperties) + "/>");
                        } },
        RejectedBlock { "APresetWithMorePropertiesThanAStateHas",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="1"><Kept)" +
                                              manyAttributes (::StateBlock::maxChildProperties + 1) +
                                              "/></PARAMETERS>");
                        } },
        RejectedBlock { "ARootWithMoreOfItsOwnKeysThanAStateHasBesideTheRowsEntries",
                        []
                        {
                            return makeBlock ("<PARAMETERS LoopRangeMin=\"1\"" + rowEntries (1000) +
                                              manyAttributes (::StateBlock::maxRootProperties) + "/>");
                        } },
        RejectedBlock {
            "MoreTextThanItsElementsAndPropertiesMayHold", []
            { return makeBlock (blockOfBytes ((int) ::StateBlock::maxTextBytes (freshItems + 1) + 1, 1)); } },

        // Within the bounds as read, but not as a save would write them back.
        RejectedBlock { "TextASaveWritesLongerThanItsItemsMayHold",
                        []
                        {
                            // Just past the bound once each '"' is written "&quot;": the save
                            // holds the root's two properties and the parameter children.
                            const auto numCharacters = (int) ::StateBlock::maxTextBytes (freshItems) / 6 + 1;
                            return makeBlock ("<PARAMETERS LoopRangeMin=\"1\" a='" +
                                              juce::String::repeatedString ("\"", numCharacters) + "'/>");
                        } },

        // Text that is not UTF-8, though JUCE's check lets it through: its reader would decode
        // it into characters that no save writes back the same (a lone surrogate is saved as a
        // reference that no reader accepts; an overlong "/" would be saved as "/").
        RejectedBlock { "ALoneHighSurrogate", [] { return withBytesInAValue ("\xed\xa0\x80"); } },
        RejectedBlock { "ALoneLowSurrogate", [] { return withBytesInAValue ("\xed\xbf\xbf"); } },
        RejectedBlock { "ASurrogatePairAsCesu8WritesIt",
                        [] { return withBytesInAValue ("\xed\xa0\xbd\xed\xb8\x80"); } },
        RejectedBlock { "AnOverlongSlash", [] { return withBytesInAValue ("\xc0\xaf"); } },
        RejectedBlock { "AnOverlongZero", [] { return withBytesInAValue ("\xc0\x80"); } },
        RejectedBlock { "AnOverlongTwoByteForm", [] { return withBytesInAValue ("\xc1\xbf"); } },
        RejectedBlock { "AnOverlongThreeByteForm", [] { return withBytesInAValue ("\xe0\x80\xaf"); } },
        RejectedBlock { "AnOverlongFourByteForm", [] { return withBytesInAValue ("\xf0\x80\x80\xaf"); } },
        RejectedBlock { "APointAbove10FFFF", [] { return withBytesInAValue ("\xf4\x90\x80\x80"); } },
        RejectedBlock { "ALeadByteBeyondF4", [] { return withBytesInAValue ("\xf5\x80\x80\x80"); } },
        RejectedBlock { "AFiveByteForm", [] { return withBytesInAValue ("\xf8\x88\x80\x80\x80"); } },
        RejectedBlock { "AByteFF", [] { return withBytesInAValue ("\xff"); } },
        RejectedBlock { "AStrayContinuationByte", [] { return withBytesInAValue ("\x80"); } },
        RejectedBlock { "ACharacterCutShortBeforeText", [] { return withBytesInAValue ("\xe2\x82"); } },
        RejectedBlock { "ASurrogateInAPreset",
                        []
                        {
                            return testing_helpers::stateBlockOf (
                                "<PARAMETERS LoopRangeMin=\"1\"><Kept a=\"\xed\xb0\x80\"/></PARAMETERS>");
                        } },

        // Properties JUCE's conversion into a tree reads as binary data, allocating first the size
        // written before the ".": a negative one (or one that wraps to it) throws std::bad_alloc
        // out of the restore, a large one wraps to a gigabyte allocated and zeroed, and 20 MB are
        // saved as 26.7 MB that no reader accepts. This processor writes no binary property.
        RejectedBlock { "ABinaryPropertyOfANegativeSize",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="-5.AAAA"/>)"); } },
        RejectedBlock {
            "ABinaryPropertyWhoseSizeWrapsToMinusOne",
            [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="4294967295.AAAA"/>)"); } },
        RejectedBlock {
            "ABinaryPropertyWhoseSizeWrapsToAGigabyte",
            [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="99999999999.AAAA"/>)"); } },
        RejectedBlock {
            "ABinaryPropertyOf20MB",
            [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="20000000.AAAA"/>)"); } },
        RejectedBlock { "ABinaryPropertyOfAFewBytes",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="3.AAAA"/>)"); } },
        RejectedBlock { "AnAttributeNamedAsABinaryPropertyWithoutASize",
                        [] { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" base64:x="AAAA"/>)"); } },
        RejectedBlock { "ABinaryPropertyOnAParameterChild",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="2"><PARAM id="dryWet" value="0.5")"
                                              R"( base64:value="-5.AAAA"/></PARAMETERS>)");
                        } },
        RejectedBlock { "ABinaryPropertyOnAPreset",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="2"><Kept fader0="0.5")"
                                              R"( base64:fader1="-5.AAAA"/></PARAMETERS>)");
                        } },
        RejectedBlock {
            "ABinaryPropertyBesideATextOneOfItsName", []
            { return makeBlock (R"(<PARAMETERS LoopRangeMin="2" fader0="0.5" base64:fader0="3.AAAA"/>)"); } },

        // Text that a save writes much shorter than it came: only the bound on the text read keeps
        // such a block out, however little of it the tree holds.
        RejectedBlock { "TextThatShrinksWhenSavedAComment",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="2"><!-- )" +
                                              juce::String::repeatedString ("x", shrinkingTextBytes) +
                                              " --></PARAMETERS>");
                        } },
        RejectedBlock { "TextThatShrinksWhenSavedWhitespace",
                        []
                        {
                            return makeBlock ("<PARAMETERS LoopRangeMin=\"2\"" +
                                              juce::String::repeatedString (" ", shrinkingTextBytes) + "/>");
                        } },
        RejectedBlock { "TextThatShrinksWhenSavedCharacterReferences",
                        []
                        {
                            return makeBlock (R"(<PARAMETERS LoopRangeMin="2" a=")" +
                                              juce::String::repeatedString ("&#65;", shrinkingTextBytes / 5) +
                                              R"("/>)");
                        } }),
    [] (const auto& row) { return std::string (row.param.name); });

struct LargestBlock
{
    const char* name;
    std::function<juce::MemoryBlock()> make; // with LoopRangeMin="3"
};

void PrintTo (const LargestBlock& row, std::ostream* os)
{
    *os << row.name;
}

class LargestBlocks
    : public StateBlock
    , public ::testing::WithParamInterface<LargestBlock>
{
};

// Blocks at the bounds are read, and what they hold is saved and read back unchanged.
TEST_P (LargestBlocks, RestoreAndSaveToABlockThatReadsBack)
{
    restore (processor, GetParam().make());
    ASSERT_EQ (processor.loopStart.load(), 3);

    const auto saved = saveState (processor);
    TorvaneAudioProcessor reloaded;
    restore (reloaded, saved);

    EXPECT_TRUE (reloaded.parameters.copyState().isEquivalentTo (processor.parameters.copyState()));
    EXPECT_EQ (saveState (reloaded), saved);
}

INSTANTIATE_TEST_SUITE_P (
    State, LargestBlocks,
    ::testing::Values (
        LargestBlock { "ARootWithAllThePropertiesItMayHave",
                       []
                       {
                           return makeBlock ("<PARAMETERS LoopRangeMin=\"3\"" +
                                             manyAttributes (::StateBlock::maxRootProperties - 1) + "/>");
                       } },
        LargestBlock { "APresetWithAllThePropertiesItMayHave",
                       []
                       {
                           return makeBlock (R"(<PARAMETERS LoopRangeMin="3"><Kept)" +
                                             manyAttributes (::StateBlock::maxChildProperties) +
                                             "/></PARAMETERS>");
                       } },
        LargestBlock { "AQuarterMillionElementsAndProperties",
                       [] { return makeBlock (blockOfItems (250000, 3)); } },
        LargestBlock { "ARootWithAnEntryFor100000Rows",
                       []
                       {
                           // As many as the presets list ever had rows: entries of deleted rows stay.
                           return makeBlock ("<PARAMETERS LoopRangeMin=\"3\"" + rowEntries (100000) + "/>");
                       } },
        LargestBlock {
            "AllTheTextABlockMayHave",
            [] { return makeBlock (blockOfBytes ((int) ::StateBlock::maxTextBytes (freshItems + 1), 3)); } },
        LargestBlock { "TextASaveWritesSixFoldUpToTheBound",
                       []
                       {
                           // '"' becomes "&quot;" and DEL "&#127;".
                           const auto numCharacters =
                               (size_t) (::StateBlock::maxTextBytes (freshItems) - 2048) / 6;
                           std::string value;

                           while (value.size() < numCharacters)
                               value += value.size() % 2 == 0 ? '"' : '\x7f';

                           return testing_helpers::stateBlockOf (R"(<PARAMETERS LoopRangeMin="3" a=')" +
                                                                 value + "'/>");
                       } }),
    [] (const auto& row) { return std::string (row.param.name); });

struct LargeState
{
    const char* name;
    int numPresets;
    int presetsKept; // the others deleted afterwards, their rows' entries left on the root
};

void PrintTo (const LargeState& row, std::ostream* os)
{
    *os << row.name;
}

class LargeStates
    : public StateBlock
    , public ::testing::WithParamInterface<LargeState>
{
};

// No state this processor writes is refused, however many presets it holds: a state with every
// key and full presets restores and saves back to the same block.
TEST_P (LargeStates, RestoreAndSaveBackUnchanged)
{
    const auto [name, numPresets, presetsKept] = GetParam();
    TorvaneAudioProcessor source;
    state_test_data::fillTheLargestState (source, numPresets);

    {
        // The presets list keeps the "FastPresetList" entries of the rows it no longer has.
        const juce::ScopedLock lock (source.getStateLock());
        auto state = source.parameters.state;

        while (state.getNumChildren() > 12 + presetsKept)
            state.removeChild (state.getNumChildren() - 1, nullptr);
    }

    const auto& tree = source.parameters.state;
    ASSERT_EQ (tree.getNumProperties(), StateKeys::numRootKeys + numPresets);
    ASSERT_EQ (tree.getChild (12).getNumProperties(), StateKeys::numPresetKeys);

    const auto block = saveState (source);
    restore (processor, block);

    EXPECT_EQ (processor.loopStart.load(), 12);
    EXPECT_EQ (processor.parameters.state.getNumChildren(), 12 + presetsKept);
    EXPECT_TRUE (processor.parameters.copyState().isEquivalentTo (source.parameters.copyState()));
    EXPECT_EQ (saveState (processor), block);
}

INSTANTIATE_TEST_SUITE_P (State, LargeStates,
                          ::testing::Values (LargeState { "Presets256", 256, 256 },
                                             LargeState { "Presets257", 257, 257 },
                                             LargeState { "Presets1000", 1000, 1000 },
                                             LargeState { "Presets2000", 2000, 2000 },
                                             LargeState { "Presets1000ThenAllButOneDeleted", 1000, 1 }),
                          [] (const auto& row) { return std::string (row.param.name); });

struct AcceptedBlock
{
    const char* name;
    juce::String xml; // with LoopRangeMin="3"
};

void PrintTo (const AcceptedBlock& row, std::ostream* os)
{
    *os << row.name;
}

class AcceptedBlocks
    : public StateBlock
    , public ::testing::WithParamInterface<AcceptedBlock>
{
};

// What looks like nesting but is not, and wide blocks, are read as before.
TEST_P (AcceptedBlocks, Restore)
{
    {
        // Text between elements has no place in a tree: JUCE's conversion asserts and leaves it out.
        const testing_helpers::ErrorStreamCapture expectedAssertions;
        restore (processor, makeBlock (GetParam().xml));
    }

    EXPECT_EQ (processor.loopStart.load(), 3);
    EXPECT_EQ ((int) processor.parameters.state["LoopRangeMin"], 3);
}

INSTANTIATE_TEST_SUITE_P (
    State, AcceptedBlocks,
    ::testing::Values (
        AcceptedBlock {
            "ThousandsOfPresetsSideBySide",
            R"(<PARAMETERS LoopRangeMin="3">)" +
                juce::String::repeatedString (R"(<P_1 fader0="0.5"/><P_2 fader0="0.25"></P_2>)", 2000) +
                "</PARAMETERS>" },
        AcceptedBlock { "NestingInsideAComment",
                        R"(<?xml version="1.0"?><!-- )" + nested ("a", 3000) +
                            R"( --><PARAMETERS LoopRangeMin="3"><!-- <b><c><d> --></PARAMETERS>)" },
        AcceptedBlock { "NestingInsideCharacterData", R"(<PARAMETERS LoopRangeMin="3"><Kept><![CDATA[)" +
                                                          nested ("a", 3000) + "]]></Kept></PARAMETERS>" },
        AcceptedBlock {
            "TagsInsideAQuotedValue",
            R"(<PARAMETERS LoopRangeMin="3" note='<a><b><c>' other="<d/><e>"><Kept x="<f><g>"/></PARAMETERS>)" },
        AcceptedBlock { "EveryEscape",
                        R"(<PARAMETERS LoopRangeMin="3" a="&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#1;")"
                        R"( b='&#x41;&AMP;' c="<?x?>&#1114111;">&lt;&#x10FFFF;</PARAMETERS>)" },
        AcceptedBlock { "SpacesAndLinesAsAnEditorLeavesThem",
                        "<?xml version=\"1.0\"?>\r\n\t<PARAMETERS\n  LoopRangeMin = '3'\tb=\"\"\r\n>\n"
                        "  <Kept fader0=\"0.5\" />\n  text <![CDATA[<?x?>b]]>\n</PARAMETERS >\n" },
        AcceptedBlock { "AClosingTagCutShort", R"(<PARAMETERS LoopRangeMin="3"><Kept/></PARAMETERS)" },
        AcceptedBlock { "AnythingAfterTheRoot",
                        R"(<PARAMETERS LoopRangeMin="3"/><?x?>b<!DOCTYPE x>&bad;)" + nested ("a", 3000) }),
    [] (const auto& row) { return std::string (row.param.name); });

// JUCE's XML reader descends one call per level; the host's thread may have a small stack (1 MB
// by default on Windows, less on some hosts' worker threads). A block nested deeper than any
// state can be is refused before it is read, on any stack.
TEST_F (StateBlock, ADeeplyNestedBlockIsRefusedOnASmallStack)
{
    const auto block = makeBlock ("<PARAMETERS>" + nested ("a", 50000) + "</PARAMETERS>");
    const auto before = treeXml();

    struct SmallStackThread : juce::Thread
    {
        SmallStackThread (TorvaneAudioProcessor& p, const juce::MemoryBlock& b)
            : juce::Thread ("small stack", 256 * 1024)
            , processor (p)
            , block (b)
        {
        }

        void run() override { restore (processor, block); }

        TorvaneAudioProcessor& processor;
        const juce::MemoryBlock& block;
    } thread (processor, block);

    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (20000));
    testing_helpers::pumpMessages (150);
    EXPECT_EQ (treeXml(), before);
    EXPECT_EQ (listener.count, 0);
}

// Whatever text a state holds, the block it is saved to reads back to the same state.
TEST_F (StateBlock, EveryCharacterInAStatesTextRestores)
{
    juce::String text;

    for (juce::juce_wchar c = 1; c < 128; ++c)
        text += juce::String::charToString (c);

    text += juce::String (juce::CharPointer_UTF8 ("\xc3\x96 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbb\xbf"));

    TorvaneAudioProcessor source;
    source.parameters.state.setProperty (StateKeys::fastPresetNameAssigned (3), text, nullptr);
    addPresets (source, { text, "?>" + text });
    const auto block = saveState (source);

    restore (processor, block);

    EXPECT_EQ (processor.parameters.state[StateKeys::fastPresetNameAssigned (3)].toString(), text);
    EXPECT_TRUE (processor.parameters.copyState().isEquivalentTo (source.parameters.copyState()));
    EXPECT_EQ (saveState (processor), block);
}

struct WellFormedCharacter
{
    const char* name;
    const char* bytes;
    juce::juce_wchar character;
};

void PrintTo (const WellFormedCharacter& row, std::ostream* os)
{
    *os << row.name;
}

class WellFormedCharacters
    : public StateBlock
    , public ::testing::WithParamInterface<WellFormedCharacter>
{
};

// The characters at the edges of each UTF-8 form are read, and saved back to a block that
// reads to the same state.
TEST_P (WellFormedCharacters, AreReadAndSavedBackTheSame)
{
    restore (processor, withBytesInAValue (GetParam().bytes, 3));
    ASSERT_EQ (processor.loopStart.load(), 3);

    const auto expected = "x" + juce::String::charToString (GetParam().character) + "y";
    EXPECT_EQ (processor.parameters.state["a"].toString(), expected);

    const auto saved = saveState (processor);
    TorvaneAudioProcessor reloaded;
    restore (reloaded, saved);
    EXPECT_EQ (reloaded.parameters.state["a"].toString(), expected);
    EXPECT_EQ (saveState (reloaded), saved);
}

INSTANTIATE_TEST_SUITE_P (State, WellFormedCharacters,
                          ::testing::Values (WellFormedCharacter { "U0080", "\xc2\x80", 0x80 },
                                             WellFormedCharacter { "U07FF", "\xdf\xbf", 0x7ff },
                                             WellFormedCharacter { "U0800", "\xe0\xa0\x80", 0x800 },
                                             WellFormedCharacter { "UD7FF", "\xed\x9f\xbf", 0xd7ff },
                                             WellFormedCharacter { "UE000", "\xee\x80\x80", 0xe000 },
                                             WellFormedCharacter { "UFFFD", "\xef\xbf\xbd", 0xfffd },
                                             WellFormedCharacter { "UFFFF", "\xef\xbf\xbf", 0xffff },
                                             WellFormedCharacter { "U10000", "\xf0\x90\x80\x80", 0x10000 },
                                             WellFormedCharacter { "U10FFFF", "\xf4\x8f\xbf\xbf", 0x10ffff }),
                          [] (const auto& row) { return std::string (row.param.name); });

/** JUCE's own writing of a tree's block, which the processor's writer must match byte for byte. */
juce::MemoryBlock juceBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}

juce::MemoryBlock writtenBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    ::StateBlock::write (tree, block);
    return block;
}

/** Equal blocks, or where they first differ (the blocks may be too large to print whole). */
::testing::AssertionResult sameBlocks (const juce::MemoryBlock& written, const juce::MemoryBlock& expected)
{
    if (written == expected)
        return ::testing::AssertionSuccess();

    size_t at = 0;

    while (at < written.getSize() && at < expected.getSize() && written[at] == expected[at])
        ++at;

    const auto around = [at] (const juce::MemoryBlock& block)
    {
        const auto from = at < 40 ? 0 : at - 40;
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + from,
                                       (int) (juce::jmin (block.getSize(), at + 40) - from))
            .toStdString();
    };

    return ::testing::AssertionFailure()
           << "sizes " << written.getSize() << " and " << expected.getSize() << ", first difference at byte "
           << at << ":\n  written:  " << around (written) << "\n  expected: " << around (expected);
}

struct WriterCase
{
    const char* name;
    std::function<juce::ValueTree()> make;
};

void PrintTo (const WriterCase& row, std::ostream* os)
{
    *os << row.name;
}

class StateBlockWriter : public ::testing::TestWithParam<WriterCase>
{
};

// Hosts keep what the processor saves: the processor's own writer writes what JUCE's XML writer
// wrote, for every kind of state, every kind of value a tree can hold and every character.
TEST_P (StateBlockWriter, WritesWhatJucesXmlWriterWrites)
{
    const auto tree = GetParam().make();
    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (sameBlocks (writtenBlock (tree), juceBlock (tree)));
}

/** A root with one property of the given value. */
std::function<juce::ValueTree()> aRootHolding (juce::var value)
{
    return [value]
    {
        juce::ValueTree tree ("PARAMETERS");
        tree.setProperty ("a", value, nullptr);
        return tree;
    };
}

/** The text of every character from `first` to `last`, taken `step` apart. */
juce::String charactersFrom (juce::juce_wchar first, juce::juce_wchar last, juce::juce_wchar step = 1)
{
    juce::MemoryOutputStream out;

    for (auto c = first; c <= last; c += step)
        out.appendUTF8Char (c);

    return out.toUTF8();
}

/** The state of a processor, filled by `fill`. */
std::function<juce::ValueTree()> aProcessorsState (std::function<void (TorvaneAudioProcessor&)> fill)
{
    return [fill]
    {
        TorvaneAudioProcessor processor;
        fill (processor);
        return processor.parameters.copyState();
    };
}

// No NaN row: JUCE turns a NaN double into text through a cast to int, which is undefined (the
// sanitizer build stops there), and a state never holds one (the reader drops values that are no
// finite number).
INSTANTIATE_TEST_SUITE_P (
    State, StateBlockWriter,
    ::testing::Values (
        WriterCase { "AFreshState", aProcessorsState ([] (auto&) {}) },
        WriterCase { "EveryKeyAndPresets",
                     aProcessorsState (
                         [] (auto& p)
                         {
                             setEveryKey (p);
                             addPresets (p, { "Init", "Dark sweep", "PARAM" });
                         }) },
        WriterCase { "TheLargestStateThisProcessorWrites",
                     aProcessorsState ([] (auto& p) { fillTheLargestState (p, 256); }) },
        WriterCase { "AnEmptyRoot", [] { return juce::ValueTree ("PARAMETERS"); } },
        WriterCase { "EveryAsciiCharacter", aRootHolding (charactersFrom (1, 127)) },
        WriterCase { "EveryTwoByteCharacter", aRootHolding (charactersFrom (0x80, 0x7ff)) },
        // Surrogates and noncharacters included: no text should hold them, but the writer
        // must not differ from JUCE's whatever a tree holds.
        WriterCase { "ThreeByteCharacters", aRootHolding (charactersFrom (0x800, 0xffff, 7)) },
        WriterCase { "FourByteCharacters", aRootHolding (charactersFrom (0x10000, 0x10ffff, 7)) },
        WriterCase { "TheEdgesOfEachForm",
                     []
                     {
                         juce::MemoryOutputStream out;

                         for (const juce::juce_wchar c : { 0x7f, 0x80, 0x7ff, 0x800, 0xd7ff, 0xd800, 0xdfff, 0xe000,
                                                           0xfffd, 0xfffe, 0xffff, 0x10000, 0x10ffff })
                             out.appendUTF8Char (c);

                         return aRootHolding (out.toUTF8())();
                     } },
        WriterCase { "MarkupAndLineBreaks", aRootHolding ("<&\"'>\r\n\t") },
        WriterCase { "AnEmptyValue", aRootHolding ("") },
        WriterCase { "TheSmallestInt", aRootHolding (-2147483647 - 1) },
        WriterCase { "ALargeInt64", aRootHolding ((juce::int64) 1 << 40) },
        WriterCase { "ADoubleWithoutAnExactForm", aRootHolding (0.1) },
        WriterCase { "AHugeDouble", aRootHolding (1.0e300) },
        WriterCase { "NegativeZero", aRootHolding (-0.0) },
        WriterCase { "TheSmallestDouble", aRootHolding (std::numeric_limits<double>::denorm_min()) },
        WriterCase { "Infinity", aRootHolding (std::numeric_limits<double>::infinity()) },
        WriterCase { "AFlag", aRootHolding (true) },
        WriterCase { "NoValue", aRootHolding (juce::var()) },
        // Made when the case runs: the table outlives JUCE's check for leaked blocks at exit.
        WriterCase { "BinaryData",
                     [] { return aRootHolding (juce::var (juce::MemoryBlock ("\0\x01\xff<&>", 6)))(); } },
        WriterCase { "ChildrenNestedAndEmpty",
                     []
                     {
                         juce::ValueTree tree ("PARAMETERS");
                         juce::ValueTree outer ("Outer");
                         outer.setProperty ("a", "<&\"'>\r\n\t", nullptr);
                         outer.appendChild (juce::ValueTree ("Inner"), nullptr);
                         tree.appendChild (outer, nullptr);
                         tree.appendChild (juce::ValueTree ("Empty"), nullptr);
                         return tree;
                     } }),
    [] (const auto& row) { return std::string (row.param.name); });

// The writer reads each element's properties by index where the tree keeps them; it does so in
// every element of a state, and looks them up by name where the last one, found by name, is not
// where counting puts it.
TEST (PropertiesInOrder, AreReadInPlaceInEveryElementOfAStateAndByNameWhereTheLastIsElsewhere)
{
    TorvaneAudioProcessor processor;
    fillTheLargestState (processor, 20);
    auto state = processor.parameters.copyState();

    // Properties removed and set again, so that the array has been rearranged.
    state.removeProperty (StateKeys::fader (3), nullptr);
    state.setProperty (StateKeys::fader (3), 0.5, nullptr);
    state.getChild (14).removeProperty (StateKeys::lock (0), nullptr);

    const auto check = [] (const juce::ValueTree& tree)
    {
        const PropertiesInOrder properties (tree);
        EXPECT_EQ (properties.readsInPlace(), tree.getNumProperties() > 0) << tree.getType().toString();

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            EXPECT_EQ (&properties.value (i, name), tree.getPropertyPointer (name)) << name.toString();
        }
    };

    check (state);

    for (const auto& child : state)
        check (child);

    check (juce::ValueTree ("Empty"));

    // A name held twice (a block that names an attribute twice, which the reader refuses): the
    // last pair's name is found at the first one, so nothing is read in place.
    const auto twice = juce::ValueTree::fromXml (*juce::parseXML (R"(<a x="1" y="2" x="3"/>)"));
    ASSERT_EQ (twice.getNumProperties(), 3);
    EXPECT_FALSE (PropertiesInOrder (twice).readsInPlace());
}

TEST_F (StateBlock, ARootTagDifferingOnlyInCaseIsAccepted)
{
    restore (processor, makeBlock (R"(<parameters LoopRangeMin="4" LoopRangeMax="12" fader0="0.5"/>)"));

    EXPECT_EQ (processor.loopStart.load(), 4);
    EXPECT_EQ (processor.loopEnd.load(), 12);
    EXPECT_EQ ((double) processor.parameters.state["fader0"], 0.5);
    EXPECT_TRUE (processor.parameters.state.hasType ("PARAMETERS")) << "the tree keeps its type";
    EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listener.count == 1; }));
}

TEST_F (StateBlock, ALengthBeyondTheBlockReadsWhatIsThere)
{
    restore (processor, makeBlock (validXml, 0x21324356, 100000u));
    EXPECT_EQ (processor.loopStart.load(), 1);
    EXPECT_EQ (processor.loopEnd.load(), 2);
}

struct LoopKeys
{
    const char* name;
    const char* attributes;
    int start, end;
};

void PrintTo (const LoopKeys& row, std::ostream* os)
{
    *os << row.attributes;
}

class RestoredLoopKeys
    : public StateBlock
    , public ::testing::WithParamInterface<LoopKeys>
{
};

TEST_P (RestoredLoopKeys, SetTheLoopFieldsMissingOnesToZero)
{
    processor.setLoopRange (6, 30);
    processor.setLoopRangeFields (6, 30);

    restore (processor, makeBlock ("<PARAMETERS " + juce::String (GetParam().attributes) + "/>"));

    EXPECT_EQ (processor.loopStart.load(), GetParam().start);
    EXPECT_EQ (processor.loopEnd.load(), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P (
    State, RestoredLoopKeys,
    ::testing::Values (LoopKeys { "Both", "", 0, 0 }, LoopKeys { "Min", R"(LoopRangeMax="9")", 0, 9 },
                       LoopKeys { "Max", R"(LoopRangeMin="3")", 3, 0 },
                       LoopKeys { "Unreadable", R"(LoopRangeMin="x" LoopRangeMax="")", 0, 0 },
                       LoopKeys { "Inverted", R"(LoopRangeMin="40" LoopRangeMax="10")", 40, 10 },
                       LoopKeys { "OutsideTheSteps", R"(LoopRangeMin="-5" LoopRangeMax="100")", 0, 64 },
                       LoopKeys { "BeyondInt", R"(LoopRangeMin="99999999999" LoopRangeMax="-2147483648")", 64,
                                  0 }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (StateBlock, ParametersMissingFromTheBlockKeepTheirChildAndUnreadableOnesTakeTheirDefault)
{
    setParameter (processor, "dryWet", 0.2f);
    setParameter (processor, "resonance", 0.9f);

    restore (processor,
             makeBlock (
                 R"(<PARAMETERS><PARAM id="dryWet" value="nan"/><PARAM id="resonance" value="1e9999999999"/>)"
                 R"(<PARAM id="smoother" value="0.25"/></PARAMETERS>)"));

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dryWet")->load(), 1.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("resonance")->load(), 0.5f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("smoother")->load(), 0.25f);
}

TEST_F (StateBlock, ValuesBetweenAParametersStepsAreSavedAsThePlayedValue)
{
    // A damaged block whose values the parameters cannot take: what is saved afterwards is what
    // plays, so saving it again and again gives the same block.
    restore (
        processor,
        makeBlock (R"(<PARAMETERS><PARAM id="direction" value="0.75"/><PARAM id="quantize" value="7.4"/>)"
                   R"(<PARAM id="dryWet" value="0.333"/><PARAM id="resonance" value="0.25"/></PARAMETERS>)"));

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("direction")->load(), 1.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("quantize")->load(), 7.0f);
    EXPECT_NEAR (processor.parameters.getRawParameterValue ("dryWet")->load(), 0.33f, 1.0e-6f);

    const auto first = saveState (processor);
    TorvaneAudioProcessor reloaded;
    restore (reloaded, first);
    EXPECT_EQ (saveState (reloaded), first);

    // Values that are already legal keep their text.
    EXPECT_TRUE (treeXml().contains (R"(value="0.25")"));
}

struct UnplayableValue
{
    const char* name;
    const char* text;
};

void PrintTo (const UnplayableValue& row, std::ostream* os)
{
    *os << row.name;
}

class UnplayableParameterValues : public ::testing::TestWithParam<UnplayableValue>
{
};

/** The value a saved block gives a parameter's child. */
double savedParameterValue (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (xml != nullptr)
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == id)
                return child->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());

    return std::numeric_limits<double>::quiet_NaN();
}

/** A block whose parameter children all hold one value text (none when null), with
    LoopRangeMin="1". */
juce::MemoryBlock blockGivingEveryParameter (const char* text)
{
    juce::String children;

    for (const auto* id : ParameterIds::all)
        children << R"(<PARAM id=")" << id << "\""
                 << (text != nullptr ? R"( value=")" + juce::String (juce::CharPointer_UTF8 (text)) + "\""
                                     : juce::String())
                 << "/>";

    return makeBlock (R"(<PARAMETERS LoopRangeMin="1">)" + children + "</PARAMETERS>");
}

// A value no float can hold plays as an end of the parameter's range, one just off the
// parameter's steps as the step, and one that is missing or no number as the default; the state
// says so once restored, whether the instance held another value before or that one already
// (then nothing in JUCE's parameter state writes the tree back), and saving, restoring and saving
// gives one block. Every parameter holds the row's value.
TEST_P (UnplayableParameterValues, AreSavedAsThePlayedValueWhateverTheInstanceHeld)
{
    const auto block = blockGivingEveryParameter (GetParam().text);

    {
        TorvaneAudioProcessor processor;

        for (const auto* held : { "a fresh instance's value", "the value the block plays" })
        {
            restore (processor, block);
            ASSERT_EQ (processor.loopStart.load(), 1) << held;

            // The saved text reads as the value that plays, in the float the parameter state reads.
            const auto saved = saveState (processor);

            for (const auto* id : ParameterIds::all)
            {
                const auto played = processor.parameters.getRawParameterValue (id)->load();
                const auto savedValue = savedParameterValue (saved, id);

                if (std::abs (savedValue) <= (double) std::numeric_limits<float>::max())
                    EXPECT_EQ ((float) savedValue, played) << id << ", held " << held;
                else
                    ADD_FAILURE() << id << " saved as " << savedValue << ", played as " << played << ", held "
                                  << held;
            }

            TorvaneAudioProcessor reloaded;
            restore (reloaded, saved);
            EXPECT_EQ (saveState (reloaded), saved) << "held " << held;
        }
    }

    // The restores' notices are left to come due here rather than pile up for later tests.
    testing_helpers::pumpMessages (150);
}

INSTANTIATE_TEST_SUITE_P (State, UnplayableParameterValues,
                          ::testing::Values (UnplayableValue { "Minus1e39", "-1e39" },
                                             UnplayableValue { "Plus1e39", "1e39" },
                                             UnplayableValue { "Minus1e308", "-1e308" },
                                             UnplayableValue { "Plus1e308", "1e308" },
                                             UnplayableValue { "JustBeyondTheLargestFloat", "-3.5e38" },
                                             UnplayableValue { "JustOffAHundredth", "0.330001" },
                                             UnplayableValue { "JustOffAWholeNumber", "1.000001" },
                                             UnplayableValue { "NotANumber", "nan" },
                                             UnplayableValue { "AnExponentTooLongForJuce", "1e9999999999" },
                                             UnplayableValue { "Missing", nullptr }),
                          [] (const auto& row) { return std::string (row.param.name); });

/** The text a saved block gives a parameter's child, or "(no value)". */
juce::String savedParameterText (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (xml != nullptr)
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == id)
                return child->getStringAttribute ("value", "(no value)");

    return "(no value)";
}

struct ParameterText
{
    const char* name;
    const char* text;
};

void PrintTo (const ParameterText& row, std::ostream* os)
{
    *os << row.name;
}

class TextsThatAreNoNumber : public ::testing::TestWithParam<ParameterText>
{
};

// JUCE's reader plays the number a text begins with, or 0 where it begins with none, so such a
// text would play as some value and stay in the save. It is unreadable: every parameter plays its
// default and the save says the default, whether the instance held other values or the defaults
// already (then JUCE's parameter state writes nothing back into the tree).
TEST_P (TextsThatAreNoNumber, AreSavedAsTheDefaultWhichPlays)
{
    const auto block = blockGivingEveryParameter (GetParam().text);

    {
        TorvaneAudioProcessor processor;
        setEveryKey (processor);

        for (const auto* held : { "values of its own", "the defaults" })
        {
            restore (processor, block);
            ASSERT_EQ (processor.loopStart.load(), 1) << held;
            const auto saved = saveState (processor);

            for (const auto* id : ParameterIds::all)
            {
                auto* parameter = processor.parameters.getParameter (id);
                const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());

                EXPECT_EQ (processor.parameters.getRawParameterValue (id)->load(), defaultValue)
                    << id << ", held " << held;
                EXPECT_EQ (savedParameterText (saved, id), juce::var (defaultValue).toString())
                    << id << ", held " << held;
            }

            TorvaneAudioProcessor reloaded;
            restore (reloaded, saved);
            EXPECT_EQ (saveState (reloaded), saved) << "held " << held;
        }
    }

    testing_helpers::pumpMessages (150);
}

INSTANTIATE_TEST_SUITE_P (
    State, TextsThatAreNoNumber,
    ::testing::Values (
        ParameterText { "Letters", "abc" }, ParameterText { "Empty", "" }, ParameterText { "Blanks", "   " },
        ParameterText { "Hexadecimal", "0x10" }, ParameterText { "ADecimalComma", "1,5" },
        ParameterText { "AnExponentWithoutDigits", "1e+" }, ParameterText { "AnExponentLetterAlone", "1e" },
        ParameterText { "TwoSigns", "--1" }, ParameterText { "SignsOfBothKinds", "+-1" },
        ParameterText { "ASignAlone", "-" }, ParameterText { "APointAlone", "." },
        ParameterText { "AnExponentWithoutAMantissa", "e5" },
        ParameterText { "APointBeforeTheExponent", ".e1" }, ParameterText { "ANumberThenLetters", "0.5abc" },
        ParameterText { "ANumberThenASemicolon", "0.5;" }, ParameterText { "TwoPoints", "1.2.3" },
        ParameterText { "TwoNumbers", "1 2" }, ParameterText { "AFractionalExponent", "1e5.5" },
        ParameterText { "AHexadecimalFloat", "0x1p3" }, ParameterText { "AFlag", "true" },
        ParameterText { "APercentage", "50%" }, ParameterText { "AFullWidthDigit", "\xef\xbc\x91" },
        ParameterText { "AControlCharacterAfter", "1&#1;" }),
    [] (const auto& row) { return std::string (row.param.name); });

struct NumberText
{
    const char* name;
    const char* text;
    float played;      // by dryWet, in hundredths from 0 to 1
    const char* saved; // the text the save gives it
};

void PrintTo (const NumberText& row, std::ostream* os)
{
    *os << row.name;
}

class TextsThatAreANumber : public ::testing::TestWithParam<NumberText>
{
};

// Every form JUCE writes a number in, and every form its reader takes in full, blanks around it
// too, still reads as the number it says; a value on one of the parameter's steps keeps its text.
TEST_P (TextsThatAreANumber, PlayTheNumberTheySay)
{
    const auto& row = GetParam();

    {
        TorvaneAudioProcessor processor;
        setParameter (processor, "dryWet", 0.7f);
        restore (processor, makeBlock (R"(<PARAMETERS><PARAM id="dryWet" value=")" + juce::String (row.text) +
                                       R"("/></PARAMETERS>)"));

        EXPECT_EQ (processor.parameters.getRawParameterValue ("dryWet")->load(), row.played);
        EXPECT_EQ (savedParameterText (saveState (processor), "dryWet"), row.saved);
    }

    testing_helpers::pumpMessages (150);
}

INSTANTIATE_TEST_SUITE_P (
    State, TextsThatAreANumber,
    ::testing::Values (NumberText { "AsJuceWritesAFraction", "0.25", 0.25f, "0.25" },
                       NumberText { "AsJuceWritesAWholeNumber", "1.0", 1.0f, "1.0" },
                       NumberText { "AsJuceWritesASmallNumber", "1.0e-7", 0.0f, "0.0" },
                       NumberText { "AWholeNumberWithoutAPoint", "1", 1.0f, "1" },
                       NumberText { "MinusZero", "-0", 0.0f, "-0" },
                       NumberText { "APlusSign", "+0.5", 0.5f, "+0.5" },
                       NumberText { "NoDigitBeforeThePoint", ".5", 0.5f, ".5" },
                       NumberText { "NoDigitAfterThePoint", "1.", 1.0f, "1." },
                       NumberText { "AnExponent", "25E-2", 0.25f, "25E-2" },
                       NumberText { "AnExponentWithAPlusSign", "0.5e+0", 0.5f, "0.5e+0" },
                       NumberText { "BeyondTheRange", "2.5", 1.0f, "1.0" },
                       NumberText { "AnExponentWithLeadingZeros", "1e-05", 0.0f, "0.0" },
                       NumberText { "BlanksBefore", "  0.5", 0.5f, "  0.5" },
                       NumberText { "BlanksAfter", "0.5 ", 0.5f, "0.5 " },
                       NumberText { "ATabAndALineBreak", "&#9;0.5&#10;", 0.5f, "\t0.5\n" }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (StateBlock, ParameterChildrenComeBeforeThePresetsWhateverTheBlockSays)
{
    restore (processor,
             makeBlock (R"(<PARAMETERS><Slow_gate fader0="0.5"/><PARAM id="dryWet" value="0.25"/>)"
                        R"(<Fast LoopRangeMin="1"/><PARAM id="quantize" value="3"/></PARAMETERS>)"));

    const auto& state = processor.parameters.state;
    ASSERT_EQ (state.getNumChildren(), 14);
    juce::StringArray ids;

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_TRUE (state.getChild (i).hasType ("PARAM")) << i;
        ids.addIfNotAlreadyThere (state.getChild (i)["id"].toString());
    }

    EXPECT_EQ (ids.size(), 12);
    EXPECT_EQ (ids[0], "dryWet"); // the block's own children keep their order
    EXPECT_EQ (ids[1], "quantize");
    EXPECT_EQ (state.getChild (12).getType().toString(), "Slow_gate");
    EXPECT_EQ (state.getChild (13).getType().toString(), "Fast");

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dryWet")->load(), 0.25f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("quantize")->load(), 3.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("resonance")->load(), 0.5f);
}

struct ChildOfAnotherType
{
    const char* name;
    const char* child;
};

void PrintTo (const ChildOfAnotherType& row, std::ostream* os)
{
    *os << row.name;
}

class ChildrenOfAnotherType : public ::testing::TestWithParam<ChildOfAnotherType>
{
};

// JUCE's parameter state binds a parameter to the last child of any type whose "id" names it,
// plays that child's value unchecked and writes the parameter's value into it. A damaged block's
// preset or misspelt child with a parameter's id must not take the parameter from its own child:
// restored into a fresh instance and again into the same one, and saved, restored and saved, it
// gives one block, and the parameters play their own children's values.
TEST_P (ChildrenOfAnotherType, DoNotTakeAParameterFromItsOwnChild)
{
    const auto block = makeBlock (R"(<PARAMETERS LoopRangeMin="1"><PARAM id="dryWet" value="0.25"/>)"
                                  R"(<PARAM id="resonance" value="0.75"/>)" +
                                  juce::String (GetParam().child) + "</PARAMETERS>");

    {
        TorvaneAudioProcessor processor;
        restore (processor, block);
        const auto once = saveState (processor);
        restore (processor, block);
        EXPECT_EQ (saveState (processor), once) << "restored a second time";

        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dryWet")->load(), 0.25f);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("resonance")->load(), 0.75f);
        EXPECT_FLOAT_EQ (
            processor.parameters.getRawParameterValue ("filterRange")->load(),
            processor.parameters.getParameterRange ("filterRange")
                .convertFrom0to1 (processor.parameters.getParameter ("filterRange")->getDefaultValue()));

        TorvaneAudioProcessor reloaded;
        restore (reloaded, once);
        EXPECT_EQ (saveState (reloaded), once) << "saved, restored and saved";
    }

    testing_helpers::pumpMessages (150);
}

INSTANTIATE_TEST_SUITE_P (
    State, ChildrenOfAnotherType,
    ::testing::Values (
        ChildOfAnotherType { "APreset", R"(<Slow_gate id="dryWet" value="0.9" fader0="0.5"/>)" },
        ChildOfAnotherType { "ATypeInAnotherCase", R"(<pARAM id="resonance" value="0.3"/>)" },
        // JUCE's reader would overflow an int on the exponent.
        ChildOfAnotherType { "AValueJuceCannotRead", R"(<PAM id="resonance" value="-3.5e34294967295"/>)" },
        ChildOfAnotherType { "AValueOffTheSteps", R"(<PAM id="filterRange" value="5.5"/>)" },
        ChildOfAnotherType { "NoValue", R"(<PAM id="dryWet"/>)" }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST_F (StateBlock, ARestoreClearsTheUndoHistoryOfTheReplacedTree)
{
    const auto block = saveState (processor);
    setEveryKey (processor);
    ASSERT_TRUE (processor.undoManager.canUndo());

    restore (processor, block);
    const auto restored = treeXml();

    EXPECT_FALSE (processor.undoManager.canUndo());
    processor.undoManager.undo();
    EXPECT_EQ (treeXml(), restored);
}

/** Something thrown that is no std::exception, as code outside the processor may throw. */
struct NotAStandardException
{
};

/** The listeners a restore calls out to, each throwing what no std::exception catch takes. */
struct ThrowingTreeListener : juce::ValueTree::Listener
{
    void valueTreeRedirected (juce::ValueTree&) override { throw 7; }
};

struct ThrowingHostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (!thrown)
        {
            thrown = true;
            throw NotAStandardException();
        }
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    bool thrown = false;
};

struct ThrowingListener
{
    const char* name;
    std::function<std::function<void()> (TorvaneAudioProcessor&)> install; // gives the removal
};

void PrintTo (const ThrowingListener& row, std::ostream* os)
{
    *os << row.name;
}

class ThrowingListeners
    : public StateBlock
    , public ::testing::WithParamInterface<ThrowingListener>
{
};

// A restore calls out to code that is not the processor's: the tree's listeners (the editor's),
// and through JUCE's parameter state the parameters' and the processor's (a host wrapper's). What
// one of them throws, of whatever type, does not reach the host (a VST3 host calls through a C
// interface), and the restore is refused: the tree, its undo history, the parameters, the loop
// fields and the listeners are as they were, and the parameters stay bound to the tree.
TEST_P (ThrowingListeners, AreCaughtAndTheRestoreIsRefused)
{
    setEveryKey (processor);
    processor.setLoopRangeFields (5, 21);
    const auto before = treeXml();
    std::map<juce::String, float> played;

    for (const auto* id : ParameterIds::all)
        played[id] = processor.parameters.getRawParameterValue (id)->load();

    TorvaneAudioProcessor fresh;
    const auto block = saveState (fresh);
    const auto remove = GetParam().install (processor);

    EXPECT_NO_THROW (restore (processor, block));
    remove();

    EXPECT_EQ (treeXml(), before);
    EXPECT_TRUE (processor.undoManager.canUndo());
    EXPECT_EQ (processor.loopStart.load(), 5);
    EXPECT_EQ (processor.loopEnd.load(), 21);

    for (const auto* id : ParameterIds::all)
        EXPECT_EQ (processor.parameters.getRawParameterValue (id)->load(), played[id]) << id;

    testing_helpers::pumpMessages (150);
    EXPECT_EQ (listener.count, 0);

    // A parameter set now is written into the tree the instance kept, and a restore succeeds.
    setParameter (processor, "dryWet", 0.25f);
    EXPECT_EQ (savedParameterText (saveState (processor), "dryWet"), juce::String ("0.25"));

    restore (processor, block);
    EXPECT_EQ (saveState (processor), block);
    // The notice is due 100 ms after the restore, later on a loaded machine.
    ASSERT_TRUE (testing_helpers::pumpUntil ([&] { return listener.count > 0; }));
    testing_helpers::pumpMessages (150);
    EXPECT_EQ (listener.count, 1);
}

INSTANTIATE_TEST_SUITE_P (
    State, ThrowingListeners,
    ::testing::Values (ThrowingListener { "ATreeListenerOnEveryRedirection",
                                          [] (TorvaneAudioProcessor& processor) -> std::function<void()>
                                          {
                                              auto thrower = std::make_shared<ThrowingTreeListener>();
                                              processor.parameters.state.addListener (thrower.get());
                                              return [&processor, thrower]
                                              { processor.parameters.state.removeListener (thrower.get()); };
                                          } },
                       ThrowingListener { "AHostListenerOnTheFirstParameterChange",
                                          [] (TorvaneAudioProcessor& processor) -> std::function<void()>
                                          {
                                              auto thrower = std::make_shared<ThrowingHostListener>();
                                              processor.addListener (thrower.get());
                                              return [&processor, thrower]
                                              { processor.removeListener (thrower.get()); };
                                          } }),
    [] (const auto& row) { return std::string (row.param.name); });

TEST (StateRestore, AProcessorDestroyedWithin100msIsNotTouched)
{
    TorvaneAudioProcessor source;
    const auto block = saveState (source);
    RestoreListener listeners[5];
    bool destroyedInTime[5] {};

    for (int i = 0; i < 5; ++i)
    {
        auto processor = std::make_unique<TorvaneAudioProcessor>();
        processor->addListener (&listeners[i]);
        const auto restoredAt = juce::Time::getMillisecondCounterHiRes();
        std::thread ([&] { restore (*processor, block); }).join();
        testing_helpers::pumpMessages (i * 20);

        // A busy machine can hold the pump past the notice's due time: such a processor may
        // well have heard of its restore, and is not counted.
        destroyedInTime[i] = juce::Time::getMillisecondCounterHiRes() - restoredAt < 100.0;
        processor.reset();
    }

    if (std::none_of (std::begin (destroyedInTime), std::end (destroyedInTime), [] (bool b) { return b; }))
        GTEST_SKIP() << "the machine held every pump past the notices' due time";

    // Every delayed notification has come due by now; none may reach a destroyed processor.
    testing_helpers::pumpMessages (250);

    for (int i = 0; i < 5; ++i)
        if (destroyedInTime[i])
            EXPECT_EQ (listeners[i].count, 0) << i;
}
} // namespace
