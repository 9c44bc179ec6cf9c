// Renders every icon and every shared look in each of its states into PNG files, so they can be
// looked at without a display:  TorvaneGallery <output folder>

#include "Gallery.h"
#include "ui/lookandfeel/OZComboBoxLAF.h"
#include "ui/lookandfeel/OZFastPresetComboLAF.h"
#include "ui/lookandfeel/OZFonts.h"
#include "ui/lookandfeel/OZHaloPill.h"
#include "ui/lookandfeel/OZHeaderButtonLAF.h"
#include "ui/lookandfeel/OZIcons.h"
#include "ui/lookandfeel/OZPalette.h"
#include "ui/lookandfeel/OZTextButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace gallery;

// The entry refers to the pointer owned by the icons object rather than copying it, so it is valid
// only while that object lives. A null pointer is labelled as failed to parse on the sheet.
struct IconEntry
{
    const char* name;
    const std::unique_ptr<juce::Drawable>& drawable;
};

// The list order fixes the number in each icon's file name and its cell on the sheet; 55 icons are
// listed.
std::vector<IconEntry> listIcons (const OZIcons& icons)
{
    return { { "logo", icons.logo },
             { "metronome", icons.metronome },
             { "presetsNormal", icons.presetsNormal },
             { "presetsDown", icons.presetsDown },
             { "settingsNormal", icons.settingsNormal },
             { "settingsDown", icons.settingsDown },
             { "loadNormal", icons.loadNormal },
             { "loadDown", icons.loadDown },
             { "collapseOn", icons.collapseOn },
             { "collapseOff", icons.collapseOff },
             { "diceBackground", icons.diceBackground },
             { "diceNormal", icons.diceNormal },
             { "diceDown", icons.diceDown },
             { "keyOff", icons.keyOff },
             { "keyOn", icons.keyOn },
             { "resetLockNormal", icons.resetLockNormal },
             { "resetLockDown", icons.resetLockDown },
             { "resetDotsNormal", icons.resetDotsNormal },
             { "lowPassOn", icons.lowPassOn },
             { "lowPassOff", icons.lowPassOff },
             { "bandPassOff", icons.bandPassOff },
             { "bandPassOn", icons.bandPassOn },
             { "highPassOff", icons.highPassOff },
             { "highPassOn", icons.highPassOn },
             { "resetSequenceNormal", icons.resetSequenceNormal },
             { "resetSequenceDown", icons.resetSequenceDown },
             { "forwardOff", icons.forwardOff },
             { "forwardOn", icons.forwardOn },
             { "pingPongOff", icons.pingPongOff },
             { "pingPongOn", icons.pingPongOn },
             { "backwardOff", icons.backwardOff },
             { "backwardOn", icons.backwardOn },
             { "wet", icons.wet },
             { "bypassAcrossNormal", icons.bypassAcrossNormal },
             { "bypassAcrossDown", icons.bypassAcrossDown },
             { "bypassSwitchOff", icons.bypassSwitchOff },
             { "bypassSwitchOn", icons.bypassSwitchOn },
             { "infinityOff", icons.infinityOff },
             { "infinityOn", icons.infinityOn },
             { "moveNextNormal", icons.moveNextNormal },
             { "moveNextDown", icons.moveNextDown },
             { "moveBackNormal", icons.moveBackNormal },
             { "moveBackDown", icons.moveBackDown },
             { "nextGrey", icons.nextGrey },
             { "nextWhite", icons.nextWhite },
             { "backGrey", icons.backGrey },
             { "backWhite", icons.backWhite },
             { "closeNormal", icons.closeNormal },
             { "closeDown", icons.closeDown },
             { "rowDecorationBack", icons.rowDecorationBack },
             { "rowDecorationNext", icons.rowDecorationNext },
             { "removeNormal", icons.removeNormal },
             { "removeDown", icons.removeDown },
             { "play", icons.play },
             { "stop", icons.stop } };
}

// A composite drawable reports its content area, which `renderIcons` treats as the viewBox. Any
// other drawable reports the bounds of what it draws.
juce::Rectangle<float> viewBoxOf (const juce::Drawable& d)
{
    if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&d))
        return composite->getContentArea();

    return d.getDrawableBounds();
}

