#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

/** What a component's paint routine writes: every glyph it draws, with the font it draws it in
    and where its ink lands. Pictures cannot tell a squeezed font from a smaller one, nor a word
    cut short from one that ends there; the glyphs can. */
namespace panels_testing
{
struct DrawnGlyph
{
    int glyph;
    juce::Font font;
    juce::Point<float> origin;  // on the baseline, in the painted component's coordinates
    juce::Rectangle<float> ink; // the glyph's outline as drawn, in the same coordinates
};

struct DrawnText
{
    std::vector<DrawnGlyph> glyphs;

    bool empty() const { return glyphs.empty(); }

    juce::Rectangle<float> ink() const
    {
        juce::Rectangle<float> all;

        for (const auto& g : glyphs)
            all = all.isEmpty() ? g.ink : all.getUnion (g.ink);

        return all;
    }

    /** The ink of each line, from the top: glyphs on one baseline make a line. */
    std::vector<juce::Rectangle<float>> lineInks() const
    {
        std::vector<std::pair<float, juce::Rectangle<float>>> byBaseline;

        for (const auto& g : glyphs)
        {
            auto line = std::find_if (byBaseline.begin(), byBaseline.end(),
                                      [&] (const auto& l) { return std::abs (l.first - g.origin.y) < 0.5f; });

            if (line == byBaseline.end())
                byBaseline.push_back ({ g.origin.y, g.ink });
            else
                line->second = line->second.getUnion (g.ink);
        }

        std::sort (byBaseline.begin(), byBaseline.end(),
                   [] (const auto& a, const auto& b) { return a.first < b.first; });

        std::vector<juce::Rectangle<float>> inks;

        for (const auto& l : byBaseline)
            inks.push_back (l.second);

        return inks;
    }

    int lines() const { return (int) lineInks().size(); }

    /** The narrowest horizontal scale any glyph is drawn with (1 when nothing is squeezed). */
    float narrowestScale() const
    {
        auto narrowest = 1.0f;

        for (const auto& g : glyphs)
            narrowest = juce::jmin (narrowest, g.font.getHorizontalScale());

        return narrowest;
    }

    /** Whether every glyph has this font's typeface and height. */
    bool allIn (const juce::Font& font) const
    {
        for (const auto& g : glyphs)
            if (g.font.getTypefacePtr() != font.getTypefacePtr() ||
                std::abs (g.font.getHeight() - font.getHeight()) > 0.01f)
                return false;

        return true;
    }

    /** Whether the glyphs drawn are those of the whole text, spaces aside. */
    bool isWhole (const juce::String& text) const
    {
        if (glyphs.empty())
            return text.trim().isEmpty();

        const auto font = glyphs.front().font;
        juce::Array<int> wanted;
        juce::Array<float> xs;
        font.getGlyphPositions (text.removeCharacters (" \t"), wanted, xs);

        if (wanted.size() != (int) glyphs.size())
            return false;

        for (int i = 0; i < wanted.size(); ++i)
            if (wanted[i] != glyphs[(size_t) i].glyph)
                return false;

        return true;
    }

    /** Whether the last three glyphs are dots: the text cut short with an ellipsis. */
    bool endsInEllipsis() const
    {
        if (glyphs.size() < 3)
            return false;

        juce::Array<int> dot;
        juce::Array<float> xs;
        glyphs.back().font.getGlyphPositions (".", dot, xs);

        for (size_t i = glyphs.size() - 3; i < glyphs.size(); ++i)
            if (glyphs[i].glyph != dot[0])
                return false;

        return true;
    }
};

/** A software renderer that notes every glyph before drawing it. */
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    GlyphRecorder (const juce::Image& image, DrawnText& into)
        : LowLevelGraphicsSoftwareRenderer (image)
        , text (into)
    {
    }

    void drawGlyph (int glyph, const juce::AffineTransform& transform) override
    {
        const auto font = getFont();
        juce::Path outline;
        font.getTypefacePtr()->getOutlineForGlyph (glyph, outline);

        // As the renderer places a glyph: scaled to the font's height and horizontal scale,
        // then moved by the transform it is given.
        const auto placed =
            juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                .followedBy (transform);

        text.glyphs.push_back ({ glyph, font, juce::Point<float>().transformedBy (transform),
                                 outline.getBoundsTransformed (placed) });

        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
    }

private:
    DrawnText& text;
};

/** The text a component writes when it paints, in its own coordinates. Meant for components
    without children, such as labels: the recorder sees a child's glyphs in the child's
    coordinates. */
inline DrawnText textDrawnBy (juce::Component& component)
{
    DrawnText text;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                       juce::jmax (1, component.getHeight()), true);
    GlyphRecorder recorder (image, text);
    juce::Graphics g (recorder);
    component.paintEntireComponent (g, true);
    return text;
}
} // namespace panels_testing
