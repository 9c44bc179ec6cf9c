/*
 * Pins down the exact bounds of each child in seven controls: the filter-type buttons, direction
 * buttons, bypass buttons, infinity buttons, wet image and both bar sliders. expectLayout resizes
 * a control, which lays out its children, then finds each named child through a lambda the test
 * supplies and compares bounds exactly. The map-based lambdas use at(), so a misspelt name throws
 * and fails the test rather than checking the wrong child.
 */
#include "ui/components/OZBypassButtons.h"
#include "ui/components/OZDryWetSlider.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/components/OZSquenceDirectionButtons.h"
#include "ui/components/OZTypeOfFilterButton.h"
#include "ui/components/OZWetImage.h"
#include "ui/components/TorvaneRangeSlider.h"

#include <gtest/gtest.h>

// Every child's rectangle at the component sizes the editor gives at 1024 x 768 and at its
// collapsed 820 x 615.

namespace
{
using R = juce::Rectangle<int>;

// One row: a child's name as the lookup lambda knows it, and the bounds it must have in its
// parent's coordinates.
struct Expected
{
    const char* child;
    R bounds;
};

template <typename ComponentType>
void expectLayout (ComponentType& c, int w, int h, std::initializer_list<Expected> rows,
                   std::function<juce::Component&(ComponentType&, const std::string&)> find)
{
    // JUCE lays the children out again only when the size actually changes, which is why each
    // test's two calls use different sizes.
    c.setSize (w, h);

    for (auto& row : rows)
        EXPECT_EQ (find (c, row.child).getBounds(), row.bounds) << row.child << " at " << w << " x " << h;
}
} // namespace

TEST (ControlsGeometry, FilterTypeButtons)
{
    auto find = [] (OZTypeOfFilterButton& f, const std::string& name) -> juce::Component&
    {
        const std::map<std::string, juce::Component*> children = {
            { "hpBackground", &f.hpBackground }, { "bpBackground", &f.bpBackground },
            { "lpBackground", &f.lpBackground }, { "hpButton", f.hpButton.get() },
            { "bpButton", f.bpButton.get() },    { "lpButton", f.lpButton.get() },
            { "hpMarker", f.hpMarker.get() },    { "bpMarker", f.bpMarker.get() },
            { "lpMarker", f.lpMarker.get() },
        };
        // at() throws std::out_of_range for an unknown name, and GoogleTest reports that as a
        // failure.
        return *children.at (name);
    };

    OZTypeOfFilterButton filter;
    // The template argument is spelled out because a lambda cannot be deduced into the
    // std::function parameter.
    expectLayout<OZTypeOfFilterButton> (filter, 153, 174,
                                        { { "hpBackground", R (15, 32, 50, 31) },
                                          { "bpBackground", R (15, 72, 50, 31) },
                                          { "lpBackground", R (15, 113, 50, 31) },
                                          { "hpButton", R (27, 32, 26, 31) },
                                          { "bpButton", R (27, 72, 26, 31) },
                                          { "lpButton", R (27, 113, 26, 31) },
                                          { "hpMarker", R (0, 46, 6, 6) },
                                          { "bpMarker", R (0, 86, 6, 6) },
                                          { "lpMarker", R (0, 127, 6, 6) } },
                                        find);
    // The buttons stay centred in their backgrounds. At this size (40 - 22) / 2 = 9 gives 12 + 9 =
    // 21; at the full size (50 - 26) / 2 = 12 gives 15 + 12 = 27.
    expectLayout<OZTypeOfFilterButton> (filter, 123, 140,
                                        { { "hpBackground", R (12, 26, 40, 25) },
                                          { "bpBackground", R (12, 58, 40, 25) },
                                          { "lpBackground", R (12, 91, 40, 25) },
                                          { "hpButton", R (21, 26, 22, 25) },
                                          { "bpButton", R (21, 58, 22, 25) },
                                          { "lpButton", R (21, 91, 22, 25) },
                                          { "hpMarker", R (0, 37, 5, 5) },
                                          { "bpMarker", R (0, 69, 5, 5) },
                                          { "lpMarker", R (0, 102, 5, 5) } },
                                        find);
}

