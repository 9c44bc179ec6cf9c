/*
 * Loads the built plug-in through JUCE's VST3 hosting and checks it the way a host meets it: the
 * bundle's description, the parameter table and its defaults, the bus layouts it accepts, audio
 * with a moving play head, empty blocks, hostile state blocks and a state round trip. Each test
 * loads its own instance or instances with loadTorvane. The ones that process call prepareToPlay
 * before processBlock, then releaseResources afterwards and detach the play head, which lives on
 * the test's stack.
 */
#include "HostTestHelpers.h"
#include "MovingPlayHead.h"
#include "TestHelpers.h"

#include <string>

namespace
{
TEST (VST3Host, BundleIsNamedAndLoads)
{
    const auto bundle = torvaneBundle();
    EXPECT_EQ (bundle.getFileName(), "Torvane_64.vst3");
    ASSERT_TRUE (bundle.isDirectory());
    ASSERT_TRUE (torvaneModuleForHosting().exists());

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, torvaneModuleForHosting().getFullPathName());
    // The module must describe exactly one plug-in, so types[0] below is the only one.
    ASSERT_EQ (types.size(), 1);

    const auto& description = *types[0];
    EXPECT_EQ (description.name, "Torvane");
    EXPECT_EQ (description.manufacturerName, "Orlenza");
    EXPECT_EQ (description.version, "1.1.2");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.category, "Fx|Filter|Generator|Modulation|Tools");
}

TEST (VST3Host, PublishesTheParameterTable)
{
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Torvane");

    struct Row
    {
        const char* name;
        float defaultValue;
    };
    const Row rows[] = { { "Type Of Filter", 2 }, { "Filter Range", 0.5f }, { "Resonance", 0.5f },
                         { "Smoother", 0.5f },    { "Quantize", 7 },        { "Sequence Size", 32 },
                         { "ByPass", 1 },         { "Infinity", 0 },        { "Number Before Infinity", 1 },
                         { "Dry/Wet", 1.0f },     { "Direction", 0 },       { "Collapse", 0 } };

    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (params[i]->getName (100), rows[i].name);
        // A freshly loaded parameter shows the text of its default, so this holds only while
        // nothing has moved it.
        EXPECT_EQ (params[i]->getCurrentValueAsText(),
                   params[i]->getText (params[i]->getDefaultValue(), 100));
        // The displayed text is parsed as a number, so for Quantize "7" compares with 7 and for
        // Dry/Wet the row's 1.0.
        EXPECT_NEAR (params[i]->getText (params[i]->getValue(), 100).getFloatValue(), rows[i].defaultValue,
                     1.0e-4);
    }

    // The wrapper's own parameters come on top of ours.
    juce::StringArray extraNames;

    // Every index from 12 on belongs to the wrapper, not to the table above.
    for (int i = 12; i < params.size(); ++i)
        extraNames.add (params[i]->getName (100));

    EXPECT_TRUE (extraNames.contains ("Bypass"));
}

TEST (VST3Host, AcceptsEqualMonoOrStereoLayoutsOnly)
{
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);

    const auto layoutOf = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    };

    EXPECT_TRUE (
        plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_TRUE (
        plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (
        plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    // After the refused mono-to-stereo layout, the stereo layout accepted before it is still in
    // place, hence two outputs.
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
}

TEST (VST3Host, ProcessesABlockWithAPlayHead)
{
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);

    MovingPlayHead playHead;
    plugin->setPlayHead (&playHead);
    plugin->prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, std::sin ((float) (playHead.samples + i) * 0.05f));

        plugin->processBlock (buffer, midi);
        // The play head moves on by a block, so the next call sees a later position.
        playHead.samples += 512;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }

    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}

TEST (VST3Host, AnEmptyBlockTripsNoAssertionAndChangesNothing)
{
    // Two instances side by side, one of which is also sent empty blocks, as the SDK's validator
    // and some hosts do; the outputs must stay identical.
    auto plain = loadTorvane();
    auto interrupted = loadTorvane();
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (interrupted, nullptr);

    MovingPlayHead playHeads[2];
    juce::AudioPluginInstance* plugins[] = { plain.get(), interrupted.get() };

    for (int p = 0; p < 2; ++p)
    {
        plugins[p]->setPlayHead (&playHeads[p]);
        plugins[p]->prepareToPlay (44100.0, 512);
    }

    juce::AudioBuffer<float> buffers[] = { { 2, 512 }, { 2, 512 } };
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;

    for (int block = 0; block < 24; ++block)
    {
        // Blocks 0, 4, 8, 12, 16 and 20 get an empty block first: six in all, each just before a
        // regular one.
        if (block % 4 == 0)
        {
            // Only this call's output is captured, so an assertion printed by a regular block does
            // not count here.
            const testing_helpers::ErrorStreamCapture errors;
            interrupted->processBlock (empty, midi);
            EXPECT_FALSE (errors.sawAssertion()) << errors.text();
        }

        for (int p = 0; p < 2; ++p)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffers[p].setSample (c, i,
                                          std::sin ((float) (playHeads[p].samples + i) * 0.05f + (float) c));

            plugins[p]->processBlock (buffers[p], midi);
            playHeads[p].samples += 512;
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffers[0].getSample (c, i), buffers[1].getSample (c, i))
                    << block << " " << c << " " << i;
    }

    for (auto* plugin : plugins)
    {
        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
    }
}

/** A root or a preset with `count` properties of its own. */
std::string withProperties (const std::string& tag, int count)
{
    std::string text = "<" + tag;

    // For example withProperties ("Kept", 2) gives <Kept p0="0.5" p1="0.5"/>.
    for (int i = 0; i < count; ++i)
        text += " p" + std::to_string (i) + "=\"0.5\"";

    return text + "/>";
}

