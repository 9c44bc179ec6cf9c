#pragma once

#include <juce_graphics/juce_graphics.h>

/** The fixed colours every control and panel draws with, named by the role they play.

    Translucent variants (halos, dimming overlays, shadows) are made by replacing the alpha byte
    of one of these, e.g. lightText.withAlpha ((juce::uint8) 0x1a).
*/
namespace OZPalette
{
/** Pressed, toggled-on, selected and ticked states; value read-outs; active fills. */
inline const juce::Colour accent { 0xffffbe00 };
/** Pill-shaped control backgrounds, the standard popup menu, text-editor backgrounds. */
inline const juce::Colour controlFill { 0xff2d343c };
/** Pop-up panels, the header bar body, the small slot and controller combo boxes. */
inline const juce::Colour panelBackground { 0xff22272b };
/** Captions, section headers and idle header text buttons. */
inline const juce::Colour greyText { 0xff888888 };
/** Main text, text-editor text and caret; the base of the light halo. */
inline const juce::Colour lightText { 0xffeeeeee };
/** Idle text of pill buttons, labels, combo-box chevrons. */
inline const juce::Colour dimText { 0xff646a76 };
/** Step-fader bars, idle fast-preset number buttons, scroll-bar thumbs. */
inline const juce::Colour mutedFill { 0xff3c434b };
/** Bar of every fourth step fader. */
inline const juce::Colour faderMark { 0xff666d77 };
/** Fader tracks, the loop-range track and its end circles. */
inline const juce::Colour track { 0xff1a1f23 };
/** Circles behind the bypass-across and infinity controls; chevron of an open combo box. */
inline const juce::Colour inactiveCircle { 0xff484c55 };
/** Fill of the highlighted popup-menu item. */
inline const juce::Colour menuHighlight { 0xff222327 };
/** Tempo slider track to the right of the thumb. */
inline const juce::Colour tempoTrack { 0xff5a5a5a };
/** Tick mark of a ticked but disabled tick box. */
inline const juce::Colour disabledTick { 0xff808080 };
/** Base of the dimming overlay and of shadows. */
inline const juce::Colour black { 0xff000000 };
/** Colour ids that components clear. */
inline const juce::Colour transparent { 0x00000000 };

/** The faint rim of the halo pill: light text at 10 % opacity. */
inline const juce::Colour lightHalo { 0x1aeeeeee };
} // namespace OZPalette
