#include "TorvaneAudioProcessor.h"

#include "PresetNameCodec.h"
#include "StateBlock.h"
#include "StateKeys.h"

// The state block: saving the state tree, restoring it with its delayed notification, the
// preset children, and telling the host of the tree's edits outside the parameters.

namespace
{

/** Calls on the message thread once the hi-res millisecond counter has reached the due time.
    JUCE's timer thread counts a new timer's delay from its own last wake-up, which may lie
    before the timer was started, so one delay can end a little early: whatever is left is
    waited again. */
void callOnMessageThreadAt (double dueMs, std::function<void()> call)
{
    const auto left = dueMs - juce::Time::getMillisecondCounterHiRes();

    if (left <= 0.0)
    {
        call();
        return;
    }

    juce::Timer::callAfterDelay (juce::jmax (1, (int) std::ceil (left)),
                                 [dueMs, call = std::move (call)]() mutable
                                 { callOnMessageThreadAt (dueMs, std::move (call)); });
}
} // namespace

// Hosts call both from code that expects no exception (a VST3 host through a C interface): an
// exception thrown on the way, such as std::bad_alloc out of JUCE's readers and writers, or
// anything a listener the restore calls out to throws, whatever its type, is caught here. A block
// that makes anything throw is refused like any other unreadable block; a save that throws hands
// the host an empty block, which a restore refuses, rather than a cut one.

void TorvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    try
    {
        juce::ValueTree copy;

        {
            const juce::ScopedLock lock (stateLock);
            copy = parameters.copyState();
        }

        // Written straight from the copy: JUCE's XmlElement would cost the square of the properties.
        StateBlock::write (copy, destData);
    }
    catch (...)
    {
        destData.reset();
    }
}

void TorvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        const auto restored = StateBlock::readTree (data, sizeInBytes, parameters);

        if (!restored.isValid())
            return;

        const auto first = StateBlock::readLoopField (restored, StateKeys::loopRangeMin);
        const auto end = StateBlock::readLoopField (restored, StateKeys::loopRangeMax);

        {
            const juce::ScopedLock lock (stateLock);
            const auto previous = parameters.state;

            try
            {
                parameters.replaceState (restored);
            }
            catch (...)
            {
                // The replacement calls out to the tree's listeners, and through the parameter
                // state to the parameters' and the processor's: one that throws stops it halfway,
                // with the tree replaced and parameters still bound to the old one's children or
                // to none. The old tree goes back (a plain assignment, which keeps its undo
                // history), and JUCE's parameter state binds the parameters to it again (as far
                // as it gets, should a listener throw on the way back too).
                parameters.state = previous;
                throw;
            }

            loopStart = first;
            loopEnd = end;
        }

        // The listeners hear of the restore no sooner than 100 ms from now; the closure holds a
        // weak reference, so it does nothing once the processor is gone.
        callOnMessageThreadAt (juce::Time::getMillisecondCounterHiRes() + 100.0,
                               [self = juce::WeakReference<TorvaneAudioProcessor> (this)]
                               {
                                   if (auto* processor = self.get())
                                       processor->postNotification (stateRestoredNotice);
                               });
    }
    catch (...)
    {
    }
}

void TorvaneAudioProcessor::addPresetTree (const juce::String& name)
{
    if (name.isEmpty())
        return;

    auto tree = std::make_unique<juce::ValueTree> (PresetNameCodec::encode (name));

    const juce::ScopedLock lock (stateLock);
    parameters.state.appendChild (*tree, nullptr);
    presetTrees.push_back (std::move (tree));
}

//==============================================================================
TorvaneAudioProcessor::StateEditReport::StateEditReport (juce::AudioProcessor& processorToReportFor,
                                                         juce::ValueTree& stateToWatch)
    : processor (processorToReportFor)
    , state (stateToWatch)
{
    state.addListener (this);
}

TorvaneAudioProcessor::StateEditReport::~StateEditReport()
{
    state.removeListener (this);
    cancelPendingUpdate();
}

TorvaneAudioProcessor::StateEditReport::HoldToken::~HoldToken()
{
    auto* owner = report.get();

    if (owner != nullptr && --owner->holds == 0 && owner->pending)
        owner->triggerAsyncUpdate();
}

TorvaneAudioProcessor::StateEditReport::Hold TorvaneAudioProcessor::StateEditReport::hold()
{
    ++holds;
    auto token = std::make_shared<HoldToken>();
    token->report = this;
    return token;
}

void TorvaneAudioProcessor::StateEditReport::written (const juce::ValueTree& where)
{
    // The parameters' own children: the host hears of those changes from the parameters (and a
    // host's save writes their values into them on its own thread).
    if (where.hasType (StateKeys::parameterType) || quietScopes.load() > 0)
        return;

    pending = true;
    triggerAsyncUpdate();
}

void TorvaneAudioProcessor::StateEditReport::valueTreePropertyChanged (juce::ValueTree& tree,
                                                                       const juce::Identifier&)
{
    written (tree);
}

void TorvaneAudioProcessor::StateEditReport::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    written (child);
}

void TorvaneAudioProcessor::StateEditReport::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child,
                                                                    int)
{
    written (child);
}

void TorvaneAudioProcessor::StateEditReport::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    written (parent);
}

void TorvaneAudioProcessor::StateEditReport::handleAsyncUpdate()
{
    if (holds > 0 || !pending.exchange (false))
        return;

    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}.withNonParameterStateChanged (true));
}
