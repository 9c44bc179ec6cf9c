/*  Heap allocations, locks and system calls inside processBlock.

    This binary replaces the global operator new / new[] (plain, nothrow and aligned) and, with
    glibc, malloc, calloc and realloc, and counts every call made on a thread while that thread
    has armed the counter. The tests arm it around processBlock only, so allocations of other
    threads (JUCE's timer thread, the message thread) and of the test's own set-up are not seen.

    processBlock must not allocate at all, in steady state and when it posts notifications (a step
    change, a controller action, a random draw): an allocation on the audio thread can block on
    the allocator's lock.

    The notification tests also count the locks processBlock takes (LockCounter) and, on an audio
    thread of their own, every system call it makes (SystemCallWatch): posting to the message
    thread must be nothing but stores into memory.

    The binary is not built with a sanitizer, whose own allocator and interceptors would conflict
    with these replacements. */

#include "LockCounter.h"
#include "MovingPlayHead.h"
#include "SystemCallWatch.h"
#include "TestHelpers.h"
#include "processor/TorvaneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>

//==============================================================================
namespace allocation_counter
{
thread_local bool armed = false;
thread_local long count = 0;

inline void noteAllocation() noexcept
{
    if (armed)
        ++count;
}

/** Counts the allocations made on this thread for as long as it lives. */
class Scope
{
public:
    Scope() noexcept
    {
        count = 0;
        armed = true;
    }

    ~Scope() noexcept { armed = false; }

    long allocations() const noexcept { return count; }

private:
    JUCE_DECLARE_NON_COPYABLE (Scope)
};
} // namespace allocation_counter

#if defined(__GLIBC__)
// glibc's own entry points, so that the replacements below can hand the work on to it.
extern "C" void* __libc_malloc (std::size_t) noexcept;
extern "C" void* __libc_calloc (std::size_t, std::size_t) noexcept;
extern "C" void* __libc_realloc (void*, std::size_t) noexcept;

extern "C" void* malloc (std::size_t size) noexcept
{
    allocation_counter::noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    allocation_counter::noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size) noexcept
{
    allocation_counter::noteAllocation();
    return __libc_realloc (pointer, size);
}

#define TORVANE_RAW_MALLOC __libc_malloc
#else
#define TORVANE_RAW_MALLOC std::malloc
#endif

namespace
{
// operator new counts once and takes its memory from the allocator below malloc's replacement,
// so a new is not counted twice.
void* allocate (std::size_t size)
{
    allocation_counter::noteAllocation();

    if (auto* pointer = TORVANE_RAW_MALLOC (size == 0 ? 1 : size))
        return pointer;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    allocation_counter::noteAllocation();
    void* pointer = nullptr;

    if (posix_memalign (&pointer, juce::jmax (sizeof (void*), (std::size_t) alignment),
                        size == 0 ? 1 : size) == 0)
        return pointer;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    allocation_counter::noteAllocation();
    return TORVANE_RAW_MALLOC (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}

// Declared by <new> only where sized deallocation is on (GCC's default, not clang's).
void operator delete (void* pointer, std::size_t) noexcept;
void operator delete[] (void* pointer, std::size_t) noexcept;
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept;

void operator delete (void* pointer) noexcept
{
    std::free (pointer);
}
void operator delete[] (void* pointer) noexcept
{
    std::free (pointer);
}
void operator delete (void* pointer, std::size_t) noexcept
{
    std::free (pointer);
}
void operator delete[] (void* pointer, std::size_t) noexcept
{
    std::free (pointer);
}
void operator delete (void* pointer, std::align_val_t) noexcept
{
    std::free (pointer);
}
void operator delete[] (void* pointer, std::align_val_t) noexcept
{
    std::free (pointer);
}
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free (pointer);
}
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free (pointer);
}
void operator delete (void* pointer, const std::nothrow_t&) noexcept
{
    std::free (pointer);
}
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept
{
    std::free (pointer);
}

