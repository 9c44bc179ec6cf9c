// A project saved on one platform must open on the other, so a state block written by the Linux
// module must load in the Windows module and the other way round. With TORVANE_STATE_EXCHANGE
// naming a folder, each platform's test host writes its own block there ("<platform>.state") and
// loads the blocks that the other platforms left. Without it there is nothing to exchange.
#include "HostTestHelpers.h"

namespace
{
#if JUCE_WINDOWS
constexpr const char* thisPlatform = "windows";
#else
constexpr const char* thisPlatform = "linux";
#endif

/** Parameter settings away from the defaults, as normalised values. */
struct Setting
{
    int index;
    float value;
};

constexpr Setting settings[] = {
    { 0, 0.0f },   // filter type
    { 1, 0.25f },  // filter range
    { 2, 0.8f },   // resonance
    { 3, 0.1f },   // smoother
    { 4, 0.3f },   // quantize
    { 5, 0.6f },   // sequence size
    { 7, 1.0f },   // infinity
    { 8, 0.5f },   // number before infinity
    { 9, 0.375f }, // dry/wet
    { 10, 1.0f },  // direction
};

juce::File exchangeFolder()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("TORVANE_STATE_EXCHANGE", {});
    return path.isEmpty() ? juce::File() : juce::File (path);
}

/** A loaded module with the settings applied; parameter changes reach it on the next block. */
std::unique_ptr<juce::AudioPluginInstance> loadWithSettings()
{
    auto plugin = loadTorvane (44100.0, 64);

    if (plugin == nullptr)
        return plugin;

    for (const auto& setting : settings)
        plugin->getParameters()[setting.index]->setValueNotifyingHost (setting.value);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    plugin->prepareToPlay (44100.0, 64);
    buffer.clear();
    plugin->processBlock (buffer, midi);
    return plugin;
}

TEST (CrossPlatformState, SavesABlockForTheOtherPlatform)
{
    const auto folder = exchangeFolder();

    if (folder == juce::File())
        GTEST_SKIP() << "TORVANE_STATE_EXCHANGE is not set";

    auto plugin = loadWithSettings();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile (juce::String (thisPlatform) + ".state")
                     .replaceWithData (saved.getData(), saved.getSize()));
}

TEST (CrossPlatformState, LoadsTheBlocksOtherPlatformsSaved)
{
    const auto folder = exchangeFolder();

    if (folder == juce::File())
        GTEST_SKIP() << "TORVANE_STATE_EXCHANGE is not set";

    auto reference = loadWithSettings();
    ASSERT_NE (reference, nullptr);

    int loaded = 0;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.state"))
    {
        if (file.getFileNameWithoutExtension() == thisPlatform)
            continue;

        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock block;
        ASSERT_TRUE (file.loadFileAsData (block));

        auto plugin = loadTorvane (44100.0, 64);
        ASSERT_NE (plugin, nullptr);
        plugin->setStateInformation (block.getData(), (int) block.getSize());

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (plugin->getParameters()[i]->getCurrentValueAsText(),
                       reference->getParameters()[i]->getCurrentValueAsText())
                << reference->getParameters()[i]->getName (100);

        // Saved again here, the block is the one the other platform wrote, byte for byte.
        juce::MemoryBlock again;
        plugin->getStateInformation (again);
        EXPECT_EQ (again, block);
        ++loaded;
    }

    EXPECT_GT (loaded, 0) << "no block from another platform in " << folder.getFullPathName();
}
} // namespace
