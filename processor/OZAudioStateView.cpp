/*
 * Keeps atomic copies of the state tree's step levels, dot flags, controller mappings and channel
 * selector so that the audio thread can read them without touching the tree. The constructor fills
 * every copy and then listens to the tree. A property write on the root tree refreshes the one
 * copy it names, and a redirect refreshes them all. Getters given an index out of range return 0
 * or false.
 */
#include "OZAudioStateView.h"

#include "StateBlock.h"

namespace
{
bool isStep (int step) noexcept
{
    return juce::isPositiveAndBelow (step, OZAudioStateView::numSteps);
}
} // namespace

OZAudioStateView::OZAudioStateView (juce::ValueTree& stateToWatch)
    : state (stateToWatch)
{
    // Filled before listening, so the getters hold the tree's current values from the start rather
    // than the zero defaults.
    refreshAll();
    state.addListener (this);
}

OZAudioStateView::~OZAudioStateView()
{
    state.removeListener (this);
}

float OZAudioStateView::getFader (int step) const noexcept
{
    // Relaxed ordering is enough here because each value is read on its own and no other value is
    // published along with it.
    return isStep (step) ? faders[(size_t) step].load (std::memory_order_relaxed) : 0.0f;
}

bool OZAudioStateView::getDot (int step) const noexcept
{
    return isStep (step) && dots[(size_t) step].load (std::memory_order_relaxed);
}

int OZAudioStateView::getControllerForAction (int actionIndex) const noexcept
{
    return juce::isPositiveAndBelow (actionIndex, numActions)
               ? controllers[(size_t) actionIndex].load (std::memory_order_relaxed)
               : 0;
}

void OZAudioStateView::refreshAll()
{
    for (int i = 0; i < numSteps; ++i)
    {
        faders[(size_t) i].store (StateBlock::readLevel (state.getProperty (StateKeys::fader (i))),
                                  std::memory_order_relaxed);
        dots[(size_t) i].store (StateBlock::readFlag (state.getProperty (StateKeys::dots (i))),
                                std::memory_order_relaxed);
    }

    for (int i = 0; i < numActions; ++i)
        controllers[(size_t) i].store (StateBlock::readInt (state.getProperty (StateKeys::ccStates (i))),
                                       std::memory_order_relaxed);

    channelSelector.store (StateBlock::readInt (state.getProperty (StateKeys::channelSelector)),
                           std::memory_order_relaxed);
}

void OZAudioStateView::refreshProperty (const juce::Identifier& property)
{
    // The channel selector has no index, so it is matched by name and returns before the index
    // lookups are tried.
    if (property == StateKeys::channelSelector)
    {
        channelSelector.store (StateBlock::readInt (state.getProperty (property)), std::memory_order_relaxed);
        return;
    }

    // Each index lookup yields a negative number for a property of another kind. A property that
    // matches none of the kinds changes no copy.
    if (const auto i = StateKeys::faderIndex (property); i >= 0)
        faders[(size_t) i].store (StateBlock::readLevel (state.getProperty (property)),
                                  std::memory_order_relaxed);
    else if (const auto d = StateKeys::dotsIndex (property); d >= 0)
        dots[(size_t) d].store (StateBlock::readFlag (state.getProperty (property)),
                                std::memory_order_relaxed);
    else if (const auto c = StateKeys::ccStatesIndex (property); c >= 0)
        controllers[(size_t) c].store (StateBlock::readInt (state.getProperty (property)),
                                       std::memory_order_relaxed);
}

void OZAudioStateView::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Changes inside children (the parameters, the presets) are not ours.
    if (tree == state)
        refreshProperty (property);
}

// JUCE calls this when the watched ValueTree is made to refer to a different shared object, such
// as a restored state. Every copy is then re-read, since any value may differ.
void OZAudioStateView::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree == state)
        refreshAll();
}
