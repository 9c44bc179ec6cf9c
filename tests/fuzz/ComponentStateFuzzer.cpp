// libFuzzer target for the component state as a host hands it to the VST3 module: each input is
// given whole to IComponent::setState of JUCE's VST3 wrapper, compiled into this program with the
// plug-in as the module compiles it, so that what the wrapper reads before the processor (its
// private section at the end of the state, the stream it reads from) is fuzzed with the rest.
//
// The program acts as the host: it makes one component through the module's factory and keeps it
// for the run; the module runs JUCE's message thread itself, as in a host. Each input is restored
// after the component's fresh state, then saved; beyond the sanitizers, a saved state must restore
// and save to itself again, also when the stream hands its bytes over in small pieces, as some
// hosts' streams do.
//
// With TORVANE_WRITE_SEEDS=<folder> in the environment the program writes the seed corpus and
// exits: the component's own saved states (fresh, bypassed), and the state blocks of the folder
// that TORVANE_PROCESSOR_SEEDS names (the other state fuzzers' seeds) with the section the wrapper
// writes behind them, as they are and as the component saves them once restored.

#include "FuzzSupport.h"
#include "host/PiecewiseStream.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cstdlib>
#include <limits>

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

namespace
{
constexpr const char* target = "ComponentStateFuzzer";

/** The component of the module, made through its factory as a host makes it. */
class Component
{
public:
    Component()
    {
        factory = GetPluginFactory();
        Steinberg::PClassInfo info;

        if (factory == nullptr || factory->getClassInfo (0, &info) != Steinberg::kResultOk ||
            factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, (void**) &component) !=
                Steinberg::kResultOk ||
            component == nullptr || component->initialize (nullptr) != Steinberg::kResultOk)
            fuzz_support::fail (target, "the module makes no component");

        fresh = save();
    }

    ~Component()
    {
        component->terminate();
        component->release();
        factory->release();
    }

    void restore (const void* data, size_t size,
                  Steinberg::int32 piece = std::numeric_limits<Steinberg::int32>::max())
    {
        Steinberg::IPtr<vst3_testing::PiecewiseStream> stream (
            new vst3_testing::PiecewiseStream (data, size, piece), false);
        component->setState (stream);
    }

    void restore (const juce::MemoryBlock& block,
                  Steinberg::int32 piece = std::numeric_limits<Steinberg::int32>::max())
    {
        restore (block.getData(), block.getSize(), piece);
    }

    juce::MemoryBlock save()
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream (new Steinberg::MemoryStream(), false);

        if (component->getState (stream) != Steinberg::kResultOk)
            fuzz_support::fail (target, "the component does not save its state");

        return { stream->getData(), (size_t) stream->getSize() };
    }

    juce::MemoryBlock fresh;

private:
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
};

Component* kept = nullptr;

/** The section the wrapper writes behind the plug-in's own block: an int64 0, its private data
    (the host's bypass), the private data's size as an int64, "JUCEPrivateData". */
juce::MemoryBlock withSection (const juce::MemoryBlock& own, bool bypassed)
{
    juce::ValueTree privateData ("JUCEPrivateData");
    privateData.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream data;
    privateData.writeToStream (data);

    juce::MemoryOutputStream out;
    out.write (own.getData(), own.getSize());
    out.writeInt64 (0);
    out << data.getMemoryBlock();
    out.writeInt64 ((juce::int64) data.getDataSize());
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    const auto write = [&folder] (const juce::String& name, const juce::MemoryBlock& block)
    { folder.getChildFile (name).replaceWithData (block.getData(), block.getSize()); };

    write ("fresh.state", kept->fresh);
    kept->restore (withSection ({}, true));
    write ("bypassed.state", kept->save());

    if (const auto* from = std::getenv ("TORVANE_PROCESSOR_SEEDS"))
    {
        bool bypassed = false;

        for (const auto& file : juce::File::getCurrentWorkingDirectory().getChildFile (from).findChildFiles (
                 juce::File::findFiles, false))
        {
            juce::MemoryBlock own;
            file.loadFileAsData (own);
            const auto state = withSection (own, bypassed = !bypassed);
            write (file.getFileNameWithoutExtension() + ".state", state);

            kept->restore (kept->fresh);
            kept->restore (state);

            if (const auto saved = kept->save(); saved != kept->fresh)
                write (file.getFileNameWithoutExtension() + "-saved.state", saved);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    fuzz_support::addDictionary (argc, argv);
    fuzz_support::countAssertions();
    kept = new Component();

    // libFuzzer ends the process with exit(): the component is released first, which shuts the
    // module's JUCE down, so that the run ends without leaks.
    std::atexit (
        []
        {
            // The restores' delayed notifications, on the module's message thread, arrive first.
            juce::Thread::sleep (150);
            delete kept;
            kept = nullptr;
            fuzz_support::runState().assertions->printSummary();
        });

    if (const auto* folder = std::getenv ("TORVANE_WRITE_SEEDS"))
    {
        writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
        std::exit (0);
    }

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t maxState = 1 << 20;

    if (size > maxState)
        return -1;

    kept->restore (kept->fresh);
    kept->restore (data, size);
    const auto saved = kept->save();

    // What was saved restores to itself, whole or handed over in pieces.
    kept->restore (kept->fresh);
    kept->restore (saved, 100);

    if (kept->save() != saved)
        fuzz_support::fail (target, "a saved state does not restore to itself from a stream read in pieces");

    return 0;
}
