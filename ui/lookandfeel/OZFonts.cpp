#include "OZFonts.h"

#include "TorvaneBinaryData.h"

namespace
{
juce::Font makeFont (const char* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}

juce::Font withSize (juce::Font font, float height, float extraKerning)
{
    font.setHeight (height);
    return font.withExtraKerningFactor (extraKerning);
}

/*  The pair is built on first use and shared by every editor of every instance in the module.
    It is released when JUCE shuts down rather than by the runtime's exit handlers: JUCE's leak
    counters are statics too, and those of the glyph objects the typefaces cache later would be
    destroyed before a function-local static made earlier, reporting live glyphs as leaks.
*/
class SharedTypefaces : private juce::DeletedAtShutdown
{
public:
    SharedTypefaces() = default;
    ~SharedTypefaces() override { clearSingletonInstance(); }

    // Index 0 extra bold, index 1 semi bold; destroyed semi-bold first.
    const std::array<juce::Font, 2> fonts {
        makeFont (TorvaneBinaryData::InterExtraBold_otf, TorvaneBinaryData::InterExtraBold_otfSize),
        makeFont (TorvaneBinaryData::InterSemiBold_otf, TorvaneBinaryData::InterSemiBold_otfSize)
    };

    JUCE_DECLARE_SINGLETON (SharedTypefaces, false)
    JUCE_DECLARE_NON_COPYABLE (SharedTypefaces)
};

JUCE_IMPLEMENT_SINGLETON (SharedTypefaces)
} // namespace

const std::array<juce::Font, 2>& getTypefaces()
{
    return SharedTypefaces::getInstance()->fonts;
}

juce::Font getExtraBoldFont (float height, float extraKerning)
{
    return withSize (getTypefaces()[0], height, extraKerning);
}

juce::Font getSemiBoldFont (float height, float extraKerning)
{
    return withSize (getTypefaces()[1], height, extraKerning);
}
