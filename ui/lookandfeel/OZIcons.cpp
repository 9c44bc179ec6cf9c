/*
 * Parses each SVG text compiled into the program into its own drawable member of OZIcons, and
 * keeps one OZIcons per process inside a JUCE singleton. getIcons creates the singleton on its
 * first call and returns the same read-only set after that. The singleton derives from
 * DeletedAtShutdown, so JUCE's shutdown destroys it, and it clears its instance pointer as it
 * goes. The OZIcons destructor releases the drawables one by one, from the last declared to the
 * first, which keeps that order written out in one place.
 */
#include "OZIcons.h"

#include "TorvaneBinaryData.h"

namespace
{
// createFromImageData works out the format from the bytes themselves; data it cannot read yields a
// null pointer, which leaves that member empty.
std::unique_ptr<juce::Drawable> parse (const char* svgText, int size)
{
    return juce::Drawable::createFromImageData (svgText, (size_t) size);
}
} // namespace

// Members are initialised in declaration order, which is the order of the icon numbers.
OZIcons::OZIcons()
    : logo (parse (TorvaneBinaryData::logo_svg, TorvaneBinaryData::logo_svgSize))
    , metronome (parse (TorvaneBinaryData::metronome_svg, TorvaneBinaryData::metronome_svgSize))
    , presetsNormal (parse (TorvaneBinaryData::presets_normal_svg, TorvaneBinaryData::presets_normal_svgSize))
    , presetsDown (parse (TorvaneBinaryData::presets_down_svg, TorvaneBinaryData::presets_down_svgSize))
    , settingsNormal (
          parse (TorvaneBinaryData::settings_normal_svg, TorvaneBinaryData::settings_normal_svgSize))
    , settingsDown (parse (TorvaneBinaryData::settings_down_svg, TorvaneBinaryData::settings_down_svgSize))
    , loadNormal (parse (TorvaneBinaryData::load_normal_svg, TorvaneBinaryData::load_normal_svgSize))
    , loadDown (parse (TorvaneBinaryData::load_down_svg, TorvaneBinaryData::load_down_svgSize))
    , collapseOn (parse (TorvaneBinaryData::collapse_on_svg, TorvaneBinaryData::collapse_on_svgSize))
    , collapseOff (parse (TorvaneBinaryData::collapse_off_svg, TorvaneBinaryData::collapse_off_svgSize))
    , diceBackground (
          parse (TorvaneBinaryData::DiceHexagonEspec_svg, TorvaneBinaryData::DiceHexagonEspec_svgSize))
    , diceNormal (parse (TorvaneBinaryData::dice_green_svg, TorvaneBinaryData::dice_green_svgSize))
    , diceDown (parse (TorvaneBinaryData::dice_grey_svg, TorvaneBinaryData::dice_grey_svgSize))
    , keyOff (parse (TorvaneBinaryData::key_off_svg, TorvaneBinaryData::key_off_svgSize))
    , keyOn (parse (TorvaneBinaryData::Key_on_svg, TorvaneBinaryData::Key_on_svgSize))
    , resetLockNormal (
          parse (TorvaneBinaryData::reset_lock_normal_svg, TorvaneBinaryData::reset_lock_normal_svgSize))
    , resetLockDown (
          parse (TorvaneBinaryData::reset_lock_down_svg, TorvaneBinaryData::reset_lock_down_svgSize))
    , resetDotsNormal (
          parse (TorvaneBinaryData::_001_reset_dots_svg, TorvaneBinaryData::_001_reset_dots_svgSize))
    , lowPassOn (parse (TorvaneBinaryData::LPON_svg, TorvaneBinaryData::LPON_svgSize))
    , lowPassOff (parse (TorvaneBinaryData::LPOFF_svg, TorvaneBinaryData::LPOFF_svgSize))
    , bandPassOff (parse (TorvaneBinaryData::MIDOFF_svg, TorvaneBinaryData::MIDOFF_svgSize))
    , bandPassOn (parse (TorvaneBinaryData::MIDON_svg, TorvaneBinaryData::MIDON_svgSize))
    , highPassOff (parse (TorvaneBinaryData::HPOFF_svg, TorvaneBinaryData::HPOFF_svgSize))
    , highPassOn (parse (TorvaneBinaryData::HPON_svg, TorvaneBinaryData::HPON_svgSize))
    , resetSequenceNormal (parse (TorvaneBinaryData::reset_sequence_normal_svg,
                                  TorvaneBinaryData::reset_sequence_normal_svgSize))
    , resetSequenceDown (
          parse (TorvaneBinaryData::reset_sequence_down_svg, TorvaneBinaryData::reset_sequence_down_svgSize))
    , forwardOff (
          parse (TorvaneBinaryData::forward_arrow_off_svg, TorvaneBinaryData::forward_arrow_off_svgSize))
    , forwardOn (parse (TorvaneBinaryData::forward_Arrow_on_svg, TorvaneBinaryData::forward_Arrow_on_svgSize))
    , pingPongOff (parse (TorvaneBinaryData::pingpong_off_svg, TorvaneBinaryData::pingpong_off_svgSize))
    , pingPongOn (
          parse (TorvaneBinaryData::_002_pingpong_on_svg, TorvaneBinaryData::_002_pingpong_on_svgSize))
    , backwardOff (
          parse (TorvaneBinaryData::backwards_arrow_off_svg, TorvaneBinaryData::backwards_arrow_off_svgSize))
    , backwardOn (parse (TorvaneBinaryData::_002_Backwards_Arrow_svg,
                         TorvaneBinaryData::_002_Backwards_Arrow_svgSize))
    , wet (parse (TorvaneBinaryData::wet_svg, TorvaneBinaryData::wet_svgSize))
    , bypassAcrossNormal (parse (TorvaneBinaryData::bypass_across_normal_svg,
                                 TorvaneBinaryData::bypass_across_normal_svgSize))
    , bypassAcrossDown (
          parse (TorvaneBinaryData::bypass_across_down_svg, TorvaneBinaryData::bypass_across_down_svgSize))
    , bypassSwitchOff (
          parse (TorvaneBinaryData::bypass_switch_off_svg, TorvaneBinaryData::bypass_switch_off_svgSize))
    , bypassSwitchOn (parse (TorvaneBinaryData::ON_662604_svg, TorvaneBinaryData::ON_662604_svgSize))
    , infinityOff (parse (TorvaneBinaryData::infinity_off_svg, TorvaneBinaryData::infinity_off_svgSize))
    , infinityOn (parse (TorvaneBinaryData::infinity_on_svg, TorvaneBinaryData::infinity_on_svgSize))
    , moveNextNormal (
          parse (TorvaneBinaryData::move_next_normal_svg, TorvaneBinaryData::move_next_normal_svgSize))
    , moveNextDown (parse (TorvaneBinaryData::move_next_down_svg, TorvaneBinaryData::move_next_down_svgSize))
    , moveBackNormal (
          parse (TorvaneBinaryData::move_back_normal_svg, TorvaneBinaryData::move_back_normal_svgSize))
    , moveBackDown (parse (TorvaneBinaryData::move_back_down_svg, TorvaneBinaryData::move_back_down_svgSize))
    , nextGrey (parse (TorvaneBinaryData::Next_Grey_svg, TorvaneBinaryData::Next_Grey_svgSize))
    , nextWhite (parse (TorvaneBinaryData::Next_White_svg, TorvaneBinaryData::Next_White_svgSize))
    , backGrey (parse (TorvaneBinaryData::Back_Grey_svg, TorvaneBinaryData::Back_Grey_svgSize))
    , backWhite (parse (TorvaneBinaryData::Back_White_svg, TorvaneBinaryData::Back_White_svgSize))
    , closeNormal (parse (TorvaneBinaryData::close_normal_svg, TorvaneBinaryData::close_normal_svgSize))
    , closeDown (parse (TorvaneBinaryData::close_down_svg, TorvaneBinaryData::close_down_svgSize))
    , rowDecorationBack (parse (TorvaneBinaryData::BackGround_Back_1442912_svg,
                                TorvaneBinaryData::BackGround_Back_1442912_svgSize))
    , rowDecorationNext (parse (TorvaneBinaryData::BackGround_Next_1442912_svg,
                                TorvaneBinaryData::BackGround_Next_1442912_svgSize))
    , removeNormal (parse (TorvaneBinaryData::remove_normal_svg, TorvaneBinaryData::remove_normal_svgSize))
    , removeDown (parse (TorvaneBinaryData::remove_down_svg, TorvaneBinaryData::remove_down_svgSize))
    , play (parse (TorvaneBinaryData::PlayV2_svg, TorvaneBinaryData::PlayV2_svgSize))
    , stop (parse (TorvaneBinaryData::StopV2_svg, TorvaneBinaryData::StopV2_svgSize))
{
}