//==============================================================================
namespace
{
enum class Transport
{
    playingWithinOneStep, // moving play head, slow enough to stay on one step
    playingHeldPosition,  // playing, but the position does not move
    stopped,
    noPlayHead // the standalone program's path: the clock, not processBlock, moves the sequence
};

enum class Midi
{
    none,
    nonMatching,        // notes, bends, program changes, controllers mapped to nothing or below 127
    otherChannel,       // controllers that would fire, on a channel the filter does not let through
    longSystemExclusive // a sysex longer than a MIDI message stores inline
};

struct Scenario
{
    std::string name;
    int channels;
    int preparedSize;
    int hostBlockSize;
    Transport transport = Transport::playingWithinOneStep;
    Midi midi = Midi::nonMatching;
    bool dottedStep = false;
    float dryWet = 1.0f;
    float smoother = 0.5f;
};

void PrintTo (const Scenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

void setParameter (TorvaneAudioProcessor& processor, const char* id, float value)
{
    ASSERT_TRUE (testing_helpers::setParameter (processor, id, value)) << id;
}

/** Step levels and dots, the controller mapping an editor writes (controller i + 1 for action i)
    and the channel filter. */
void writeState (TorvaneAudioProcessor& processor, const Scenario& scenario, int channelSelector)
{
    auto& state = processor.parameters.state;

    for (int i = 0; i < StateKeys::numSteps; ++i)
    {
        state.setProperty (StateKeys::fader (i), (double) (i % 8) / 7.0, nullptr);
        state.setProperty (StateKeys::dots (i), scenario.dottedStep && i == 0, nullptr);
    }

    for (int i = 0; i < StateKeys::numActions; ++i)
        state.setProperty (StateKeys::ccStates (i), i + 1, nullptr);

    state.setProperty (StateKeys::channelSelector, channelSelector, nullptr);
}

juce::MidiBuffer makeMidi (Midi kind, int blockSize)
{
    juce::MidiBuffer midi;
    const auto at = [blockSize] (int i) { return (i * 7) % blockSize; };

    switch (kind)
    {
        case Midi::none:
            break;

        case Midi::nonMatching:
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), at (0));
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 100, 127), at (1)); // unmapped
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 126), at (2));   // dice needs 127
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 13, 64), at (3));   // neither 0 nor 127
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), at (4));
            midi.addEvent (juce::MidiMessage::programChange (1, 5), at (5));
            midi.addEvent (juce::MidiMessage::channelPressureChange (1, 40), at (6));
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), at (7));
            break;

        case Midi::otherChannel:
            // With the filter on channel 4 these never reach the action table.
            for (int controller = 1; controller <= 34; ++controller)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 127), at (controller));
            break;

        case Midi::longSystemExclusive:
        {
            juce::uint8 body[32];

            for (int i = 0; i < (int) sizeof (body); ++i)
                body[i] = (juce::uint8) i;

            midi.addEvent (juce::MidiMessage::createSysExMessage (body, (int) sizeof (body)), at (0));
            break;
        }
    }

    return midi;
}

/** Prepares a processor for the scenario, lets it settle, then expects no allocation over many
    blocks in which the step stays the same. */
