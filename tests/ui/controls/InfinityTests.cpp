#include "LooksTestHelpers.h"
#include "ui/DesktopTestWindow.h"
#include "ui/components/OZInfiniteButtons.h"
#include "ui/lookandfeel/OZPalette.h"

using namespace LooksTest;

namespace
{
/** The infinity controls at their size in the editor at 1024 x 768, low on the screen so that a
    drag can go far above them. */
struct Infinity : ::testing::Test
{
    Infinity() { infinity.setSize (87, 31); }

    juce::Label& valueLabel()
    {
        for (auto* child : infinity.slider->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::runtime_error ("number slider without its value label");
    }

    juce::Point<float> numberCentre() const { return infinity.slider->getBounds().getCentre().toFloat(); }

    OZInfiniteButtons infinity;
    const juce::Point<int> screenPlace { 200, 600 };
};

/** The same, for tests that put the component on the desktop and move the display's pointer. */
struct InfinityOnDesktop : Infinity
{
};
} // namespace

TEST_F (Infinity, NumberFollowsTheSliderWithinItsRange)
{
    EXPECT_EQ (infinity.number, 1);
    EXPECT_EQ (infinity.slider->getValue(), 1.0);

    struct Case
    {
        double value;
        int number;
    };

    const Case cases[] = { { 5.0, 5 }, { 64.0, 64 }, { 100.0, 100 }, { 150.0, 100 },
                           { 0.0, 1 }, { -3.0, 1 },  { 2.7, 3 } };

    for (auto& c : cases)
    {
        infinity.slider->setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (infinity.number, c.number) << c.value;
    }

    // With the default asynchronous notification, once the message loop has run.
    infinity.slider->setValue (12.0);
    ui_testing::DesktopTestWindow::pump (30);
    EXPECT_EQ (infinity.number, 12);
}

TEST_F (InfinityOnDesktop, AClickWithoutDragOpensACentredEditorAndTypedNumbersAreClamped)
{
    ui_testing::DesktopTestWindow window (infinity, screenPlace);

    struct Case
    {
        const char* typed;
        int number;
    };

    const Case cases[] = { { "42", 42 }, { "150", 100 }, { "0", 1 }, { "-5", 1 }, { "7", 7 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        window.click (numberCentre());
        window.pump (60);

        auto* editor = valueLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << "a click on the number opens its editor";
        EXPECT_EQ (infinity.slider->getValue(), (double) infinity.number) << "a click alone changes nothing";

        // Drawn once on screen (now, not whenever a busy machine gets to it): centred, in the
        // number's own face and colour.
        window.peer().performAnyPendingRepaintsNow();
        EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), OZPalette::lightText);

        editor->setText (c.typed, false);
        window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        window.pump (30);

        EXPECT_EQ (valueLabel().getCurrentTextEditor(), nullptr);
        EXPECT_EQ (infinity.number, c.number);
        EXPECT_EQ (infinity.slider->getValue(), (double) c.number);
    }
}

TEST_F (InfinityOnDesktop, DraggingUpRaisesTheNumberAndDraggingFarStopsAtTheEnds)
{
    ui_testing::DesktopTestWindow window (infinity, screenPlace);
    const auto centre = numberCentre();

    window.drag (
        { centre, centre + juce::Point<float> (0.0f, -5.0f), centre + juce::Point<float> (0.0f, -500.0f) });
    window.pump (30);
    EXPECT_EQ (infinity.slider->getValue(), 100.0);
    EXPECT_EQ (infinity.number, 100);
    EXPECT_EQ (valueLabel().getCurrentTextEditor(), nullptr) << "a drag opens no editor";

    window.drag (
        { centre, centre + juce::Point<float> (0.0f, 5.0f), centre + juce::Point<float> (0.0f, 300.0f) });
    window.pump (30);
    EXPECT_EQ (infinity.slider->getValue(), 1.0);
    EXPECT_EQ (infinity.number, 1);

    // A short drag up from 1 moves by the distance, not to the value under the mouse.
    window.drag (
        { centre, centre + juce::Point<float> (0.0f, -2.0f), centre + juce::Point<float> (0.0f, -4.0f) });
    window.pump (30);
    EXPECT_GT (infinity.number, 1);
    EXPECT_LT (infinity.number, 100);
}

TEST_F (InfinityOnDesktop, TheOnIndicatorShowsInsideTheComponentWhileTheToggleIsOn)
{
    ui_testing::DesktopTestWindow window (infinity, screenPlace);
    const auto dot = infinity.onIndicatorArea();

    // Inside the component, clear of the number's circle.
    EXPECT_TRUE (infinity.getLocalBounds().toFloat().contains (dot));
    EXPECT_FALSE (dot.intersects (infinity.slider->getBounds().toFloat()));
    EXPECT_GE (dot.getWidth(), 4.0f);

    const auto centre = dot.getCentre().roundToInt();

    for (bool expectOn : { true, false })
    {
        window.click (infinity.infinityToggle->getBounds().getCentre().toFloat());
        EXPECT_EQ (infinity.infinityToggle->getToggleState(), expectOn);

        const auto image = paintComponent (infinity);
        EXPECT_EQ ((bool) pixelIs (image, centre.x, centre.y, OZPalette::accent, 4), expectOn);
    }

    // Set from outside with notification (the attachment, a controller action): shown too.
    infinity.infinityToggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (pixelIs (paintComponent (infinity), centre.x, centre.y, OZPalette::accent, 4));
}