// The resets run in reverse declaration order, stop (54) first and logo (0) last, so the set is
// torn down opposite to how the constructor built it. The implicit member destructors that follow
// then find every pointer already empty.
OZIcons::~OZIcons()
{
    stop.reset();
    play.reset();
    removeDown.reset();
    removeNormal.reset();
    rowDecorationNext.reset();
    rowDecorationBack.reset();
    closeDown.reset();
    closeNormal.reset();
    backWhite.reset();
    backGrey.reset();
    nextWhite.reset();
    nextGrey.reset();
    moveBackDown.reset();
    moveBackNormal.reset();
    moveNextDown.reset();
    moveNextNormal.reset();
    infinityOn.reset();
    infinityOff.reset();
    bypassSwitchOn.reset();
    bypassSwitchOff.reset();
    bypassAcrossDown.reset();
    bypassAcrossNormal.reset();
    wet.reset();
    backwardOn.reset();
    backwardOff.reset();
    pingPongOn.reset();
    pingPongOff.reset();
    forwardOn.reset();
    forwardOff.reset();
    resetSequenceDown.reset();
    resetSequenceNormal.reset();
    // The filter pairs are declared in different orders (low pass on before off; band and high
    // pass off before on). The resets here therefore follow the declaration numbers, not the
    // on/off names, and any reordering of the members needs the same change here.
    highPassOn.reset();
    highPassOff.reset();
    bandPassOn.reset();
    bandPassOff.reset();
    lowPassOff.reset();
    lowPassOn.reset();
    resetDotsNormal.reset();
    resetLockDown.reset();
    resetLockNormal.reset();
    keyOn.reset();
    keyOff.reset();
    diceDown.reset();
    diceNormal.reset();
    diceBackground.reset();
    collapseOff.reset();
    collapseOn.reset();
    loadDown.reset();
    loadNormal.reset();
    settingsDown.reset();
    settingsNormal.reset();
    presetsDown.reset();
    presetsNormal.reset();
    metronome.reset();
    // logo, number 0, is the first constructed and the last released.
    logo.reset();
}