void expectNoAllocationsInSteadyState (const Scenario& scenario)
{
    constexpr double sampleRate = 44100.0;

    TorvaneAudioProcessor processor;

    if (scenario.channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (processor.setBusesLayout (mono));
    }

    ASSERT_EQ (processor.getTotalNumOutputChannels(), scenario.channels);

    // With an editor open every matching controller would post its action, so a message that
    // slipped through the filters would show up as an allocation.
    processor.editorOpen = true;
    writeState (processor, scenario, scenario.midi == Midi::otherChannel ? 5 : 1);
    setParameter (processor, "dryWet", scenario.dryWet);
    setParameter (processor, "smoother", scenario.smoother);

    // A tempo of 1 BPM at "1/16" makes one step last 15 seconds, so a moving play head stays
    // inside step 0 for the whole of a test.
    MovingPlayHead playHead;
    playHead.bpm = 1.0;
    playHead.sampleRate = sampleRate;
    playHead.playing = scenario.transport != Transport::stopped;
    playHead.moving = scenario.transport == Transport::playingWithinOneStep;
    // A held position in the middle of a step, so that rounding cannot move it to the next one.
    playHead.startPpq = scenario.transport == Transport::playingHeldPosition ? 2.6 : 0.0;

    if (scenario.transport != Transport::noPlayHead)
        processor.setPlayHead (&playHead);

    processor.prepareToPlay (sampleRate, scenario.preparedSize);

    juce::AudioBuffer<float> buffer (scenario.channels, scenario.hostBlockSize);
    const auto midi = makeMidi (scenario.midi, scenario.hostBlockSize);
    juce::int64 phase = 0;

    const auto fillBuffer = [&]
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.031f * (float) (phase + i) + (float) c));

        phase += buffer.getNumSamples();
    };

    const auto processOne = [&]
    {
        auto blockMidi = midi;
        fillBuffer();
        long allocations = 0;

        {
            const allocation_counter::Scope counting;
            processor.processBlock (buffer, blockMidi);
            allocations = counting.allocations();
        }

        playHead.samples += buffer.getNumSamples();
        return allocations;
    };

    // The first blocks start the transport, post the first step and let the smoothed cutoff and
    // the wet gain settle: not steady state yet.
    for (int i = 0; i < 4; ++i)
        processOne();

    const auto initialStep = processor.currentStep.load();
    const auto blocksToCount = juce::jmax (32, 16384 / scenario.hostBlockSize);
    long allocations = 0;

    for (int i = 0; i < blocksToCount; ++i)
        allocations += processOne();

    EXPECT_EQ (allocations, 0) << "over " << blocksToCount << " blocks of " << scenario.hostBlockSize;
    EXPECT_EQ (processor.currentStep.load(), initialStep) << "the step moved, so this was no steady state";

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));

    processor.setPlayHead (nullptr);
}

class SteadyStateAllocations : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (SteadyStateAllocations, ProcessBlockAllocatesNothing)
{
    expectNoAllocationsInSteadyState (GetParam());
}

std::vector<Scenario> steadyStateScenarios()
{
    std::vector<Scenario> scenarios;

    // Every block size from a single sample to 4096, stereo, transport running inside one step,
    // with MIDI that matches no action.
    for (const auto size : { 1, 2, 3, 7, 64, 256, 511, 512, 1024, 4096 })
        scenarios.push_back ({ "stereo_" + std::to_string (size), 2, size, size });

    const std::vector<Scenario> others {
        { "mono_1", 1, 1, 1 },
        { "mono_512", 1, 512, 512 },
        { "mono_4096", 1, 4096, 4096 },
        { "hostBlockLargerThanPrepared_1_to_7", 2, 1, 7 },
        { "hostBlockLargerThanPrepared_64_to_65", 2, 64, 65 },
        { "hostBlockLargerThanPrepared_512_to_4096", 2, 512, 4096 },
        { "monoHostBlockLargerThanPrepared_256_to_1024", 1, 256, 1024 },
        { "hostBlockSmallerThanPrepared_4096_to_3", 2, 4096, 3 },
        { "noMidi", 2, 512, 512, Transport::playingWithinOneStep, Midi::none },
        { "controllersOnAFilteredChannel", 2, 512, 512, Transport::playingWithinOneStep, Midi::otherChannel },
        { "playingHeldPosition", 2, 512, 512, Transport::playingHeldPosition },
        { "transportStopped", 2, 512, 512, Transport::stopped },
        { "noPlayHead", 2, 512, 512, Transport::noPlayHead },
        { "dottedStep", 2, 512, 512, Transport::playingWithinOneStep, Midi::nonMatching, true },
        { "halfWetSlowSmoother", 2, 64, 64, Transport::playingWithinOneStep, Midi::nonMatching, false, 0.5f,
          1.0f },
        { "dryOnly", 2, 256, 256, Transport::playingWithinOneStep, Midi::nonMatching, false, 0.0f },
    };

    scenarios.insert (scenarios.end(), others.begin(), others.end());
    return scenarios;
}