TEST (ControlsGeometry, DirectionButtons)
{
    auto find = [] (OZSquenceDirectionButtons& d, const std::string& name) -> juce::Component&
    {
        const std::map<std::string, juce::Component*> children = {
            { "forwardBackground", d.forwardBackground.get() },
            { "pingPongBackground", d.pingPongBackground.get() },
            { "backwardBackground", d.backwardBackground.get() },
            { "forwardButton", d.forwardButton.get() },
            { "pingPongButton", d.pingPongButton.get() },
            { "backwardButton", d.backwardButton.get() },
        };
        return *children.at (name);
    };

    OZSquenceDirectionButtons direction;
    expectLayout<OZSquenceDirectionButtons> (direction, 124, 139,
                                             { { "forwardBackground", R (19, 15, 27, 27) },
                                               { "pingPongBackground", R (0, 55, 27, 27) },
                                               { "backwardBackground", R (19, 95, 27, 27) },
                                               { "forwardButton", R (22, 18, 21, 21) },
                                               { "pingPongButton", R (3, 58, 21, 21) },
                                               { "backwardButton", R (22, 98, 21, 21) } },
                                             find);
    // Each button sits 3 pixels inside its background on every side at both sizes: for example 16
    // + 3 = 19, and 22 - 6 = 16.
    expectLayout<OZSquenceDirectionButtons> (direction, 100, 112,
                                             { { "forwardBackground", R (16, 12, 22, 22) },
                                               { "pingPongBackground", R (0, 44, 22, 22) },
                                               { "backwardBackground", R (16, 77, 22, 22) },
                                               { "forwardButton", R (19, 15, 16, 16) },
                                               { "pingPongButton", R (3, 47, 16, 16) },
                                               { "backwardButton", R (19, 80, 16, 16) } },
                                             find);
}

TEST (ControlsGeometry, BypassInfinityAndWetImage)
{
    auto findBypass = [] (OZBypassButtons& b, const std::string& name) -> juce::Component&
    { return name == "switchButton" ? *b.switchButton : *b.acrossButton; };
    auto findInfinity = [] (OZInfiniteButtons& i, const std::string& name) -> juce::Component&
    { return name == "infinityToggle" ? static_cast<juce::Component&> (*i.infinityToggle) : *i.slider; };
    // OZWetImage has a single child, so the name is not looked at.
    auto findWet = [] (OZWetImage& w, const std::string&) -> juce::Component& { return *w.button; };

    OZBypassButtons bypass;
    expectLayout<OZBypassButtons> (
        bypass, 87, 31, { { "switchButton", R (3, 3, 46, 25) }, { "acrossButton", R (57, 6, 27, 19) } },
        findBypass);
    // acrossBounds is a float rectangle that equals the across button's integer bounds at both
    // sizes.
    EXPECT_EQ (bypass.acrossBounds, juce::Rectangle<float> (57.0f, 6.0f, 27.0f, 19.0f));
    expectLayout<OZBypassButtons> (
        bypass, 69, 25, { { "switchButton", R (2, 2, 37, 21) }, { "acrossButton", R (46, 5, 21, 15) } },
        findBypass);
    EXPECT_EQ (bypass.acrossBounds, juce::Rectangle<float> (46.0f, 5.0f, 21.0f, 15.0f));

    OZInfiniteButtons infinity;
    expectLayout<OZInfiniteButtons> (
        infinity, 87, 31, { { "infinityToggle", R (3, 0, 52, 31) }, { "slider", R (57, 6, 27, 19) } },
        findInfinity);
    expectLayout<OZInfiniteButtons> (
        infinity, 69, 25, { { "infinityToggle", R (2, 0, 41, 25) }, { "slider", R (45, 5, 21, 15) } },
        findInfinity);

    OZWetImage wet;
    // A 4-pixel margin at 31 (31 - 8 = 23) and a 3-pixel margin at 25 (25 - 6 = 19).
    expectLayout<OZWetImage> (wet, 31, 31, { { "button", R (4, 4, 23, 23) } }, findWet);
    expectLayout<OZWetImage> (wet, 25, 25, { { "button", R (3, 3, 19, 19) } }, findWet);
}

TEST (ControlsGeometry, BarSlidersCoverTheirComponent)
{
    struct Case
    {
        int w, h;
    };

    // Filter sliders 179 x 31 and 143 x 25; dry/wet 194 x 31 and 155 x 25.
    for (auto [w, h] : { std::pair { 179, 31 }, { 143, 25 } })
    {
        TorvaneRangeSlider range ("Resonance");
        range.setSize (w, h);
        // The slider takes the whole component at both sizes, so the bar and anything drawn on it
        // cover the full area.
        EXPECT_EQ (range.slider->getBounds(), R (0, 0, w, h));
        EXPECT_TRUE (range.slider->isVisible());
    }

    for (auto [w, h] : { std::pair { 194, 31 }, { 155, 25 } })
    {
        OZDryWetSlider dryWet;
        dryWet.setSize (w, h);
        // The dry/wet slider likewise fills its whole component at both of its sizes.
        EXPECT_EQ (dryWet.slider->getBounds(), R (0, 0, w, h));
    }
}