bool renderIcons (const juce::File& folder)
{
    const auto entries = listIcons (getIcons());
    bool ok = true;

    // One file per icon, fitted into 256 pixels on the panel colour.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        juce::Image image (juce::Image::ARGB, 256, 256, true);
        juce::Graphics g (image);
        g.fillAll (OZPalette::panelBackground);

        // Drawn by its viewBox, outlined faintly, so placements inside the frame show.
        if (auto& d = entries[i].drawable)
        {
            const auto box = viewBoxOf (*d);
            // The centred placement scales the viewBox up or down to fit 240 x 240 at (8, 8). For
            // example, a 24 x 12 box scales by 10 to 240 x 120 and lands at (8, 68). The outline
            // marks that area, so a shape drawn off-centre inside its viewBox shows against it.
            const auto frame = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                   .appliedTo (box, { 8.0f, 8.0f, 240.0f, 240.0f });
            g.setColour (OZPalette::track);
            g.drawRect (frame, 1.0f);
            d->draw (g, 1.0f,
                     juce::RectanglePlacement (juce::RectanglePlacement::centred)
                         .getTransformToFit (box, { 8.0f, 8.0f, 240.0f, 240.0f }));
        }

        // `%02d` gives two-digit numbers, such as `icon_07_loadDown.png`, so the files sort in
        // list order.
        ok &= save (image, folder.getChildFile (juce::String::formatted ("icon_%02d_", (int) i) +
                                                entries[i].name + ".png"));
    }

    // And one sheet with all of them, numbered, with their viewBox sizes.
    constexpr int columns = 8, cellW = 150, cellH = 150;
    // Rounds up to whole rows: 55 icons over 8 columns give (55 + 7) / 8 = 7 rows, making a 1200 x
    // 1050 sheet.
    const auto rows = ((int) entries.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellW, rows * cellH, true);
    juce::Graphics g (sheet);
    g.fillAll (OZPalette::panelBackground);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Cells fill row by row. For example, i = 10 is column 2 of row 1, at (300, 150).
        const auto cell =
            juce::Rectangle<float> ((float) ((int) i % columns * cellW), (float) ((int) i / columns * cellH),
                                    (float) cellW, (float) cellH);
        g.setColour (OZPalette::track);
        g.drawRect (cell, 1.0f);

        juce::String label = juce::String ((int) i) + " " + entries[i].name;

        if (auto& d = entries[i].drawable)
        {
            // The icon is drawn in the cell less a 12 margin and a 24-unit strip at the bottom,
            // that is 126 x 102, so it never covers the two-line label.
            d->drawWithin (g, cell.reduced (12.0f).withTrimmedBottom (24.0f),
                           juce::RectanglePlacement::centred, 1.0f);
            const auto box = viewBoxOf (*d);
            label << "\n" << box.getWidth() << " x " << box.getHeight();
        }
        else
        {
            label << "\n(failed to parse)";
        }

        caption (g, label, cell.reduced (6.0f).removeFromBottom (28.0f));
    }

    // The sheet is saved even if some single-icon files failed, because `ok` is tested after the
    // save.
    return save (sheet, folder.getChildFile ("icons.png")) && ok;
}

