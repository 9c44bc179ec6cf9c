// The component state as the host hands it to the module (IComponent::setState): the plug-in's
// own block, then the section JUCE's wrapper adds behind it with the host's bypass (an int64 0,
// the private data, the private data's size as an int64, the text "JUCEPrivateData"). Whatever
// those bytes are, the state is restored or refused with the instance unchanged: no crash, no
// hang, no memory sized by a count or a size inside them. A damaged section refuses the whole
// state; a section as the wrapper writes it restores the bypass with the state.
#include "HostTestHelpers.h"
#include "PiecewiseStream.h"
#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <cctype>
#include <functional>
#include <limits>

namespace
{
constexpr const char* sectionMagic = "JUCEPrivateData";
constexpr size_t magicSize = 15;
constexpr size_t tailSize = magicSize + sizeof (juce::uint64); // the size field and the magic

/** The private data as the wrapper writes it: a tree holding the bypass. */
juce::MemoryBlock privateData (bool bypassed)
{
    juce::ValueTree tree (sectionMagic);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

void appendUint64 (juce::MemoryBlock& block, juce::uint64 value)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (value);
    block.append (&littleEndian, sizeof (littleEndian));
}

/** The own block followed by a section around `data`, its size field `size`. */
juce::MemoryBlock withSection (const juce::MemoryBlock& own, const juce::MemoryBlock& data, juce::uint64 size)
{
    juce::MemoryBlock state (own);
    appendUint64 (state, 0);
    state.append (data.getData(), data.getSize());
    appendUint64 (state, size);
    state.append (sectionMagic, magicSize);
    return state;
}

juce::MemoryBlock withSection (const juce::MemoryBlock& own, const juce::MemoryBlock& data)
{
    return withSection (own, data, data.getSize());
}

/** The size field of a section that makes the wrapper's private data start `bytes` before the
    first byte of a state of `stateSize` bytes (negative: inside it). */
juce::uint64 pointingBefore (size_t stateSize, juce::int64 bytes)
{
    return (juce::uint64) (stateSize - tailSize) + (juce::uint64) bytes;
}

/** A state whose size field the wrapper wrote for `data`, with one byte of it changed. */
juce::MemoryBlock withSizeByte (const juce::MemoryBlock& own, const juce::MemoryBlock& data, int byte,
                                juce::uint8 value)
{
    auto state = withSection (own, data);
    state[state.getSize() - tailSize + (size_t) byte] = (char) value;
    return state;
}

/** A private tree with nothing but `count` as its number of properties. */
juce::MemoryBlock propertyCount (int count)
{
    juce::MemoryOutputStream out;
    out.writeString (sectionMagic);
    out.writeCompressedInt (count);
    return out.getMemoryBlock();
}

/** A private tree whose "Bypass" is an array that says it holds `count` elements, and holds none. */
juce::MemoryBlock arrayCount (int count)
{
    juce::MemoryOutputStream out;
    out.writeString (sectionMagic);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    out.writeCompressedInt (5); // the value's size in bytes, as the wrapper writes it: any but 0
    out.writeByte (7);          // an array
    out.writeCompressedInt (count);
    return out.getMemoryBlock();
}

/** A private tree with one child holding one child, `depth` deep. */
juce::MemoryBlock nestedChildren (int depth)
{
    juce::MemoryOutputStream out;
    out.writeString (sectionMagic);

    for (int i = 0; i < depth; ++i)
    {
        out.writeCompressedInt (0); // no properties
        out.writeCompressedInt (1); // one child
        out.writeString ("a");
    }

    out.writeCompressedInt (0);
    out.writeCompressedInt (0);
    return out.getMemoryBlock();
}

/** A private tree whose "Bypass" is an array holding an array, `depth` deep. */
juce::MemoryBlock nestedArrays (int depth)
{
    juce::MemoryOutputStream out;
    out.writeString (sectionMagic);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");

    for (int i = 0; i < depth; ++i)
    {
        out.writeCompressedInt (5);
        out.writeByte (7);
        out.writeCompressedInt (1);
    }

    out.writeCompressedInt (0); // the innermost value: nothing
    out.writeCompressedInt (0); // no children
    return out.getMemoryBlock();
}

bool isBypassed (juce::AudioPluginInstance& plugin)
{
    return plugin.getBypassParameter()->getValue() >= 0.5f;
}

/** The host's bypass, delivered to the module with a block of audio, as a host does. */
void setBypass (juce::AudioPluginInstance& plugin, bool bypassed)
{
    plugin.getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin.processBlock (buffer, midi);
}

/** Hands the module this component state as a host does with a saved project. */
void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState)
{
    const HostedPluginState saved (plugin);
    ASSERT_NE (saved.head, nullptr);
    auto* component = saved.head->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    component->deleteAllTextElements();
    component->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (*saved.head, hostState);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

struct Row
{
    const char* name;
    /** The component state, from the own block it carries. */
    std::function<juce::MemoryBlock (const juce::MemoryBlock& own)> make;
    bool restores;
    /** The bypass the state restores; the instance holds the other one before. */
    bool bypassInState = false;
};

void PrintTo (const Row& row, std::ostream* os)
{
    *os << row.name;
}

/** The row's name as a test name: its words run together, each capitalised. */
std::string testName (const testing::TestParamInfo<Row>& info)
{
    std::string name;
    bool wordStart = true;

    for (const char* c = info.param.name; *c != 0; ++c)
    {
        if (std::isalnum ((unsigned char) *c))
            name += wordStart ? (char) std::toupper ((unsigned char) *c) : *c;

        wordStart = *c == ' ';
    }

    return name;
}

class ComponentState : public testing::TestWithParam<Row>
{
};

TEST_P (ComponentState, IsRestoredOrRefusedWithTheInstanceUnchanged)
{
    const auto& row = GetParam();
    auto plugin = loadTorvane (44100.0, 64);
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    plugin->prepareToPlay (44100.0, 64);

    // The module's own section is what these rows build on.
    setBypass (*plugin, row.bypassInState);
    const HostedPluginState written (*plugin);
    ASSERT_EQ (juce::MemoryBlock (written.componentState.begin() + written.ownSize,
                                  written.componentState.getSize() - written.ownSize),
               withSection ({}, privateData (row.bypassInState)));

    setBypass (*plugin, !row.bypassInState);
    const HostedPluginState before (*plugin);
    ASSERT_NE (before.own, nullptr);

    // A state that differs from the instance's in the plug-in's own part too.
    auto changed = std::make_unique<juce::XmlElement> (*before.own);
    changed->setAttribute ("LoopRangeMin", 7);
    changed->setAttribute ("fader3", 0.75);
    juce::MemoryBlock own;
    juce::AudioProcessor::copyXmlToBinary (*changed, own);

    setComponentState (*plugin, row.make (own));

    const HostedPluginState after (*plugin);
    ASSERT_NE (after.own, nullptr);

    if (row.restores)
    {
        EXPECT_EQ (after.own->toString(), changed->toString());
        EXPECT_EQ (isBypassed (*plugin), row.bypassInState);
    }
    else
    {
        EXPECT_EQ (after.own->toString(), before.own->toString());
        EXPECT_EQ (isBypassed (*plugin), !row.bypassInState);
    }

    // The instance still takes a good state afterwards.
    setComponentState (*plugin, withSection (own, privateData (row.bypassInState)));
    EXPECT_EQ (HostedPluginState (*plugin).own->toString(), changed->toString());
    EXPECT_EQ (isBypassed (*plugin), row.bypassInState);
    plugin->releaseResources();
}

constexpr juce::int64 twoTo32 = juce::int64 (1) << 32;
constexpr juce::int64 twoTo40 = juce::int64 (1) << 40;
constexpr int twoTo31 = std::numeric_limits<int>::max(); // 2^31 - 1: a count is read as an int

/** The whole state's size once its section holds the wrapper's private data. */
size_t sizeWithSection (const juce::MemoryBlock& own)
{
    return withSection (own, privateData (false)).getSize();
}

const Row rows[] = {
    { "a section as the wrapper writes it, bypass on",
      [] (const auto& own) { return withSection (own, privateData (true)); }, true, true },
    { "a section as the wrapper writes it, bypass off",
      [] (const auto& own) { return withSection (own, privateData (false)); }, true, false },
    { "the size pointing 2^40 bytes before the state",
      [] (const auto& own)
      { return withSection (own, privateData (false), pointingBefore (sizeWithSection (own), twoTo40)); },
      false },
    { "the size zero", [] (const auto& own) { return withSection (own, privateData (false), 0); }, false },
    { "the size pointing one byte before the state",
      [] (const auto& own)
      { return withSection (own, privateData (false), pointingBefore (sizeWithSection (own), 1)); },
      false },
    { "the size pointing past the state's end",
      [] (const auto& own) { return withSection (own, privateData (false), juce::uint64 (-64)); }, false },
    { "the size 2^32",
      [] (const auto& own) { return withSection (own, privateData (false), (juce::uint64) twoTo32); },
      false },
    { "a saved state whose size's low bytes point into the middle of the own block",
      [] (const auto& own)
      {
          return withSection (own, privateData (false),
                              pointingBefore (sizeWithSection (own), -(juce::int64) own.getSize() / 2));
      },
      false },
    { "a saved state whose size's fourth byte is 1",
      [] (const auto& own) { return withSizeByte (own, privateData (false), 3, 1); }, false },
    { "a property count of 2^31 in the private data",
      [] (const auto& own) { return withSection (own, propertyCount (twoTo31)); }, false },
    { "an array count of 2^31 in the private data",
      [] (const auto& own) { return withSection (own, arrayCount (twoTo31)); }, false },
    { "1,000,000 nested children in the private data",
      [] (const auto& own) { return withSection (own, nestedChildren (1000000)); }, false },
    { "1,000,000 nested arrays in the private data",
      [] (const auto& own) { return withSection (own, nestedArrays (1000000)); }, false },
};

INSTANTIATE_TEST_SUITE_P (VST3Host, ComponentState, testing::ValuesIn (rows), testName);

/** The module's component made through its factory as a host makes it, without a controller. */
class SdkComponent
{
public:
    SdkComponent()
    {
        auto* entry = module.symbol<vst3_testing::ModuleEntry> (vst3_testing::entryName);
        auto* getFactory = module.symbol<vst3_testing::GetFactory> ("GetPluginFactory");

        if (entry == nullptr || getFactory == nullptr || !vst3_testing::enterModule (entry, module))
            return;

        entered = true;
        factory = getFactory();
        Steinberg::PClassInfo info;

        if (factory != nullptr && factory->getClassInfo (0, &info) == Steinberg::kResultOk &&
            factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, (void**) &component) ==
                Steinberg::kResultOk &&
            component != nullptr && component->initialize (nullptr) != Steinberg::kResultOk)
        {
            component->release();
            component = nullptr;
        }
    }

    ~SdkComponent()
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }

        if (factory != nullptr)
            factory->release();

        if (entered)
            module.symbol<vst3_testing::ModuleExit> (vst3_testing::exitName)();
    }

    juce::MemoryBlock save()
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream (new Steinberg::MemoryStream(), false);
        EXPECT_EQ (component->getState (stream), Steinberg::kResultOk);
        return { stream->getData(), (size_t) stream->getSize() };
    }

    Steinberg::tresult restore (const juce::MemoryBlock& state,
                                Steinberg::int32 piece = std::numeric_limits<Steinberg::int32>::max())
    {
        Steinberg::IPtr<vst3_testing::PiecewiseStream> stream (
            new vst3_testing::PiecewiseStream (state.getData(), state.getSize(), piece), false);
        return component->setState (stream);
    }

    vst3_testing::Module module;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;

