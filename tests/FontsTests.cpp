/*
 * Checks the two embedded Inter faces and the font factories built on them. A parameterized suite
 * walks a two-row table. For each face it checks that the resource bytes carry the OpenType CFF
 * tag, that the matching base font in getTypefaces() has JUCE's default height and no kerning, and
 * that factory results take the requested height and kerning on the same typeface object. It also
 * checks that editing a result leaves the base font and later results untouched. The plain tests
 * compare the two weights, confirm that kerning widens text, and confirm the base set is built
 * only once.
 */
#include "ui/lookandfeel/OZFonts.h"

#include "TorvaneBinaryData.h"
#include <gtest/gtest.h>

namespace
{
// One row per embedded face: resource is the binary-data name, index picks both the getTypefaces()
// slot and the factory used by fromFactory, and style is the typeface style string the face must
// report.
struct EmbeddedFont
{
    const char* resource;
    int index;
    const char* style;
};

// Row order matters: index 0 must be the extra bold face, because fromFactory sends 0 to
// getExtraBoldFont and every other index to getSemiBoldFont.
const EmbeddedFont embeddedFonts[] = { { "InterExtraBold_otf", 0, "Extra Bold" },
                                       { "InterSemiBold_otf", 1, "Semi Bold" } };

class EmbeddedFonts : public ::testing::TestWithParam<EmbeddedFont>
{
};

// Any non-zero index yields the semi bold factory, so the table must not use indices above 1.
juce::Font fromFactory (int index, float height, float kerning)
{
    return index == 0 ? getExtraBoldFont (height, kerning) : getSemiBoldFont (height, kerning);
}
} // namespace

TEST_P (EmbeddedFonts, AreOpenTypeWithCffOutlines)
{
    int size = 0;
    const auto* data = TorvaneBinaryData::getNamedResource (GetParam().resource, size);

    ASSERT_NE (data, nullptr);
    // At least five bytes, so the four-byte header read below stays inside the resource.
    ASSERT_GT (size, 4);
    // "OTTO" is the OpenType sfnt tag for fonts with CFF outlines; a TrueType-outline file would
    // start with a different tag.
    EXPECT_EQ (std::string (data, 4), "OTTO");
}

TEST_P (EmbeddedFonts, BaseFontIsTheEmbeddedFaceAtTheDefaultHeight)
{
    const auto& base = getTypefaces()[(size_t) GetParam().index];
    const auto typeface = base.getTypefacePtr();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Inter");
    EXPECT_EQ (typeface->getStyle(), GetParam().style);
    // Compared with a default-constructed juce::Font, so the test follows JUCE's default height
    // rather than a fixed number.
    EXPECT_FLOAT_EQ (base.getHeight(), juce::Font().getHeight());
    EXPECT_FLOAT_EQ (base.getExtraKerningFactor(), 0.0f);
}

TEST_P (EmbeddedFonts, FactoryGivesTheRequestedHeightAndKerningOnTheBaseFace)
{
    // A raw pointer is kept so identity can be compared: every factory result must share this
    // object, not merely a face with the same name.
    const auto* baseTypeface = getTypefaces()[(size_t) GetParam().index].getTypefacePtr().get();

    // 12.9 and 13.5 are the heights the look-and-feel tests expect for pill buttons and combo
    // labels.
    for (auto height : { 5.0f, 12.9f, 13.5f, 22.0f, 48.0f })
    {
        const auto font = fromFactory (GetParam().index, height, 0.1f);

        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f);
        EXPECT_EQ (font.getTypefacePtr().get(), baseTypeface);
    }
}

TEST_P (EmbeddedFonts, ChangingAResultLeavesTheBaseAndLaterResultsAlone)
{
    const auto index = GetParam().index;
    const auto& base = getTypefaces()[(size_t) index];
    const auto baseHeight = base.getHeight();
    // The measured width depends on the real glyph layout, so it also catches changes that the
    // plain getters would miss.
    const auto baseWidth = base.getStringWidthFloat ("SAVE 1/16T");

    auto font = fromFactory (index, 20.0f, 0.1f);
    font.setHeight (60.0f);
    font.setExtraKerningFactor (0.5f);
    font.setHorizontalScale (2.0f);
    font.setUnderline (true);

    EXPECT_FLOAT_EQ (base.getHeight(), baseHeight);
    EXPECT_FLOAT_EQ (base.getExtraKerningFactor(), 0.0f);
    EXPECT_FLOAT_EQ (base.getHorizontalScale(), 1.0f);
    EXPECT_FALSE (base.isUnderlined());
    EXPECT_FLOAT_EQ (base.getStringWidthFloat ("SAVE 1/16T"), baseWidth);

    // A second call with the same arguments must not see the edits above, which rules out one
    // result object being shared between calls.
    const auto later = fromFactory (index, 20.0f, 0.1f);
    EXPECT_FLOAT_EQ (later.getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (later.getExtraKerningFactor(), 0.1f);
    EXPECT_FLOAT_EQ (later.getHorizontalScale(), 1.0f);
    EXPECT_FALSE (later.isUnderlined());
}

// Test names come from the resource strings, which hold only letters, digits and underscores, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P (Fonts, EmbeddedFonts, ::testing::ValuesIn (embeddedFonts),
                          [] (const auto& testInfo) { return std::string (testInfo.param.resource); });

TEST (Fonts, TheTwoWeightsDiffer)
{
    // The same text at the same height is wider in the heavier face.
    const juce::String text ("SAVE 1/16T PRESETS");
    const auto extraBold = getExtraBoldFont (20.0f, 0.0f).getStringWidthFloat (text);
    const auto semiBold = getSemiBoldFont (20.0f, 0.0f).getStringWidthFloat (text);

    // A 2 % margin, so the weights must differ clearly, not by rounding.
    EXPECT_GT (extraBold, semiBold * 1.02f);
}

TEST (Fonts, KerningWidensTheText)
{
    const juce::String text ("SAVE");
    // At height 20 a kerning factor of 0.1 adds about 2 pixels per glyph, roughly 8 over four
    // letters; more than 4 leaves room for rounding.
    EXPECT_GT (getSemiBoldFont (20.0f, 0.1f).getStringWidthFloat (text),
               getSemiBoldFont (20.0f, 0.0f).getStringWidthFloat (text) + 4.0f);
}

TEST (Fonts, BaseFontsAreMadeOnce)
{
    // The container's address identifies the base set; repeated factory calls must neither rebuild
    // it nor reparse the first face.
    const auto* first = &getTypefaces();
    const auto* typeface = getTypefaces()[0].getTypefacePtr().get();

    for (int i = 0; i < 10; ++i)
        getExtraBoldFont (10.0f, 0.1f);

    EXPECT_EQ (&getTypefaces(), first);
    EXPECT_EQ (getTypefaces()[0].getTypefacePtr().get(), typeface);
}
