#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An empty component: only its bounds matter, as the place where the owner paints a shadow
    (along the right and bottom edges of the step faders). */
class OZImproveShadowsOject : public juce::Component
{
public:
    OZImproveShadowsOject() = default;
    ~OZImproveShadowsOject() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZImproveShadowsOject)
};