bool renderButtons (const juce::File& folder)
{
    Sheet sheet (420, 200);
    auto& g = sheet.g;

    // Both looks are declared before the buttons that use them and outlive each one. Every button
    // is given back the default look before it is destroyed.
    OZTextButtonLAF pillLook;
    OZHeaderButtonLAF headerLook;

    struct PillState
    {
        const char* name;
        bool down, toggled;
    };

    const PillState pillStates[] = { { "pill idle", false, false },
                                     { "pill pressed", true, false },
                                     { "pill toggled", false, true } };
    float x = 10.0f;

    for (auto& s : pillStates)
    {
        juce::TextButton b ("SAVE");
        b.setLookAndFeel (&pillLook);
        b.setBounds (0, 0, 100, 30);
        b.setToggleState (s.toggled, juce::dontSendNotification);
        // `setState` shows the pressed look without a mouse; toggled and pressed are set
        // separately, so each row shows one of them alone.
        b.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        caption (g, s.name, { x, 8.0f, 120.0f, 14.0f });
        paintAt (g, b, { x, 26.0f });
        b.setLookAndFeel (nullptr);
        x += 130.0f;
    }

    // A long text squeezed into the 2-pixel inset.
    {
        // The text is far wider than the 100 x 30 pill, so the picture shows how the look fits it
        // inside its inset.
        juce::TextButton b ("UNMUTE INPUT NOW");
        b.setLookAndFeel (&pillLook);
        b.setBounds (0, 0, 100, 30);
        caption (g, "pill, long text", { 10.0f, 64.0f, 120.0f, 14.0f });
        paintAt (g, b, { 10.0f, 82.0f });
        b.setLookAndFeel (nullptr);
    }

    struct HeaderState
    {
        const char* name;
        bool down, toggled;
    };

    const HeaderState headerStates[] = { { "header off", false, false },
                                         { "header on", false, true },
                                         { "header pressed", true, false } };
    x = 10.0f;

    for (auto& s : headerStates)
    {
        juce::TextButton b ("STEREO");
        b.setLookAndFeel (&headerLook);
        b.setBounds (0, 0, 90, 30);
        b.setToggleState (s.toggled, juce::dontSendNotification);
        b.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        caption (g, s.name, { x, 124.0f, 120.0f, 14.0f });
        g.setColour (OZPalette::track);
        // A thin outline of the button's own 90 x 30 area is drawn beneath it, so the edges of
        // what the look paints can be compared with the bounds.
        g.drawRect (juce::Rectangle<float> (x, 142.0f, 90.0f, 30.0f), 0.5f);
        paintAt (g, b, { x, 142.0f });
        b.setLookAndFeel (nullptr);
        x += 100.0f;
    }

    {
        // An icon button under the header look, with the normal and pressed settings icons; it is
        // painted in its normal state.
        juce::DrawableButton b ("settings", juce::DrawableButton::ImageFitted);
        b.setImages (getIcons().settingsNormal.get(), getIcons().settingsDown.get());
        b.setLookAndFeel (&headerLook);
        b.setBounds (0, 0, 30, 30);
        caption (g, "header image", { x, 124.0f, 120.0f, 14.0f });
        paintAt (g, b, { x, 142.0f });
        b.setLookAndFeel (nullptr);
    }

    return save (sheet.image, folder.getChildFile ("buttons.png"));
}

bool renderHalo (const juce::File& folder)
{
    Sheet sheet (140, 60);
    caption (sheet.g, "halo pill 120 x 30", { 10.0f, 4.0f, 120.0f, 14.0f });
    // The saved state holds until the function returns, so the halo is drawn 10 right and 22 down
    // in unzoomed units, below the caption.
    juce::Graphics::ScopedSaveState state (sheet.g);
    sheet.g.addTransform (juce::AffineTransform::translation (10.0f, 22.0f));
    drawHaloPill (sheet.g, 120.0f, 30.0f, 15.0f);
    return save (sheet.image, folder.getChildFile ("halo.png"));
}

/** Draws a popup menu below a box the way the looks draw one: background, a section header and
    the three kinds of item.
*/
template <typename Look>
void drawMenu (juce::Graphics& g, Look& look, juce::Rectangle<int> area, int itemHeight, bool withHeader)
{
    // Drawing is shifted to the menu's corner and clipped to its size, so the look paints from (0,
    // 0) as it would inside its own menu window.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()));
    g.reduceClipRegion (area.withZeroOrigin()); // a menu window fills only itself
    look.drawPopupMenuBackground (g, area.getWidth(), area.getHeight());

    int y = 0;

    if (withHeader)
    {
        // Only `OZComboBoxLAF` has a section header drawn. For other looks the header row is left
        // empty but still pushes the items down by one row.
        if constexpr (std::is_same_v<Look, OZComboBoxLAF>)
            look.drawPopupMenuSectionHeader (g, { 0, y, area.getWidth(), itemHeight }, "SECTION");

        y += itemHeight;
    }

    struct Item
    {
        const char* text;
        bool highlighted, ticked;
    };

    const Item items[] = { { "1/16 plain", false, false },
                           { "1/8 highlighted", true, false },
                           { "1/4 ticked", false, true } };
    const Item slotItems[] = { { "-", false, false }, { "3", true, false }, { "7", false, true } };
    // The combo look gets the note-value texts and any other look gets slot numbers. In each list
    // the second item is highlighted and the third ticked.
    const Item* list = std::is_same_v<Look, OZComboBoxLAF> ? items : slotItems;

    for (int i = 0; i < 3; ++i)
    {
        const auto& item = list[i];
        // Each item is drawn as a non-separator and active, with no shortcut text, icon or colour.
        look.drawPopupMenuItem (g, { 0, y, area.getWidth(), itemHeight }, false, true, item.highlighted,
                                item.ticked, false, item.text, {}, nullptr, nullptr);
        y += itemHeight;
    }
}

