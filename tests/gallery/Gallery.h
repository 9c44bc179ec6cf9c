#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What every page of the gallery shares: PNG output, captions, zoomed sheets, and the list of
    pages that the area sources register, so that each area renders its own components. */
namespace gallery
{
// Sheets are drawn at three times their size so that the details can be seen.
constexpr float zoom = 3.0f;

bool save (const juce::Image& image, const juce::File& file);
void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);

/** Paints a component at the given place of a sheet. */
void paintAt (juce::Graphics& g, juce::Component& c, juce::Point<float> where);

/** A picture of a zoomed sheet on the panel colour. */
class Sheet
{
public:
    Sheet (int w, int h);

    juce::Image image;
    juce::Graphics g;
};

/** A component at its own size, one pixel per pixel, as the user sees it. */
bool saveSnapshot (juce::Component& c, const juce::File& file);

struct Page
{
    const char* name;
    bool (*render) (const juce::File& folder);
};

std::vector<Page>& pages();

/** A page registers itself from its source file: static const gallery::Registration r { ... }; */
struct Registration
{
    Registration (const char* name, bool (*render) (const juce::File& folder))
    {
        pages().push_back ({ name, render });
    }
};
} // namespace gallery
