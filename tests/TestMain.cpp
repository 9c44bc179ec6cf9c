#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
/** Runs the message loop until every call deferred so far with juce::Timer::callAfterDelay has
    run. The code under test defers calls by up to 100 ms (a restored state's notice), and one
    deferred call may defer another (50 ms each): each round defers a sentinel 60 ms and runs the
    loop until it has run, and JUCE's timers run in the order they fall due, so two rounds run
    everything due within 120 ms, whatever the machine's load. A call still pending when the
    process ends would never run, and what it holds would be reported as a leak. */
void runPendingDeferredCalls()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
        return;

    for (int round = 0; round < 2; ++round)
    {
        auto ran = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (60, [ran] { *ran = true; });
        const auto end = juce::Time::getMillisecondCounter() + 30000;

        while (!*ran && juce::Time::getMillisecondCounter() < end)
            messageManager->runDispatchLoopUntil (5);
    }

    // And the messages those calls posted.
    auto ran = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([ran] { *ran = true; });
    const auto end = juce::Time::getMillisecondCounter() + 30000;

    while (!*ran && juce::Time::getMillisecondCounter() < end)
        messageManager->runDispatchLoopUntil (5);
}

/** The whole test binary runs with a message manager, as a plug-in host would give it. */
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }

    void TearDown() override
    {
        runPendingDeferredCalls();
        initialiser.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