// Blocks that once got in and made every later save take a minute (100,000 properties on the
// root, about 1.5 MB), no longer read back (text that is not UTF-8) or ended or stalled the host
// (binary properties of any size) are refused as a host hands them over: the state stays as it
// was, and a valid block restores afterwards.
TEST (VST3Host, HostileStateBlocksChangeNothingAndALaterBlockStillRestores)
{
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);

    // Filter Range is moved off its default, and the block below carries the change to the
    // processor, so the saved state differs from a fresh one.
    plugin->getParameters()[1]->setValueNotifyingHost (0.25f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    plugin->prepareToPlay (44100.0, 64);
    buffer.clear();
    plugin->processBlock (buffer, midi);

    const HostedPluginState before (*plugin);
    ASSERT_NE (before.own, nullptr);
    // Only the plug-in's own block is kept: the first ownSize bytes of the component's state,
    // without the wrapper's data.
    const juce::MemoryBlock beforeBlock (before.componentState.getData(), before.ownSize);

    const std::string root = R"(<PARAMETERS LoopRangeMin="1" )";
    const struct
    {
        const char* name;
        std::string text;
    } hostile[] = {
        { "100,000 properties on the root", withProperties ("PARAMETERS", 100000) },
        { "1,000 properties on a preset",
          R"(<PARAMETERS LoopRangeMin="1">)" + withProperties ("Kept", 1000) + "</PARAMETERS>" },
        { "a lone surrogate", root + "a=\"x\xed\xa0\x80y\"/>" },
        { "a surrogate pair as CESU-8 writes it", root + "a=\"x\xed\xa0\xbd\xed\xb8\x80y\"/>" },
        { "an overlong slash", root + "a=\"x\xc0\xafy\"/>" },
        { "an overlong zero", root + "a=\"x\xc0\x80y\"/>" },
        { "a point above U+10FFFF", root + "a=\"x\xf4\x90\x80\x80y\"/>" },
        // Properties JUCE reads as binary data of the size written before the ".": std::bad_alloc
        // out of IComponent::setState, a gigabyte allocated and zeroed, a 26.7 MB save.
        { "a binary property of a negative size", root + R"(base64:x="-5.AAAA"/>)" },
        { "a binary property whose size wraps to -1", root + R"(base64:x="4294967295.AAAA"/>)" },
        { "a binary property whose size wraps to 1.2 GB", root + R"(base64:x="99999999999.AAAA"/>)" },
        { "a binary property of 20 MB", root + R"(base64:x="20000000.AAAA"/>)" },
        { "a binary property on a parameter child",
          R"(<PARAMETERS LoopRangeMin="1"><PARAM id="dryWet" value="0.5" base64:value="-5.AAAA"/>)"
          "</PARAMETERS>" },
        { "a binary property on a preset",
          R"(<PARAMETERS LoopRangeMin="1"><Kept base64:fader0="99999999999.AAAA"/></PARAMETERS>)" },
    };

    for (const auto& block : hostile)
    {
        // Each case starts from the known-good block, whatever the previous hostile block left
        // behind.
        HostedPluginState (*plugin).restore (beforeBlock); // whatever the block before did
        // The block made from the hostile text goes in as the plug-in's own block, with the
        // wrapper's data kept as it was.
        HostedPluginState (*plugin).restore (testing_helpers::stateBlockOf (block.text));

        const HostedPluginState after (*plugin);
        ASSERT_NE (after.own, nullptr) << block.name;
        // The state's XML as text must match the state from before, so a refused block changed
        // nothing.
        EXPECT_EQ (after.own->toString(), before.own->toString()) << block.name;
    }

    HostedPluginState valid (*plugin);
    // Attributes are set on the current state's XML, and restore() hands it back as the plug-in's
    // block.
    valid.own->setAttribute ("LoopRangeMin", 7);
    valid.own->setAttribute ("fader3", 0.75);
    valid.restore();

    const HostedPluginState after (*plugin);
    ASSERT_NE (after.own, nullptr);
    EXPECT_EQ (after.own->getIntAttribute ("LoopRangeMin"), 7);
    EXPECT_EQ (after.own->getDoubleAttribute ("fader3"), 0.75);
    // Besides the two edited values, the whole state read back matches what was handed in.
    EXPECT_EQ (after.own->toString(), valid.own->toString());

    plugin->releaseResources();
}

TEST (VST3Host, StateRoundTripsThroughTheHost)
{
    auto plugin = loadTorvane();
    ASSERT_NE (plugin, nullptr);

    auto* filterRange = plugin->getParameters()[1];
    // By the table's order, indexes 1 and 4 are Filter Range and Quantize.
    auto* quantize = plugin->getParameters()[4];
    filterRange->setValueNotifyingHost (0.25f);
    quantize->setValueNotifyingHost (0.3f);

    // Parameter changes reach the processor on the next block.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    plugin->prepareToPlay (44100.0, 64);
    buffer.clear();
    plugin->processBlock (buffer, midi);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto other = loadTorvane();
    ASSERT_NE (other, nullptr);
    // A second, fresh instance takes the saved bytes, as a host reopening a session would.
    other->setStateInformation (saved.getData(), (int) saved.getSize());

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (other->getParameters()[i]->getCurrentValueAsText(),
                   plugin->getParameters()[i]->getCurrentValueAsText())
            << plugin->getParameters()[i]->getName (100);

    juce::MemoryBlock again;
    other->getStateInformation (again);
    // Saving again gives the same bytes, so a load followed by a save adds or loses nothing.
    EXPECT_EQ (again, saved);
}
} // namespace