private:
    bool entered = false;
};

// Hosts whose stream tells its size and hands the bytes over in pieces (the module asks for all
// of them at once): each piece must land after the one before, not over it.
TEST (VST3Host, ComponentStateFromAStreamReadInPiecesRestores)
{
    SdkComponent module;
    ASSERT_NE (module.component, nullptr) << vst3_testing::Module::lastError();

    const auto fresh = module.save();
    const auto ownSize = (size_t) juce::ByteOrder::littleEndianInt (fresh.begin() + 4) + 9;
    ASSERT_LT (ownSize, fresh.getSize());
    auto own = juce::AudioProcessor::getXmlFromBinary (fresh.getData(), (int) ownSize);
    ASSERT_NE (own, nullptr);
    own->setAttribute ("LoopRangeMin", 7);
    own->setAttribute ("fader3", 0.75);
    juce::MemoryBlock ownBlock;
    juce::AudioProcessor::copyXmlToBinary (*own, ownBlock);

    ASSERT_EQ (module.restore (withSection (ownBlock, privateData (true))), Steinberg::kResultTrue);
    const auto changed = module.save();
    ASSERT_NE (changed, fresh);

    for (const Steinberg::int32 piece : { 100, 1 })
    {
        SCOPED_TRACE (piece);
        module.restore (fresh);
        ASSERT_EQ (module.save(), fresh);
        EXPECT_EQ (module.restore (changed, piece), Steinberg::kResultTrue);
        EXPECT_EQ (module.save(), changed);
    }
}
} // namespace