INSTANTIATE_TEST_SUITE_P (Torvane, SteadyStateAllocations, ::testing::ValuesIn (steadyStateScenarios()),
                          [] (const ::testing::TestParamInfo<Scenario>& row)
                          { return std::string (row.param.name); });

/*  A system-exclusive message longer than eight bytes does not fit inside a juce::MidiMessage,
    so turning the event into one allocates; reading the event's bytes in place does not. */
TEST (SteadyStateAllocationsWithSysex, LongSystemExclusiveAllocatesNothing)
{
    expectNoAllocationsInSteadyState (
        { "longSystemExclusive", 2, 512, 512, Transport::playingWithinOneStep, Midi::longSystemExclusive });
}

//==============================================================================
// The counter itself: without these a zero above could mean that nothing was counted.

TEST (AllocationCounter, CountsNewAndMallocOnlyWhileArmed)
{
    {
        const allocation_counter::Scope counting;
        auto* single = new int (3);
        auto* array = new int[4];
        delete single;
        delete[] array;
        EXPECT_EQ (counting.allocations(), 2);
    }

#if defined(__GLIBC__)
    {
        const allocation_counter::Scope counting;
        void* volatile block = std::malloc (24);
        block = std::realloc (block, 48);
        std::free (block);
        EXPECT_EQ (counting.allocations(), 2);
    }
#endif

    // Disarmed: nothing counts, and a new scope starts from zero.
    auto* unseen = new int (1);
    delete unseen;
    const allocation_counter::Scope counting;
    EXPECT_EQ (counting.allocations(), 0);
}

TEST (AllocationCounter, CountsOnlyTheArmedThread)
{
    std::atomic<bool> go { false }, done { false };

    std::thread other (
        [&]
        {
            while (!go)
                std::this_thread::yield();

            for (int i = 0; i < 100; ++i)
                delete new int (i);

            done = true;
        });

    long allocations = -1;

    {
        const allocation_counter::Scope counting;
        go = true;

        while (!done)
            std::this_thread::yield();

        allocations = counting.allocations();
    }

    other.join();
    EXPECT_EQ (allocations, 0);
}

//==============================================================================
// JUCE's XML reader as the project patches it: a restored block's attribute value full of entities
// (a preset name of quotes, say) is read into a string made large enough once, not grown by one
// entity at a time, each step copying the value read so far: quadratic in the value's length.

TEST (JuceXmlReader, AnAttributeOfManyEntitiesIsReadWithoutAnAllocationPerEntity)
{
    constexpr int numEntities = 20000;
    const auto text =
        "<PARAMETERS name=\"" + juce::String::repeatedString ("&quot;&#127;", numEntities / 2) + "\"/>";
    std::unique_ptr<juce::XmlElement> xml;
    long allocations = -1;

    {
        const allocation_counter::Scope counting;
        xml = juce::parseXML (text);
        allocations = counting.allocations();
    }

    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name").length(), numEntities);
    EXPECT_LT (allocations, 100) << "reading " << numEntities << " entities";
}

/** What the notifications raised inside processBlock are about. */
enum class Raising
{
    stepChanges,       // a play head fast enough for a new step every few blocks
    controllerActions, // an editor is open and every block carries controllers that act
    infinityDraws,     // infinity mode over a two-step loop: a draw at every arrival at its start
    diceWithoutEditor  // "Random Dice" with no editor: the draw is handed to the message thread
};

struct NotificationScenario
{
    const char* name;
    Raising raising;
    bool ownAudioThread; // processBlock on a thread of its own, as hosts call it, or on this one
};

