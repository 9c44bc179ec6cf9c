#include "editor/OZPanelAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Runs layout passes the way the window does (place from value, then step) until the slide
    stops, and returns the values each pass placed the panel at. */
std::vector<float> runSlide (OZPanelAnimation& slide)
{
    std::vector<float> placed;

    while (slide.active && placed.size() < 100)
    {
        placed.push_back (slide.value);
        slide.advance();
    }

    return placed;
}

TEST (PanelAnimation, StartsClosedAndAtRest)
{
    const OZPanelAnimation slide;
    EXPECT_FALSE (slide.active);
    EXPECT_EQ (slide.value, 0.0f);
    EXPECT_EQ (slide.target, 0.0f);
    EXPECT_EQ (slide.stepsLeft, 0);
}

struct SlideCase
{
    const char* name;
    float startValue;
    bool opening;
    size_t passes;
};

const SlideCase slideCases[] {
    { "open from closed", 0.0f, true, 16 },
    { "close from open", 1.0f, false, 21 },
    { "open a panel caught half-way", 0.4f, true, 16 },
    { "close a panel that is already closed", 0.0f, false, 21 },
    { "open a panel that is already open", 1.0f, true, 16 },
};

TEST (PanelAnimation, SlidesTakeTheirPassesAndEndOnTheTarget)
{
    for (const auto& c : slideCases)
    {
        OZPanelAnimation slide;
        slide.value = c.startValue;
        c.opening ? slide.startOpening() : slide.startClosing();

        const auto placed = runSlide (slide);
        const float target = c.opening ? 1.0f : 0.0f;

        ASSERT_EQ (placed.size(), c.passes) << c.name;
        EXPECT_EQ (placed.front(), c.startValue) << c.name << ": the first pass places the start";
        EXPECT_EQ (slide.value, target) << c.name;
        EXPECT_EQ (slide.stepsLeft, 0) << c.name;

        // Every pass moves the panel the same way, never past the target.
        for (size_t i = 1; i < placed.size(); ++i)
        {
            EXPECT_LE (std::abs (placed[i] - target), std::abs (placed[i - 1] - target) + 1.0e-6f) << c.name;
            EXPECT_GE (placed[i], -1.0e-6f) << c.name;
            EXPECT_LE (placed[i], 1.0f + 1.0e-6f) << c.name;
        }
    }
}

TEST (PanelAnimation, AnOpenReversesAHalfDoneCloseWhereThePanelIs)
{
    OZPanelAnimation slide;
    slide.startOpening();
    runSlide (slide);
    ASSERT_EQ (slide.value, 1.0f);

    slide.startClosing();
    for (int i = 0; i < 10; ++i)
        slide.advance();

    const float halfWay = slide.value;
    EXPECT_NEAR (halfWay, 0.5f, 1.0e-5f);

    slide.startOpening();
    const auto placed = runSlide (slide);
    ASSERT_EQ (placed.size(), 16u);
    EXPECT_EQ (placed.front(), halfWay) << "no jump back to either end";
    EXPECT_GT (placed[1], halfWay);
    EXPECT_EQ (slide.value, 1.0f);
}

TEST (PanelAnimation, ARestingSlideKeepsItsValue)
{
    // Left over from an earlier slide, the step must not creep into a slide at rest.
    OZPanelAnimation slide;
    slide.startOpening();
    runSlide (slide);

    for (int i = 0; i < 50; ++i)
        slide.advance();

    EXPECT_FALSE (slide.active);
    EXPECT_EQ (slide.value, 1.0f);
    EXPECT_EQ (slide.stepsLeft, 0);
}
} // namespace
