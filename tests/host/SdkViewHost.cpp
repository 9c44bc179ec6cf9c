/*
 * Drives a VST3 plug-in's editor as a Linux host would, all on the calling thread. load() enters
 * the module, creates the component and controller from the factory, and connects them. openView()
 * creates the view, gives it the Frame, and attaches it to an X window on a connection of its own.
 * run() polls the run loop's descriptors and timers and applies any pending size revert. The Frame
 * reads and writes its host's answer, requests, window and run loop, and hosts built with the
 * sharing constructor share one run loop. release() undoes load() in reverse order.
 */
#include "SdkViewHost.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <poll.h>

// Xlib's macros clash with JUCE, GoogleTest and the SDK, so its headers come last.
#include <X11/Xlib.h>

namespace vst3_testing
{
using namespace Steinberg;

namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}

juce::Rectangle<int> toRectangle (const ViewRect& r)
{
    return { r.left, r.top, r.getWidth(), r.getHeight() };
}

// String128 holds null-terminated UTF-16, read as such into a juce::String.
juce::String toString (const Vst::String128 text)
{
    return juce::String (
        juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// The returned pointer carries the reference queryInterface adds, so each caller must release it;
// a null object or an unsupported interface gives null.
template <typename Interface>
Interface* queryFrom (FUnknown* object)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}
} // namespace

//==============================================================================
/** The host's side of a Linux run loop: the view registers its file descriptors and timers, and
    the host calls it back on its own thread when one is ready or due. */
struct SdkViewHost::RunLoop final : public Linux::IRunLoop
{
    // Answers only for IRunLoop and FUnknown, always handing out this same object, with no count
    // kept.
    tresult PLUGIN_API queryInterface (const TUID queriedIid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (queriedIid, Linux::IRunLoop::iid) ||
            FUnknownPrivate::iidEqual (queriedIid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // The host owns it for longer than any view can hold it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    template <typename Entry, typename Handler>
    static tresult add (std::vector<Entry>& entries, Entry entry, Handler* handler)
    {
        // A null handler is rejected and nothing is stored; the same handler may be registered
        // more than once, each time as its own entry.
        if (handler == nullptr)
            return kInvalidArgument;

        entries.push_back (entry);
        return kResultOk;
    }

    template <typename Entry, typename Handler>
    static tresult remove (std::vector<Entry>& entries, Handler* handler)
    {
        // Removes every entry of that handler, whatever its descriptor or interval, and succeeds
        // even when there was none.
        entries.erase (
            std::remove_if (entries.begin(), entries.end(), [&] (auto& e) { return e.handler == handler; }),
            entries.end());
        return kResultOk;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        return add (handlers, { handler, fd }, handler);
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        return remove (handlers, handler);
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler,
                                      Linux::TimerInterval milliseconds) override
    {
        // The interval counts from registration: a 16 ms timer registered at counter 1000 is first
        // due once the counter reaches 1016.
        return add (timers, { handler, (juce::uint32) milliseconds, juce::Time::getMillisecondCounter() },
                    handler);
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        return remove (timers, handler);
    }

    /** Waits up to the given time for a descriptor to be ready, then calls back whatever is ready
        or due. A callback may register or unregister handlers: each is looked up again first. */
    void serve (int maxWaitMs)
    {
        // Descriptors are collected before polling; with none registered, poll simply waits the
        // given time, which paces run()'s loop.
        std::vector<pollfd> fds;

        for (auto& h : handlers)
            fds.push_back ({ h.fd, POLLIN, 0 });

        poll (fds.data(), (nfds_t) fds.size(), maxWaitMs);

        for (auto& p : fds)
        {
            // Hang-up and error count as ready too, so a closed descriptor still reaches its
            // handler instead of being skipped.
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;

            // The handler is looked up by descriptor in the live list, because an earlier callback
            // in this pass may have unregistered it; when two handlers share a descriptor, only
            // the first is called.
            const auto it =
                std::find_if (handlers.begin(), handlers.end(), [&] (auto& h) { return h.fd == p.fd; });

            if (it != handlers.end())
                it->handler->onFDIsSet (p.fd);
        }

        const auto now = juce::Time::getMillisecondCounter();

        // Due timers are gathered first, and each is then checked against the live list, so a
        // timer unregistered by an earlier callback is not called.
        for (auto* handler : dueTimers (now))
            if (std::any_of (timers.begin(), timers.end(), [&] (auto& t) { return t.handler == handler; }))
                handler->onTimer();
    }

    std::vector<Linux::ITimerHandler*> dueTimers (juce::uint32 now)
    {
        std::vector<Linux::ITimerHandler*> due;

        for (auto& t : timers)
        {
            // Unsigned subtraction stays right across a wrap of the millisecond counter: last
            // 4294967290 and now 10 give 16.
            if (now - t.last >= t.interval)
            {
                // The next period counts from when the timer was found due, so a late pass shifts
                // all later calls instead of bunching them.
                t.last = now;
                due.push_back (t.handler);
            }
        }

        return due;
    }

    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Linux::ITimerHandler* handler;
        juce::uint32 interval, last;
    };

    std::vector<Handler> handlers;
    std::vector<Timer> timers;
};

//==============================================================================
/** The host's frame around the view: it hands the view the run loop and answers its requests to
    be resized as the host has been told to. */
struct SdkViewHost::Frame final : public IPlugFrame
{
    explicit Frame (SdkViewHost& h)
        : host (h)
    {
    }

