/*
 * Builds the standalone program's window, which owns the plug-in holder and a content component
 * holding the processor's editor with the input-mute bar above it. The holder is made first
 * because the content component reaches it through its owner while it is built, and it is torn
 * down last. The window restores its position from the settings, when there are settings, and
 * stores it again on destruction. The content component sizes itself to the editor, plus the bar
 * while the input is muted. Whenever the editor moves or resizes, or the mute value changes, it
 * refits, and the window follows it.
 */
#include "OZStandaloneFilterWindow.h"
#include "OZSettingsFileFormat.h"

#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZPalette.h"

namespace juce
{

namespace
{
// Stored by the window when it is destroyed; this value means "never stored".
constexpr int unsetPosition = -100;
} // namespace

//==============================================================================
OZStandaloneFilterWindow::OZStandaloneFilterWindow (const String& title, Colour backgroundColour,
                                                    PropertySet* settingsToUse)
    : DocumentWindow (title, backgroundColour, DocumentWindow::minimiseButton | DocumentWindow::closeButton,
                      true)
{
    setTitleBarButtonsRequired (DocumentWindow::allButtons, false);
    setUsingNativeTitleBar (false);

    // Must come before setContentOwned: the content component's constructor dereferences
    // getPluginHolder().
    pluginHolder = std::make_unique<OZStandalonePluginHolder> (settingsToUse);

    // From here on the window follows every size change of its content, which follows the editor.
    setContentOwned (new MainContentComponent (*this), true);

    // A missing key reads back as unsetPosition, and so does a stored -100. For example, windowX
    // 200 with no windowY gives y = -100, so the window is centred.
    const auto x = settingsToUse != nullptr
                       ? settingsToUse->getIntValue (OZSettingsFileFormat::windowX, unsetPosition)
                       : unsetPosition;
    const auto y = settingsToUse != nullptr
                       ? settingsToUse->getIntValue (OZSettingsFileFormat::windowY, unsetPosition)
                       : unsetPosition;

    // A stored position is used as it is, even off screen: the user put the window there.
    if (x != unsetPosition && y != unsetPosition)
        setBounds (x, y, getWidth(), getHeight());
    else
        centreWithSize (getWidth(), getHeight());
}

OZStandaloneFilterWindow::~OZStandaloneFilterWindow()
{
    // Settings are null when the program runs without them, and then no position is written.
    if (auto* settings = pluginHolder->settings)
    {
        settings->setValue (OZSettingsFileFormat::windowX, getX());
        settings->setValue (OZSettingsFileFormat::windowY, getY());
    }

    // Audio stops first, and the content is cleared next: its destructor hands the editor back to
    // the processor while the holder that owns the processor still exists.
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder = nullptr;
}

void OZStandaloneFilterWindow::closeButtonPressed()
{
    // The state is saved before quit() starts the application's shutdown.
    pluginHolder->savePluginState();
    JUCEApplicationBase::quit();
}

OZStandalonePluginHolder* OZStandaloneFilterWindow::getPluginHolder()
{
    return pluginHolder.get();
}

//==============================================================================
OZStandaloneFilterWindow::MainContentComponent::MainContentComponent (OZStandaloneFilterWindow& filterWindow)
    : owner (filterWindow)
    , notification (this)
{
    auto& holder = *owner.getPluginHolder();
    // This may be null; every later use of the editor checks for that.
    editor.reset (holder.processor->createEditorIfNeeded());

    if (editor != nullptr)
    {
        // Listening lets the editor's own size changes reach fitToEditor.
        editor->addComponentListener (this);
        fitToEditor();
        addAndMakeVisible (editor.get());
    }

    addChildComponent (notification);

    // Without a possible feedback loop the bar never follows the mute value and stays hidden.
    if (holder.processorHasPotentialFeedbackLoop)
    {
        holder.shouldMuteInput.addListener (this);
        shouldShowNotification = (bool) holder.shouldMuteInput.getValue();
    }

    // Run once so the bar's visibility and the component's size match the starting state.
    inputMutedChanged (shouldShowNotification);
}

OZStandaloneFilterWindow::MainContentComponent::~MainContentComponent()
{
    auto& holder = *owner.getPluginHolder();
    // Removing a listener that was never added does no harm.
    holder.shouldMuteInput.removeListener (this);

    if (editor != nullptr)
    {
        editor->removeComponentListener (this);

        if (holder.processor != nullptr)
            holder.processor->editorBeingDeleted (editor.get());

        editor = nullptr;
    }
}

void OZStandaloneFilterWindow::MainContentComponent::paint (Graphics& g)
{
    g.fillAll (OZPalette::black);
}

void OZStandaloneFilterWindow::MainContentComponent::resized()
{
    auto r = getLocalBounds();

    // On very small content the bar gets what room there is: at 20 px high it takes all 20,
    // leaving the editor none.
    if (shouldShowNotification)
        notification.setBounds (r.removeFromTop (jmin (NotificationArea::height, r.getHeight())));

    if (editor != nullptr)
    {
        // Plain setBounds: when the window is maximised the editor gets the whole area, whatever
        // its own size constraints say.
        const auto area = editor->getLocalArea (this, r.toFloat());
        // The rest area is mapped through the editor's transform. With a scale of 2, a 400x300
        // rest area gives the editor 200x150 bounds at half the offset.
        const auto position = r.getTopLeft().toFloat().transformedBy (editor->getTransform().inverted());
        editor->setBounds ((int) position.x, (int) position.y, roundToInt (area.getWidth()),
                           roundToInt (area.getHeight()));
    }
}

void OZStandaloneFilterWindow::MainContentComponent::valueChanged (Value& value)
{
    inputMutedChanged ((bool) value.getValue());
}

void OZStandaloneFilterWindow::MainContentComponent::buttonClicked (Button*)
{
    // The Value tells both this component (bar hidden) and the holder (input passed through).
    owner.getPluginHolder()->shouldMuteInput.setValue (false);
}

void OZStandaloneFilterWindow::MainContentComponent::componentMovedOrResized (Component&, bool, bool)
{
    fitToEditor();
}

void OZStandaloneFilterWindow::MainContentComponent::inputMutedChanged (bool muted)
{
    shouldShowNotification = muted;
    notification.setVisible (muted);
    fitToEditor();
}

Rectangle<int> OZStandaloneFilterWindow::MainContentComponent::getSizeToContainEditor() const
{
    if (editor == nullptr)
        return {};

    // Maps through the editor's transform, so a 200x150 editor scaled by 2 needs 400x300.
    return getLocalArea (editor.get(), editor->getLocalBounds());
}

void OZStandaloneFilterWindow::MainContentComponent::fitToEditor()
{
    if (editor == nullptr)
        return;

    const auto editorArea = getSizeToContainEditor();
    // A 400x300 editor area gives 400x330 while muted and 400x300 otherwise.
    setSize (editorArea.getWidth(),
             editorArea.getHeight() + (shouldShowNotification ? NotificationArea::height : 0));
}

//==============================================================================
OZStandaloneFilterWindow::MainContentComponent::NotificationArea::NotificationArea (
    Button::Listener* buttonListener)
{
    setOpaque (true);

    label.setFont (getSemiBoldFont (15.0f, 0.1f));
    label.setColour (Label::textColourId, OZPalette::accent);

    unmuteButton.setLookAndFeel (&buttonLookAndFeel);
    unmuteButton.addListener (buttonListener);

    addAndMakeVisible (label);
    addAndMakeVisible (unmuteButton);
}

OZStandaloneFilterWindow::MainContentComponent::NotificationArea::~NotificationArea()
{
    // buttonLookAndFeel is declared after unmuteButton, so it is destroyed first; the button must
    // let go of it here.
    unmuteButton.setLookAndFeel (nullptr);
}

void OZStandaloneFilterWindow::MainContentComponent::NotificationArea::paint (Graphics& g)
{
    g.fillAll (OZPalette::panelBackground);

    const auto buttonArea = unmuteButton.getBounds().toFloat();
    // The corner is 2% of the button's height: a 20 px button gives 0.4.
    const auto corner = 0.02f * buttonArea.getHeight();

    Path outline;
    outline.addRoundedRectangle (buttonArea.getX(), buttonArea.getY(), buttonArea.getWidth(),
                                 buttonArea.getHeight(), corner, corner, true, true, true, true);

    shadow = DropShadow (OZPalette::black.withAlpha ((uint8) 0x4c), 10, { 4, 5 });
    shadow.drawForPath (g, outline);
}

void OZStandaloneFilterWindow::MainContentComponent::NotificationArea::resized()
{
    auto area = getLocalBounds().reduced (5);
    // reduced(5) leaves 20 px of height in the 30 px bar. The button takes at most 100 px on the
    // right, and the label gets the rest.
    unmuteButton.setBounds (area.removeFromRight (jmin (100, area.getWidth())));
    label.setBounds (area);
}

} // namespace juce