void PrintTo (const NotificationScenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

struct CountingListener : TorvaneAudioProcessor::Listener
{
    void stepPositionChanged (int step) override
    {
        ++steps;
        lastStep = step;
    }
    void randomStepsGenerated() override { ++draws; }
    void ccRandomDice() override { ++actions; }
    void ccDirection (int) override { ++actions; }
    void ccTypeOfFilter (int) override { ++actions; }
    void ccSmoother (int) override { ++actions; }
    void ccBypassAcross (bool) override { ++actions; }
    void ccPreset16() override { ++actions; }

    int steps = 0, draws = 0, actions = 0, lastStep = -2;
};

class NotificationPosting : public ::testing::TestWithParam<NotificationScenario>
{
};

/*  Step changes, controller actions, infinity draws and the dice reach the message thread
    while processBlock allocates nothing and takes no lock, whichever thread calls it; on a thread
    of its own, as hosts call it, it makes no system call either (a write that wakes the message
    thread, a futex behind a lock); and the notifications do arrive. */
TEST_P (NotificationPosting, ProcessBlockAllocatesNothingLocksNothingAndCallsNoSystemFunction)
{
    const auto& scenario = GetParam();
    constexpr int blockSize = 512, numBlocks = 96;

    TorvaneAudioProcessor processor;
    CountingListener listener;
    processor.addListener (&listener);

    MovingPlayHead playHead;
    playHead.bpm = scenario.raising == Raising::stepChanges || scenario.raising == Raising::infinityDraws
                       ? 240.0 // "1/16": a new step every 2756.25 samples
                       : 1.0;
    processor.setPlayHead (&playHead);

    Scenario state { "notifications", 2, blockSize, blockSize };
    writeState (processor, state, 1);
    processor.setLoopRangeFields (0, 2);
    setParameter (processor, "infinityButton", scenario.raising == Raising::infinityDraws ? 1.0f : 0.0f);
    processor.editorOpen = scenario.raising == Raising::controllerActions;
    processor.prepareToPlay (44100.0, blockSize);

    // Controllers i + 1 drive action i: dice, direction, filter type, smoother, "Bypas Across" and
    // the last preset, several per block.
    juce::MidiBuffer midi;

    if (scenario.raising == Raising::controllerActions)
        for (const auto controller : { 1, 2, 4, 5, 13, 34 })
            midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 127), controller);
    else if (scenario.raising == Raising::diceWithoutEditor)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);

    juce::AudioBuffer<float> buffer (2, blockSize);
    long allocations = 0;
    int locks = 0, systemCalls = 0;
    bool watched = false;
    std::string firstSystemCalls;

    const auto processAll = [&] (bool watchSystemCalls)
    {
        watched = watchSystemCalls && SystemCallWatch::watchThisThread();

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.25f * std::sin (0.01f * (float) (block * blockSize + i)));

            auto blockMidi = midi;
            {
                SystemCallWatch::Scope calling;
                const LockCounter::Scope locking;
                const allocation_counter::Scope counting;
                processor.processBlock (buffer, blockMidi);
                allocations += counting.allocations();
                locks += locking.locks();
                systemCalls += calling.calls();

                if (calling.calls() > 0 && firstSystemCalls.empty())
                    firstSystemCalls = calling.describe();
            }

            playHead.samples += blockSize;
        }
    };

    if (scenario.ownAudioThread)
    {
        std::thread audio (processAll, true);
        audio.join();
        EXPECT_TRUE (watched) << "the system calls of the audio thread could not be watched";
    }
    else
    {
        processAll (false);
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
    EXPECT_EQ (systemCalls, 0) << "first calls: " << firstSystemCalls;

    // Delivered, all of them, on the message thread.
    switch (scenario.raising)
    {
        case Raising::stepChanges:
            EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listener.steps >= 1; })) << listener.steps;
            EXPECT_TRUE (
                testing_helpers::pumpUntil ([&] { return listener.lastStep == processor.currentStep; }))
                << listener.lastStep;
            break;
        case Raising::controllerActions:
            EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listener.actions == 6 * numBlocks; }))
                << listener.actions;
            break;
        case Raising::infinityDraws:
            EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listener.draws >= 7; })) << listener.draws;
            break;
        case Raising::diceWithoutEditor:
            EXPECT_TRUE (testing_helpers::pumpUntil ([&] { return listener.draws == numBlocks; }))
                << listener.draws;
            break;
    }

    processor.setPlayHead (nullptr);
    processor.removeListener (&listener);
}