namespace
{
/*  Built by the first editor that needs an image and shared by every editor of every instance in
    the module. Released when JUCE shuts down (after the last editor is gone) rather than by the
    runtime's exit handlers, where JUCE's own leak counters, statics made after this one, would
    already be gone and report the drawables as leaks.
*/
class SharedIcons : private juce::DeletedAtShutdown
{
public:
    // Default construction runs the OZIcons constructor, so all 55 texts are parsed together when
    // the first getIcons call creates the singleton.
    SharedIcons() = default;
    // Clearing the instance pointer as the object dies stops the singleton holder from pointing at
    // a deleted set.
    ~SharedIcons() override { clearSingletonInstance(); }

    // The set is const, so once built it cannot change and every caller sees the same drawables.
    const OZIcons icons;

    // The false argument allows getInstance to build a new set if it is asked for one after this
    // one has been deleted.
    JUCE_DECLARE_SINGLETON (SharedIcons, false)
    JUCE_DECLARE_NON_COPYABLE (SharedIcons)
};

// Defines the static instance holder that the declaration above refers to; it must appear in
// exactly one translation unit.
JUCE_IMPLEMENT_SINGLETON (SharedIcons)
} // namespace

// Each call goes through the singleton's getInstance, which builds the set the first time. The
// returned reference stays valid until JUCE's shutdown deletes the singleton.
const OZIcons& getIcons()
{
    return SharedIcons::getInstance()->icons;
}