    tresult PLUGIN_API queryInterface (const TUID queriedIid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (queriedIid, IPlugFrame::iid) ||
            FUnknownPrivate::iidEqual (queriedIid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }

        // Views ask their frame for the run loop, and handing out the host's shared one lets hosts
        // that share it serve each other's views.
        if (FUnknownPrivate::iidEqual (queriedIid, Linux::IRunLoop::iid))
        {
            *obj = host.runLoop.get();
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* resizedView, ViewRect* newSize) override
    {
        if (resizedView == nullptr || newSize == nullptr)
            return kInvalidArgument;

        // Every request is recorded before the answer is chosen, refused ones included.
        host.requests.push_back (toRectangle (*newSize));

        switch (host.answer)
        {
            case Answer::refuse:
                return kResultFalse;

            case Answer::acceptThenRevert:
                // Like a host whose window keeps the size it was first given: it takes the request,
                // then its own layout puts its size back.
                host.sizeToRevertTo = host.windowArea;
                // A 400 by 300 window asked for 600 by 400 grows now and is set back to 400 by 300
                // by the first run() pass at least 50 ms later; a second request before then
                // replaces both the deadline and the size to restore with the window's size at
                // that moment.
                host.revertAt = juce::Time::getMillisecondCounter() + 50;
                ++host.revertsPending;
                break;

            case Answer::accept:
                break;
        }

        // Both yes answers resize the host window first and only then call onSize.
        host.resizeWindow (newSize->getWidth(), newSize->getHeight());
        resizedView->onSize (newSize);
        return kResultTrue;
    }

    SdkViewHost& host;
};

//==============================================================================
SdkViewHost::SdkViewHost()
    : runLoop (std::make_shared<RunLoop>())
    , frame (std::make_unique<Frame> (*this))
{
}

// Only the run loop is shared; each host keeps its own frame, window and module.
SdkViewHost::SdkViewHost (SdkViewHost& sharingItsRunLoop)
    : runLoop (sharingItsRunLoop.runLoop)
    , frame (std::make_unique<Frame> (*this))
{
}

SdkViewHost::~SdkViewHost()
{
    // Gives back the view, instance, factory and module entry before the members unload the
    // library.
    release();
}

bool SdkViewHost::open()
{
    return load() && openView();
}

bool SdkViewHost::load()
{
    // Without it every picture would be black and every click lost.
    if (!screen.isOpen())
    {
        problem = "no connection to the screen";
        return false;
    }

    // The module loads in its constructor, so a failed load shows only here, with whatever reason
    // the platform last reported.
    if (module.handle == nullptr)
    {
        problem = "the module does not load: " + Module::lastError();
        return false;
    }

    auto* entry = module.symbol<ModuleEntry> (entryName);
    auto* getFactory = module.symbol<GetFactory> ("GetPluginFactory");

    // entered stays false when the entry fails, so release() never calls the module's exit for an
    // entry that did not succeed.
    if (entry == nullptr || getFactory == nullptr || !enterModule (entry, module))
    {
        problem = "the module's entry points fail";
        return false;
    }

    entered = true;
    factory = getFactory();

    // Classes are chosen by category string alone: the audio effect class becomes the component
    // and the controller class the edit controller.
    for (int i = 0; factory != nullptr && i < factory->countClasses(); ++i)
    {
        PClassInfo info;
        factory->getClassInfo (i, &info);

        if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        else if (std::strcmp (info.category, kVstComponentControllerClass) == 0)
            factory->createInstance (info.cid, Vst::IEditController::iid,
                                     reinterpret_cast<void**> (&controller));
    }

    if (component == nullptr || controller == nullptr)
    {
        problem = "no component or no controller";
        return false;
    }

    // Both are initialised with no host context.
    component->initialize (nullptr);
    controller->initialize (nullptr);

    // Component and controller know each other through their connection points, as in any host.
    auto* componentPoint = queryFrom<Vst::IConnectionPoint> (component);
    auto* controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    // The references queryFrom took are given back whether or not the two could be connected.
    if (componentPoint != nullptr)
        componentPoint->release();

    if (controllerPoint != nullptr)
        controllerPoint->release();

    return true;
}

bool SdkViewHost::openView()
{
    // Only one view at a time, and only after load(); problem says which of the two conditions
    // failed.
    if (controller == nullptr || view != nullptr)
    {
        problem = controller == nullptr ? "nothing loaded" : "a view is open already";
        return false;
    }

    view = controller->createView (Vst::ViewType::kEditor);

    if (view == nullptr)
    {
        problem = "no view";
        return false;
    }

    // The frame is set before attached(), so the view can already reach the run loop through it
    // while attaching.
    view->setFrame (frame.get());

    ViewRect size;
    view->getSize (&size);

    display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        problem = "no display";
        return false;
    }

