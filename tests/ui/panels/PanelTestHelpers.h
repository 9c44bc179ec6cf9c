#pragma once

#include "ui/DesktopTestWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/** What the panels' tests share: a record of listener calls as readable lines, and a combo box
    choice made with the real pointer through the popup menu the box opens. */
namespace panels_testing
{
/** Listener calls in the order they arrived, one line each, e.g. "savePreset Bass". */
struct CallLog
{
    std::vector<std::string> calls;

    void add (const juce::String& line) { calls.push_back (line.toStdString()); }
    void clear() { calls.clear(); }
};

/** The popup menu window that is showing now, or null. */
inline juce::Component* findShowingMenuWindow (const juce::Component& besides)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i);
            c != &besides && c->isShowing() && c->getNumChildComponents() > 0)
            if (c->getName() == "menu") // JUCE's name for its popup menu windows
                return c;

    return nullptr;
}

/** Sends one mouse event to a top-level window after warping the X pointer there; nothing when
    the window goes away meanwhile. */
inline void sendToWindow (juce::Component& target, juce::Point<int> local, bool buttonDown)
{
    juce::Component::SafePointer<juce::Component> window (&target);
    juce::Desktop::setMousePosition (window->localPointToGlobal (local));
    ui_testing::DesktopTestWindow::pump (30);

    if (window == nullptr || window->getPeer() == nullptr)
        return;

    const auto mods = buttonDown ? juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier)
                                 : juce::ModifierKeys();

    // The menu reads the button state from the process-wide modifiers, which the X event
    // handler sets before it hands an event to the peer.
    juce::ModifierKeys::currentModifiers = mods;
    window->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(),
                                         mods, juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation,
                                         juce::Time::currentTimeMillis());
    ui_testing::DesktopTestWindow::pump (60);
}

/** Opens the box's popup with a click (`clickOnBox`, on the top-level component `content`) and
    clicks the item at itemIndex (0 = the first item), as a user does. Returns true once the box
    shows that item and the menu has gone.

    A menu closes by itself when the program loses the keyboard focus (another program's window
    on a busy shared display can take it): the gesture is then made again, up to three times. */
template <typename ClickOnBox>
inline bool chooseFromComboWith (ClickOnBox&& clickOnBox, juce::Component& content, juce::ComboBox& box,
                                 int itemIndex)
{
    const auto waitForNoMenu = []
    {
        for (int i = 0; i < 100 && juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
             ++i)
            ui_testing::DesktopTestWindow::pump (10);
    };

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        content.toFront (true);
        ui_testing::DesktopTestWindow::pump (20);
        clickOnBox();

        // The box opens its menu one message-loop turn later, and the menu ignores a click that
        // comes within a quarter of a second of its opening: wait for both.
        juce::Component::SafePointer<juce::Component> menu;

        for (int i = 0; i < 200 && menu == nullptr; ++i)
        {
            ui_testing::DesktopTestWindow::pump (10);
            menu = findShowingMenuWindow (content);
        }

        if (menu == nullptr)
            continue;

        ui_testing::DesktopTestWindow::pump (300);

        if (menu == nullptr)
            continue;

        // The menu's items are its children from top to bottom.
        std::vector<juce::Component*> items;

        for (auto* child : menu->getChildren())
            if (child->isVisible() && child->getHeight() > 0)
                items.push_back (child);

        std::sort (items.begin(), items.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });

        if (itemIndex >= (int) items.size())
            return false;

        const auto target = items[(size_t) itemIndex]->getBounds().getCentre();

        if (!menu->getLocalBounds().contains (target)) // scrolled out of the menu's window
            return false;

        for (const auto down : { false, true, false })
        {
            if (menu == nullptr)
                break;

            sendToWindow (*menu, target, down);
        }

        ui_testing::DesktopTestWindow::pump (100);
        waitForNoMenu();

        if (box.getSelectedItemIndex() == itemIndex && findShowingMenuWindow (content) == nullptr)
            return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;

        if (menu != nullptr && menu->isShowing())
            return false; // the menu stayed open: not a focus loss
    }

    return false;
}
/** As chooseFromComboWith, the box clicked through a test window that shows `content`. */
inline bool chooseFromCombo (ui_testing::DesktopTestWindow& window, juce::Component& content,
                             juce::ComboBox& box, int itemIndex)
{
    return chooseFromComboWith (
        [&] { window.click (content.getLocalPoint (&box, box.getLocalBounds().getCentre()).toFloat()); },
        content, box, itemIndex);
}
} // namespace panels_testing
