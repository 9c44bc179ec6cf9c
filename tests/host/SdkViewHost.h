#pragma once

#include "HostScreen.h"
#include "Vst3Module.h"
#include "ui/DesktopTestWindow.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <functional>
#include <memory>
#include <vector>

namespace vst3_testing
{
/** A VST3 host of its own, built on the SDK's interfaces, for what JUCE's hosting decides for
    itself: how the host's frame answers the view's requests to be resized (IPlugFrame::resizeView)
    and what size the host imposes on the view (IPlugView::onSize). It loads the built module,
    connects its component and controller, and embeds the view in an X window of its own on the
    display, serving the view's events on the calling thread through a run loop it hands to the
    view, as a Linux host does. Linux only. */
class SdkViewHost
{
public:
    /** How the frame answers the view's resizeView. */
    enum class Answer
    {
        accept,          ///< resizes its window, tells the view (onSize) and says yes
        refuse,          ///< says no and leaves everything as it is
        acceptThenRevert ///< says yes and tells the view, then puts its own size back a moment later
    };

    SdkViewHost();
    /** A host whose view is handed the same run loop as the other's, as a host that serves every
        plug-in window from one loop does (Ardour has one for all of them): either host's run()
        serves the views of both. */
    explicit SdkViewHost (SdkViewHost& sharingItsRunLoop);
    ~SdkViewHost();

    /** Loads the module and opens the view in a window of the view's own size; false on failure,
        with the reason in `problem`. */
    bool open();
    juce::String problem;

    /** Loads the module and makes an instance, with no view yet; false on failure. */
    bool load();
    /** Opens a new view of the loaded instance in a new window of the view's own size. */
    bool openView();
    /** Closes the window for good: the view is removed from it and released, the window destroyed
        (the instance stays). */
    void closeView();
    /** Hides the window, the view still attached to it, as Ardour closes a plug-in's window. */
    void hide();
    /** Shows the window again, above every other, black until the view paints it: what the screen
        shows from then on is only what the view paints, never what was there before. */
    void show();
    /** Gives everything back as a host does when the instance is deleted: the view (removed
        first, when still attached), the instance, the factory, the module's entry. */
    void release();

    /** Whether the host clears the view's frame (setFrame (nullptr)) before it removes the view,
        rather than after, as some hosts do. */
    bool clearFrameBeforeRemoving = false;
    /** Whether the host removes the view (removed) before it releases it; a careless host may
        release an attached view. */
    bool removeViewBeforeReleasing = true;

    Answer answer = Answer::accept;

    /** Every size the view asked its frame for, in order. */
    std::vector<juce::Rectangle<int>> requests;

    /** Serves the view's events for this long. */
    void run (int milliseconds);
    /** Serves the view's events until the condition holds, or the time is up. */
    bool runUntil (const std::function<bool()>& condition, int timeoutMs = 3000);

    /** Whether the view lets the host resize it (canResize). */
    bool canResize();
    /** What the view says its size is (getSize). */
    juce::Rectangle<int> viewSize();
    /** What the view makes of a size the host proposes (checkSizeConstraint). */
    juce::Rectangle<int> constrained (int width, int height);
    /** The host's window takes this size and the view is told of it (onSize), as when the user
        drags the host's window; the host does not ask the view first. Whenever the host's window
        takes a new size, it is black until the view paints it. */
    void impose (int width, int height);
    /** The host's window, where the view's pixels are, in screen coordinates. */
    juce::Rectangle<int> windowOnScreen() const;

    /** The host window's pixels, as the X server shows them. */
    juce::Image grab();
    /** A click of the left button at a point of the host's window. */
    void click (juce::Point<int> position);

    /** The controller's parameter with this title, set as host automation does. */
    bool setParameter (const juce::String& title, double normalised);

private:
    struct Frame;
    struct RunLoop;

    void resizeWindow (int width, int height);

    ui_testing::ScopedDisplayLock displayLock;
    host_testing::HostScreen screen;
    Module module;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::IPlugView* view = nullptr;
    std::shared_ptr<RunLoop> runLoop;
    std::unique_ptr<Frame> frame;
    void* display = nullptr;
    unsigned long window = 0;
    juce::Rectangle<int> windowArea;
    bool entered = false, attached = false;
    int revertsPending = 0;
    juce::Rectangle<int> sizeToRevertTo;
    juce::uint32 revertAt = 0;

    JUCE_DECLARE_NON_COPYABLE (SdkViewHost)
};
} // namespace vst3_testing
