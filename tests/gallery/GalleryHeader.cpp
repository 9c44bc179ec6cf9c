// The header bar in both kinds of program and at both editor sizes, and the three pop-ups at the
// sizes the editor gives them.

#include "Gallery.h"
#include "ui/components/HeaderPanel.h"
#include "ui/components/OZInfoPanel.h"
#include "ui/components/OZSemiTransparentPanel.h"
#include "ui/components/OZTempoPanel.h"
#include "ui/lookandfeel/OZPalette.h"

namespace
{
using namespace gallery;

/** The header as the editor shows it: on the editor's background colour. */
juce::Image headerPicture (HeaderPanel& header)
{
    // The image starts transparent and is filled with the control colour the editor shows behind
    // the header. The PNG therefore shows the header over that colour rather than over
    // transparency.
    juce::Image image (juce::Image::ARGB, header.getWidth(), header.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (OZPalette::controlFill);
    header.paintEntireComponent (g, true);
    return image;
}

bool renderHeaders (const juce::File& folder)
{
    bool ok = true;

    // Four files, one per kind of program and size. For example, `standalone` false with 820 x 55
    // gives `header_plugin_820x55.png`.
    for (auto standalone : { true, false })
        for (auto size : { juce::Point<int> (1024, 69), { 820, 55 } })
        {
            HeaderPanel header (standalone);
            header.setSize (size.x, size.y);
            const auto name = juce::String ("header_") + (standalone ? "standalone_" : "plugin_") +
                              juce::String (size.x) + "x" + juce::String (size.y) + ".png";
            ok &= save (headerPicture (header), folder.getChildFile (name));
        }

    // The states a user meets, zoomed: MONO, a new tempo, the tempo text pressed, collapse on.
    Sheet sheet (1044, 4 * 95);
    // Each state builds a fresh 1024 x 69 header of the given kind, then `set` changes it before
    // the picture is taken.
    struct State
    {
        const char* name;
        bool standalone;
        std::function<void (HeaderPanel&)> set;
    };

    const State states[] = {
        { "standalone, fresh", true, [] (HeaderPanel&) {} },
        { "standalone, MONO, tempo 87, tempo text pressed", true,
          [] (HeaderPanel& h)
          {
              // The values are set without notification, and each one is followed by an update
              // call on the header.
              h.stereoMonoButton->setToggleState (false, juce::dontSendNotification);
              h.updateStereoMonoButton();
              h.tempoSlider->setValue (87.0, juce::dontSendNotification);
              h.updateTempoLabel();
              h.tempoLabelButton->setState (juce::Button::buttonDown);
          } },
        { "plug-in, tempo 600, collapse on, UNDO pressed", false,
          [] (HeaderPanel& h)
          {
              h.tempoSlider->setValue (600.0, juce::dontSendNotification);
              h.updateTempoLabel();
              h.collapseButton->setToggleState (true, juce::dontSendNotification);
              h.undoButton->setState (juce::Button::buttonDown);
          } },
        { "plug-in, tempo 10", false,
          [] (HeaderPanel& h)
          {
              h.tempoSlider->setValue (10.0, juce::dontSendNotification);
              h.updateTempoLabel();
          } },
    };

    // Each state takes a 95-unit band of the zoomed sheet: caption at y, picture 18 below. Four
    // bands make the sheet's 4 × 95 height, and 1044 leaves 10 on each side of a 1024-wide header.
    float y = 4.0f;

    for (auto& s : states)
    {
        HeaderPanel header (s.standalone);
        header.setSize (1024, 69);
        s.set (header);
        caption (sheet.g, s.name, { 10.0f, y, 800.0f, 14.0f });
        sheet.g.drawImageAt (headerPicture (header), 10, (int) y + 18);
        y += 95.0f;
    }

    // The sheet is saved even when one of the four single files failed, because `ok` is tested
    // after the save.
    return save (sheet.image, folder.getChildFile ("header_states.png")) && ok;
}

bool renderPopups (const juce::File& folder)
{
    bool ok = true;

    // At the full editor's sizes and at the collapsed editor's.
    for (auto size : { juce::Point<int> (512, 489), { 410, 392 } })
    {
        OZInfoPanel info;
        info.setSize (size.x, size.y);
        ok &= saveSnapshot (info,
                            folder.getChildFile ("about_" + size.toString().replace (", ", "x") + ".png"));
    }

    for (auto size : { juce::Point<int> (307, 139), { 246, 112 } })
    {
        OZTempoPanel tempo;
        tempo.setSize (size.x, size.y);
        tempo.tempoEditor->setText ("120", false);
        ok &= saveSnapshot (tempo,
                            folder.getChildFile ("tempo_" + size.toString().replace (", ", "x") + ".png"));
    }

    // The overlay over a header and a patch of every main colour, with the tempo panel on top,
    // as the editor stacks them while the tempo panel is open.
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (OZPalette::controlFill);
            const juce::Colour patches[] = { OZPalette::accent, OZPalette::lightText,
                                             OZPalette::panelBackground, OZPalette::mutedFill };
            for (int i = 0; i < 4; ++i)
            {
                g.setColour (patches[i]);
                // The four patches are 120 squares, 140 apart from x = 40 at y = 380, well below
                // the header and the tempo panel. The overlay's tint can therefore be seen over
                // each colour on its own.
                g.fillRect (40 + i * 140, 380, 120, 120);
            }
        }
    };

    Backdrop backdrop;
    HeaderPanel header (true);
    OZSemiTransparentPanel overlay;
    OZTempoPanel popup;
    // Children paint in the order they were added: header first, then the overlay over the whole
    // backdrop, then the panel on top.
    backdrop.addAndMakeVisible (header);
    backdrop.addAndMakeVisible (overlay);
    backdrop.addAndMakeVisible (popup);
    backdrop.setSize (1024, 560);
    header.setBounds (0, 0, 1024, 69);
    overlay.setBounds (0, 0, 1024, 560);
    // The 307-wide panel starts at 512 − 153 = 359, so it is centred on the middle of the
    // 1024-wide window, 82 below its top.
    popup.setBounds (512 - 153, 82, 307, 139);
    popup.tempoEditor->setText ("120", false);
    ok &= saveSnapshot (backdrop, folder.getChildFile ("overlay_with_tempo_panel.png"));

    return ok;
}

// Both pages go into `gallery::pages()` in the order they are defined here.
static const Registration headerPage { "header", &renderHeaders };
static const Registration popupsPage { "about, tempo and overlay", &renderPopups };
} // namespace