// Top row: `OZComboBoxLAF` with and without halo, each closed and open, at x = 10, 130, 250, 370.
// Bottom row: the fast-preset slot look in four states over a control-fill strip.
bool renderComboBoxes (const juce::File& folder)
{
    Sheet sheet (520, 330);
    auto& g = sheet.g;

    float x = 10.0f;

    for (auto halo : { true, false })
    {
        OZComboBoxLAF look (halo);

        for (auto open : { false, true })
        {
            juce::ComboBox box;
            box.addItemList ({ "1/4", "1/8", "1/16" }, 1);
            // The ids run from 1, and index 2 is the third item, "1/16".
            box.setSelectedItemIndex (2, juce::dontSendNotification);
            box.setLookAndFeel (&look);
            box.setBounds (0, 0, 100, 30);

            caption (g, juce::String (halo ? "halo, " : "no halo, ") + (open ? "open" : "closed"),
                     { x, 8.0f, 120.0f, 14.0f });
            paintAt (g, box, { x, 26.0f });

            if (open)
            {
                // The popup itself cannot be shown without a display; draw the box as it looks
                // while its popup is showing, and the menu below it.
                juce::Graphics::ScopedSaveState state (g);
                g.addTransform (juce::AffineTransform::translation (x, 26.0f));
                // `paintAt` painted the closed box first. It is repainted as showing its popup,
                // then the child label is painted again on top at its own position.
                look.drawBox (g, 100.0f, 30.0f, true);

                if (auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0)))
                {
                    g.addTransform (juce::AffineTransform::translation (label->getPosition().toFloat()));
                    label->paintEntireComponent (g, true);
                }
            }

            if (open)
                drawMenu (g, look, juce::Rectangle<int> ((int) x, 56, 100, 4 * 30), 30, true);

            box.setLookAndFeel (nullptr);
            x += 120.0f;
        }
    }

    // The slot boxes are dark on the panel colour; a row of control fill behind them shows them.
    g.setColour (OZPalette::controlFill);
    g.fillRect (0.0f, 184.0f, 520.0f, 146.0f);

    x = 10.0f;
    OZFastPresetComboLAF slotLook;

    struct SlotState
    {
        const char* name;
        int selectedIndex;
        bool open;
    };

    // Index 0 is "-" and index i is the number i. An index of −1 leaves nothing selected, which
    // shows the box's empty state.
    const SlotState slotStates[] = { { "slot \"-\"", 0, false },
                                     { "slot 3", 3, false },
                                     { "slot 3, open", 3, true },
                                     { "nothing chosen", -1, false } };

    for (auto& s : slotStates)
    {
        juce::ComboBox box;
        box.addItem ("-", 1);

        // The ids are shifted by one because "-" already uses id 1, and a `ComboBox` item id must
        // not be zero.
        for (int i = 1; i <= 16; ++i)
            box.addItem (juce::String (i), i + 1);

        box.setSelectedItemIndex (s.selectedIndex, juce::dontSendNotification);
        box.setLookAndFeel (&slotLook);
        box.setBounds (0, 0, 40, 20);

        caption (g, s.name, { x, 190.0f, 110.0f, 14.0f });
        paintAt (g, box, { x, 208.0f });

        if (s.open)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (juce::AffineTransform::translation (x, 208.0f));
            // The slot look's `drawBox` is static and takes an extra flag; here both flags are
            // true for the open box.
            OZFastPresetComboLAF::drawBox (g, 40.0f, 20.0f, true, true);

            if (auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0)))
                label->paintEntireComponent (g, true);
        }

        if (s.open)
            drawMenu (g, slotLook, juce::Rectangle<int> ((int) x, 228, 40, 3 * 20), 20, false);

        box.setLookAndFeel (nullptr);
        x += 120.0f;
    }

    return save (sheet.image, folder.getChildFile ("comboboxes.png"));
}

