#pragma once

/** The slide of one pop-up panel. value 0 keeps the panel out of sight, 1 puts it in place; the
    editor lays the panel out from value and then calls advance once per layout pass, so a slide
    of n steps takes n + 1 passes and ends exactly on its target. */
struct OZPanelAnimation
{
    static constexpr int openingSteps = 15;
    static constexpr int closingSteps = 20;

    bool active = false;
    float value = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int stepsLeft = 0;

    /** Starts towards 1 from wherever the panel is, so a half-done close turns round in place. */
    void startOpening() noexcept { startTowards (1.0f, openingSteps); }

    /** Starts towards 0; a panel that is already closed runs its steps without moving. */
    void startClosing() noexcept { startTowards (0.0f, closingSteps); }

    /** One step of a running slide. A slide at rest keeps its value: the overshooting step is
        undone by snapping to the target once the steps are used up. */
    void advance() noexcept
    {
        value += step;
        stepsLeft -= 1;

        if (stepsLeft < 0)
        {
            stepsLeft = 0;
            value = target;
            active = false;
        }
    }

private:
    void startTowards (float newTarget, int steps) noexcept
    {
        target = newTarget;
        stepsLeft = steps;
        step = (newTarget - value) / (float) steps;
        active = true;
    }
};
