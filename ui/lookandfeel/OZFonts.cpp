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
} // namespace

const std::array<juce::Font, 2>& getTypefaces()
{
    // Built on first use and destroyed with the other statics at exit (semi-bold first), after
    // every editor is gone. Every editor of every instance in the module shares the pair.
    static const std::array<juce::Font, 2> fonts{
        makeFont (TorvaneBinaryData::InterExtraBold_otf, TorvaneBinaryData::InterExtraBold_otfSize),
        makeFont (TorvaneBinaryData::InterSemiBold_otf, TorvaneBinaryData::InterSemiBold_otfSize)
    };
    return fonts;
}

juce::Font getExtraBoldFont (float height, float extraKerning)
{
    return withSize (getTypefaces()[0], height, extraKerning);
}

juce::Font getSemiBoldFont (float height, float extraKerning)
{
    return withSize (getTypefaces()[1], height, extraKerning);
}
