#include "StandaloneTestHelpers.h"

using namespace standalone_testing;

namespace
{
juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

TEST (StandaloneSettings, FilterStateIsTheBase64OfTheStateBlockAndComesBack)
{
    TemporarySettings settings;
    auto& properties = settings.open();
    juce::MemoryBlock saved;

    {
        juce::OZStandalonePluginHolder holder (&properties);
        setParameter (*holder.processor, "dryWet", 0.25f);
        setParameter (*holder.processor, "resonance", 0.8f);
        setParameter (*holder.processor, "typeOfFilter", 0.0f);
        holder.savePluginState();
        saved = stateOf (*holder.processor);
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (stored.fromBase64Encoding (properties.getValue ("filterState")));
    EXPECT_EQ (stored, saved);

    juce::OZStandalonePluginHolder restored (&properties);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "dryWet"), 0.25f);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "resonance"), 0.8f);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "typeOfFilter"), 0.0f);
}

TEST (StandaloneSettings, MuteChoiceIsReadAtStartAndWrittenAtTheEnd)
{
    struct Row
    {
        const char* stored; // null: no such key
        bool expectMuted;
        const char* expectWritten;
    };

    const Row rows[] = {
        { nullptr, true, "1" },
        { "1", true, "1" },
        { "0", false, "0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stored != nullptr ? row.stored : "missing");
        TemporarySettings settings;
        auto& properties = settings.open();

        if (row.stored != nullptr)
            properties.setValue ("shouldMuteInput", row.stored);

        {
            juce::OZStandalonePluginHolder holder (&properties);
            EXPECT_EQ ((bool) holder.shouldMuteInput.getValue(), row.expectMuted);
            EXPECT_EQ (holder.muteInput.load(), row.expectMuted);
        }

        EXPECT_EQ (properties.getValue ("shouldMuteInput"), row.expectWritten);
    }
}

TEST (StandaloneSettings, AudioSetupIsKeptOnlyWhenItIsADeviceSetup)
{
    struct Row
    {
        const char* name;
        const char* stored; // null: no such key
        bool expectKept;
    };

    const Row rows[] = {
        { "missing", nullptr, false },
        { "empty", "", false },
        { "not XML", "<<DEVICESETUP", false },
        { "another root tag", "<AUDIOSETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Gone\"/>", false },
        { "a device setup naming a missing device",
          "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Gone\" audioInputDeviceName=\"Gone\"/>",
          true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TemporarySettings settings;
        auto& properties = settings.open();

        if (row.stored != nullptr)
            properties.setValue ("audioSetup", row.stored);

        {
            juce::OZStandalonePluginHolder holder (&properties);
            ASSERT_NE (holder.processor, nullptr);
        }

        ASSERT_TRUE (properties.containsKey ("audioSetup"));
        const auto written = properties.getXmlValue ("audioSetup");

        if (row.expectKept)
        {
            ASSERT_NE (written, nullptr);
            EXPECT_TRUE (written->hasTagName ("DEVICESETUP"));
            EXPECT_EQ (written->getStringAttribute ("audioOutputDeviceName"), "Gone");
        }
        else
        {
            // No chosen setup: an empty value, and the default devices next time.
            EXPECT_EQ (written, nullptr);
            EXPECT_TRUE (properties.getValue ("audioSetup").isEmpty());
        }
    }
}

TEST (StandaloneSettings, UndecodableFilterStateLeavesTheDefaults)
{
    juce::MemoryBlock realState;
    {
        juce::OZStandalonePluginHolder holder (nullptr);
        setParameter (*holder.processor, "dryWet", 0.25f);
        realState = stateOf (*holder.processor);
    }

    const juce::MemoryBlock firstHalf (realState.getData(), realState.getSize() / 2);
    const juce::String junk ("these bytes are no state block");
    const juce::MemoryBlock junkBlock (junk.toRawUTF8(), junk.getNumBytesAsUTF8());

    const std::pair<const char*, juce::String> rows[] = {
        { "empty", "" },
        { "not base64", "%%% not base64 %%%" },
        { "a size without data", "12." },
        { "an empty block", juce::MemoryBlock().toBase64Encoding() },
        { "bytes that are no state block", junkBlock.toBase64Encoding() },
        { "a state block cut in half", firstHalf.toBase64Encoding() },
    };

    for (const auto& [name, text] : rows)
    {
        SCOPED_TRACE (name);
        TemporarySettings settings;
        auto& properties = settings.open();
        properties.setValue ("filterState", text);

        juce::OZStandalonePluginHolder holder (&properties);
        EXPECT_TRUE (hasDefaultParameters (*holder.processor));
    }
}

TEST (StandaloneSettings, BrokenFilesGiveTheDefaults)
{
    const std::pair<const char*, const char*> rows[] = {
        { "missing", nullptr },
        { "empty", "" },
        { "not XML", "\x01\x02 this is not a settings file \x7f" },
        { "cut short",
          "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n  <VAL" },
        { "another root tag", "<SETTINGS><VALUE name=\"shouldMuteInput\" val=\"0\"/></SETTINGS>" },
    };

    for (const auto& [name, content] : rows)
    {
        SCOPED_TRACE (name);
        TemporarySettings settings;

        if (content != nullptr)
        {
            ASSERT_TRUE (settings.getFile().replaceWithText (content));
        }

        auto& properties = settings.open();
        EXPECT_EQ (properties.getAllProperties().size(), 0);

        juce::OZStandalonePluginHolder holder (&properties);
        EXPECT_TRUE ((bool) holder.shouldMuteInput.getValue());
        EXPECT_TRUE (holder.muteInput.load());
        EXPECT_TRUE (hasDefaultParameters (*holder.processor));
    }
}

TEST (StandaloneSettings, FileHoldsEveryKeyInTheXmlPropertiesFormat)
{
    TemporarySettings settings;
    auto& properties = settings.open();

    {
        juce::OZStandalonePluginHolder holder (&properties);
        holder.savePluginState();
    }

    ASSERT_TRUE (properties.saveIfNeeded());

    const auto xml = juce::parseXML (settings.getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    juce::StringArray keys;

    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        keys.add (value->getStringAttribute ("name"));

    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "audioSetup,filterState,shouldMuteInput");
}
