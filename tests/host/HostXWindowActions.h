#pragma once

namespace host_testing
{
/** What a host's own window toolkit does with the window that holds a plug-in's view, through a
    connection of its own to the X server (a GTK host's windows live on GTK's connection, never
    on the plug-in's): destroy it, move it into another window, resize it, focus it, and tell the
    view about focus with XEmbed messages as GTK's socket does. Windows are X window ids. */
class HostXWindowActions
{
public:
    HostXWindowActions();
    ~HostXWindowActions();

    bool isOpen() const noexcept { return display != nullptr; }

    /** The Xlib Display* of this connection. */
    void* connection() const noexcept { return display; }

    /** The first window below `top`, depth first, that another connection than `top`'s made: the
        plug-in's view inside a host window. 0 when there is none. */
    unsigned long findForeignWindowBelow (unsigned long top) const;

    unsigned long parentOf (unsigned long window) const;

    /** A new mapped top-level window of this connection. */
    unsigned long createTopLevel (int width, int height);

    void destroy (unsigned long window);
    void reparent (unsigned long window, unsigned long newParent);
    void resize (unsigned long window, int width, int height);
    void focus (unsigned long window);

    /** Puts the pointer at a place of the screen. */
    void movePointerTo (int x, int y);

    /** An XEmbed message (XEMBED_FOCUS_IN is 4, XEMBED_FOCUS_OUT 5, XEMBED_WINDOW_ACTIVATE 1...). */
    void sendXEmbed (unsigned long window, long message, long detail = 0, long data1 = 0, long data2 = 0);

    /** A new window of this connection made the owner of the screen's XSettings, with an empty
        block of settings: a desktop's settings manager, whose window every toolkit's connection
        watches for changes and, when it goes, for its successor. */
    unsigned long becomeSettingsManager();

    /** Waits until the server has carried out everything sent on this connection. */
    void sync();

private:
    void* display = nullptr;
};
} // namespace host_testing