bool renderPopupItems (const juce::File& folder)
{
    Sheet sheet (460, 200);
    auto& g = sheet.g;
    OZComboBoxLAF look (true);

    struct Row
    {
        const char* name;
        bool active, highlighted, ticked;
    };

    // The last row shows how the look draws a highlight on an item that cannot be chosen.
    const Row rows[] = { { "plain", true, false, false },
                         { "highlighted", true, true, false },
                         { "ticked", true, false, true },
                         { "inactive, highlighted", false, true, false } };
    float y = 10.0f;

    for (auto& r : rows)
    {
        caption (g, r.name, { 10.0f, y + 8.0f, 110.0f, 14.0f });
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (130.0f, y));
        // Each row's transform and clip last only until the end of its iteration, so the caption
        // of the next row is drawn unclipped.
        g.reduceClipRegion (0, 0, 200, 30);
        look.drawPopupMenuBackground (g, 200, 30);
        look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, r.active, r.highlighted, r.ticked, false,
                                "Item text", {}, nullptr, nullptr);
        y += 36.0f;
    }

    caption (g, "section header", { 10.0f, y + 8.0f, 110.0f, 14.0f });
    // This last saved state stays in effect until the function returns; the sheet's image is saved
    // while it is still active.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (130.0f, y));
    g.reduceClipRegion (0, 0, 200, 30);
    look.drawPopupMenuBackground (g, 200, 30);
    look.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "MIDI CHANNEL");

    return save (sheet.image, folder.getChildFile ("popup_items.png"));
}

bool renderFonts (const juce::File& folder)
{
    Sheet sheet (420, 90);
    auto& g = sheet.g;
    g.setColour (OZPalette::lightText);
    // Both lines use the same size and the same second argument, so only the weight differs
    // between them.
    g.setFont (getExtraBoldFont (24.0f, 0.1f));
    g.drawText ("ExtraBold 24 px: SAVE 1/16T", 10, 8, 400, 30, juce::Justification::centredLeft);
    g.setFont (getSemiBoldFont (24.0f, 0.1f));
    g.drawText ("SemiBold 24 px: SAVE 1/16T", 10, 46, 400, 30, juce::Justification::centredLeft);
    return save (sheet.image, folder.getChildFile ("fonts.png"));
}
} // namespace

// Exit codes: 2 for a missing argument, 1 when the folder cannot be created or any render fails, 0
// when everything was written.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: TorvaneGallery <output folder>\n";
        return 2;
    }

    // Sets up JUCE's GUI support for the whole run; it must exist before any font, image or
    // component is created below.
    juce::ScopedJuceInitialiser_GUI juce;

    // A relative argument is resolved against the working directory; an absolute one is used as
    // given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // `createDirectory` also succeeds when the folder already exists, so a run can write over an
    // earlier one.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The built-in renders short-circuit at the first failure. The registered pages below still
    // run whatever happened here.
    bool ok = renderIcons (folder) && renderButtons (folder) && renderHalo (folder) &&
              renderComboBoxes (folder) && renderPopupItems (folder) && renderFonts (folder);

    // The components and windows, each area in a source file of its own.
    for (auto& page : gallery::pages())
        if (!page.render (folder))
        {
            // Every page is tried even after one fails, and each failure is named on its own line.
            std::cerr << "failed rendering " << page.name << "\n";
            ok = false;
        }

    // The final line reports success only if every built-in render and every page returned true.
    std::cout << (ok ? "wrote " : "failed writing ") << folder.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