INSTANTIATE_TEST_SUITE_P (
    Torvane, NotificationPosting,
    ::testing::Values (
        NotificationScenario { "stepChanges", Raising::stepChanges, false },
        NotificationScenario { "stepChangesOnAnAudioThread", Raising::stepChanges, true },
        NotificationScenario { "controllerActions", Raising::controllerActions, false },
        NotificationScenario { "controllerActionsOnAnAudioThread", Raising::controllerActions, true },
        NotificationScenario { "infinityDraws", Raising::infinityDraws, false },
        NotificationScenario { "infinityDrawsOnAnAudioThread", Raising::infinityDraws, true },
        NotificationScenario { "diceWithoutEditor", Raising::diceWithoutEditor, false },
        NotificationScenario { "diceWithoutEditorOnAnAudioThread", Raising::diceWithoutEditor, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// The two watches themselves: without these a zero above could mean that nothing was seen.

TEST (SystemCallWatch, CountsEveryCallOfTheWatchedThreadWhileArmedAndTheCallsStillWork)
{
    int ends[2];
    ASSERT_EQ (::pipe (ends), 0);
    std::atomic<bool> otherThreadWrote { false };
    int armedCalls = -1, disarmedCalls = -1;
    std::string described;
    bool watched = false;
    char received[2] {};

    std::thread watchedThread (
        [&]
        {
            watched = SystemCallWatch::watchThisThread();

            {
                SystemCallWatch::Scope calling;
                [[maybe_unused]] auto written = ::write (ends[1], "a", 1);
                ::sched_yield();
                armedCalls = calling.calls();
                described = calling.describe();
            }

            // Disarmed the thread goes on working, its calls passed through and not counted.
            [[maybe_unused]] auto written = ::write (ends[1], "b", 1);
            SystemCallWatch::Scope fresh;
            disarmedCalls = fresh.calls();
        });
    watchedThread.join();

    // Another thread is never watched.
    std::thread other (
        [&]
        {
            SystemCallWatch::Scope calling;
            [[maybe_unused]] auto written = ::write (ends[1], "", 0);
            otherThreadWrote = calling.calls() == 0;
        });
    other.join();

    ASSERT_TRUE (watched);
    EXPECT_EQ (armedCalls, 2);
    EXPECT_EQ (described, "write, sched_yield");
    EXPECT_EQ (disarmedCalls, 0);
    EXPECT_TRUE (otherThreadWrote);
    EXPECT_EQ (::read (ends[0], received, 2), 2);
    EXPECT_EQ (std::string (received, 2), "ab");
    ::close (ends[0]);
    ::close (ends[1]);
}

TEST (LockCounter, CountsTheLocksOfTheArmedThreadOnly)
{
    juce::CriticalSection section;
    std::mutex mutex;
    int counted = -1, elsewhere = -1;

    {
        const LockCounter::Scope locking;
        {
            const juce::ScopedLock lock (section);
        }
        {
            const std::lock_guard<std::mutex> lock (mutex);
        }
        {
            const juce::ScopedTryLock lock (section);
        }
        counted = locking.locks();
    }

    std::thread other ([&] { const std::lock_guard<std::mutex> lock (mutex); });

    {
        const LockCounter::Scope locking;
        other.join();
        elsewhere = locking.locks();
    }

    EXPECT_EQ (counted, 3);
    EXPECT_EQ (elsewhere, 0);
}
} // namespace