    auto* d = asDisplay (display);
    // X rejects zero width or height, so a view that reports 0 by 0 gets a 1 by 1 window at (20,
    // 20).
    windowArea = { 20, 20, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()) };
    window = XCreateSimpleWindow (d, DefaultRootWindow (d), windowArea.getX(), windowArea.getY(),
                                  (unsigned int) windowArea.getWidth(), (unsigned int) windowArea.getHeight(),
                                  0, BlackPixel (d, DefaultScreen (d)), BlackPixel (d, DefaultScreen (d)));
    XMapWindow (d, window);
    // The sync makes the window exist on the server before its id is handed to the view.
    XSync (d, False);

    if (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        problem = "the view does not attach";
        return false;
    }

    attached = true;
    // Serves the view for 300 ms so that its first events and timers have run before this returns.
    run (300);
    return true;
}

void SdkViewHost::closeView()
{
    if (view != nullptr)
    {
        // With clearFrameBeforeRemoving set, the view loses its frame, and with it the route to
        // the run loop, before removed() is called; the later setFrame (nullptr) runs in either
        // case.
        if (clearFrameBeforeRemoving)
            view->setFrame (nullptr);

        // removed() is skipped when the view never attached or when removeViewBeforeReleasing is
        // cleared.
        if (attached && removeViewBeforeReleasing)
            view->removed();

        attached = false;
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
    }

    if (display != nullptr)
    {
        // The window and connection go only after the view is released, and window returns to 0 so
        // that hide() and show() do nothing until a new view opens.
        if (window != 0)
            XDestroyWindow (asDisplay (display), window);

        XCloseDisplay (asDisplay (display));
        display = nullptr;
        window = 0;
    }
}

void SdkViewHost::hide()
{
    if (display == nullptr || window == 0)
        return;

    // The view stays attached and is still served by run() while its window is unmapped.
    XUnmapWindow (asDisplay (display), window);
    XSync (asDisplay (display), False);
}

void SdkViewHost::show()
{
    if (display == nullptr || window == 0)
        return;

    // Black over the view's window as well, so that the picture the view had before cannot stand
    // in for one it paints now; mapped again, the view's window is told to paint all of itself.
    auto* d = asDisplay (display);
    XUnmapWindow (d, window);
    XMapRaised (d, window);
    XGCValues values;
    values.foreground = BlackPixel (d, DefaultScreen (d));
    values.subwindow_mode = IncludeInferiors;
    auto gc = XCreateGC (d, window, GCForeground | GCSubwindowMode, &values);
    XFillRectangle (d, window, gc, 0, 0, (unsigned int) windowArea.getWidth(),
                    (unsigned int) windowArea.getHeight());
    XFreeGC (d, gc);
    XSync (d, False);
}

void SdkViewHost::release()
{
    // The view goes first, while its controller is still alive.
    closeView();

    auto* componentPoint = queryFrom<Vst::IConnectionPoint> (component);
    auto* controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);

    // Mirrors load(): both directions are disconnected, and only when both points exist.
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }

    for (auto* point : { componentPoint, controllerPoint })
        if (point != nullptr)
            point->release();

    if (controller != nullptr)
    {
        // The controller is terminated before the component, the reverse of the order in which
        // load() initialised them.
        controller->terminate();
        controller->release();
        controller = nullptr;
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
        component = nullptr;
    }

    if (factory != nullptr)
    {
        factory->release();
        factory = nullptr;
    }

    // The exit runs only after a successful entry; with entered cleared and every pointer null, a
    // second release(), such as the destructor's after an explicit one, does nothing.
    if (entered)
        if (auto* exit = module.symbol<ModuleExit> (exitName))
            exit();

    entered = false;
}

