#pragma once

#include "ui/DesktopTestWindow.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** The built bundle folder, Torvane_64.vst3. */
inline juce::File torvaneBundle()
{
    return juce::File (juce::File (TORVANE_VST3_BUNDLE).getFullPathName());
}

/** What JUCE's VST3 hosting is given: the bundle folder on Linux; on Windows JUCE 7.0.5 opens
    the module file inside the bundle directly, as hosts that scan for single-file modules do. */
inline juce::File torvaneModuleForHosting()
{
#if JUCE_WINDOWS
    return torvaneBundle().getChildFile ("Contents/x86_64-win/Torvane_64.vst3");
#else
    return torvaneBundle();
#endif
}

/** Loads the built Torvane_64.vst3 through JUCE's own VST3 hosting, as a host would. */
inline std::unique_ptr<juce::AudioPluginInstance> loadTorvane (double sampleRate = 44100.0,
                                                               int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, torvaneModuleForHosting().getFullPathName());

    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

/** The plug-in's own state inside the state JUCE's VST3 hosting keeps for it. The host's block is
    an XML element whose "IComponent" child holds, in base64, what the plug-in's component wrote:
    the plug-in's own block (magic number, length, one line of XML, a zero byte) followed by the
    wrapper's private data. */
struct HostedPluginState
{
    explicit HostedPluginState (juce::AudioPluginInstance& p)
        : plugin (p)
    {
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

        if (auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr)
        {
            componentState.fromBase64Encoding (component->getAllSubText());

            if (componentState.getSize() > 9)
            {
                ownSize =
                    juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (componentState.begin() + 4) + 9,
                                componentState.getSize());
                own = juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) ownSize);
            }
        }
    }

    /** Hands the state back with `own` as the plug-in's block, the wrapper's data kept as it was. */
    void restore()
    {
        ASSERT_NE (own, nullptr);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*own, block);
        restore (block);
    }

    /** Hands the state back with these bytes as the plug-in's block, readable or not, the
        wrapper's data kept as it was. */
    void restore (const juce::MemoryBlock& ownBlock)
    {
        ASSERT_NE (head, nullptr);
        juce::MemoryBlock rebuilt (ownBlock);
        rebuilt.append (componentState.begin() + ownSize, componentState.getSize() - ownSize);

        auto* component = head->getChildByName ("IComponent");
        component->deleteAllTextElements();
        component->addTextElement (rebuilt.toBase64Encoding());

        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (*head, hostState);
        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    }

    juce::AudioPluginInstance& plugin;
    std::unique_ptr<juce::XmlElement> head, own;
    juce::MemoryBlock componentState;
    size_t ownSize = 0;
};

/** The plug-in's view in a host window on the display, taken off the display before it closes:
    JUCE's host-side embedding on Linux posts calls to itself on the configure events of the
    plug-in's window without guarding against its own deletion. */
struct HostedPluginWindow
{
    /** `beforeShowing` runs once the window is on the desktop, before it is shown. */
    explicit HostedPluginWindow (juce::AudioPluginInstance& plugin,
                                 const std::function<void (juce::Component&)>& beforeShowing = {})
        : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (20, 20);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);

            if (beforeShowing)
                beforeShowing (*editor);

            editor->setVisible (true);
        }
    }

    ~HostedPluginWindow()
    {
        if (editor != nullptr && editor->isOnDesktop())
        {
            editor->removeFromDesktop();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        }

        if (editor != nullptr)
            if (auto* processor = editor->getAudioProcessor())
                processor->editorBeingDeleted (editor.get());
    }

    // Windows of other test processes on the same display would lie over this one and take its
    // pointer; it holds the display while it is up (made before the window, let go after it).
    ui_testing::ScopedDisplayLock displayLock;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