void SdkViewHost::resizeWindow (int width, int height)
{
    // The change is judged against the old area before it is overwritten; the area is updated even
    // without a display, so revert and grab follow every size.
    const auto sizeChanges = windowArea.getWidth() != width || windowArea.getHeight() != height;
    windowArea.setSize (width, height);

    // An unchanged size sends nothing to the server, so asking for the current size does not black
    // out the window.
    if (display == nullptr || !sizeChanges)
        return;

    auto* d = asDisplay (display);
    XResizeWindow (d, window, (unsigned int) width, (unsigned int) height);

    // The window at its new size is black all over, the view's window within it too, until the
    // view paints: what the screen shows after a size change is then only what the view painted
    // since, never its picture from before the change standing cropped while it is slow to paint.
    XGCValues values;
    values.foreground = BlackPixel (d, DefaultScreen (d));
    values.subwindow_mode = IncludeInferiors;
    auto gc = XCreateGC (d, window, GCForeground | GCSubwindowMode, &values);
    XFillRectangle (d, window, gc, 0, 0, (unsigned int) width, (unsigned int) height);
    XFreeGC (d, gc);
    XSync (d, False);
}

void SdkViewHost::run (int milliseconds)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < until)
    {
        // Each pass waits at most 5 ms for descriptors before calling due timers, so timers are
        // served with about 5 ms resolution.
        runLoop->serve (5);

        if (revertsPending > 0 && juce::Time::getMillisecondCounter() >= revertAt)
        {
            // Clearing the count first makes the revert happen once, through impose, so the view
            // hears of the restored size by onSize, as if the user had resized the window.
            revertsPending = 0;
            impose (sizeToRevertTo.getWidth(), sizeToRevertTo.getHeight());
        }
    }
}

bool SdkViewHost::runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < until)
    {
        if (condition())
            return true;

        run (20);
    }

    // The condition is checked once more after time runs out, so a state reached during the last
    // 20 ms slice still counts.
    return condition();
}

bool SdkViewHost::canResize()
{
    return view != nullptr && view->canResize() == kResultTrue;
}

juce::Rectangle<int> SdkViewHost::viewSize()
{
    ViewRect size;

    if (view == nullptr || view->getSize (&size) != kResultOk)
        return {};

    return toRectangle (size);
}

juce::Rectangle<int> SdkViewHost::constrained (int width, int height)
{
    ViewRect proposal (0, 0, width, height);

    // The view may adjust the proposal in place, and its adjusted rectangle is returned; the
    // result is empty when there is no view or the view refuses.
    if (view == nullptr || view->checkSizeConstraint (&proposal) != kResultOk)
        return {};

    return toRectangle (proposal);
}

void SdkViewHost::impose (int width, int height)
{
    // The window changes first and onSize follows, as in resizeView; with no view, only the window
    // and the stored area change.
    resizeWindow (width, height);
    ViewRect size (0, 0, width, height);

    if (view != nullptr)
        view->onSize (&size);
}

juce::Rectangle<int> SdkViewHost::windowOnScreen() const
{
    return windowArea;
}

juce::Image SdkViewHost::grab()
{
    // The stored area keeps the (20, 20) origin set in openView(), which is where the window was
    // created.
    return screen.grab (windowArea);
}

void SdkViewHost::click (juce::Point<int> position)
{
    // Adds the window's origin to turn a window-relative point into screen coordinates; the pauses
    // let the run loop deliver the move, press and release as separate events.
    screen.moveTo (windowArea.getPosition() + position);
    run (50);
    screen.pressLeft();
    run (150);
    screen.releaseLeft();
    run (100);
    screen.moveTo ({ 1270, 1010 });
    run (50);
}

bool SdkViewHost::setParameter (const juce::String& title, double normalised)
{
    for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info;

        // The first parameter whose title matches exactly is set; the result is false when none
        // matches, nothing is loaded, or the controller rejects the value.
        if (controller->getParameterInfo (i, info) == kResultOk && toString (info.title) == title)
            return controller->setParamNormalized (info.id, normalised) == kResultOk;
    }

    return false;
}
} // namespace vst3_testing
