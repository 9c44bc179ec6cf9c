#pragma once

#include "ui/lookandfeel/OZComboBoxLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The note value the sequence advances by: "1/2" to "1/64" with the triplets, item id k being
    the quantize value k. Shows "1/16T" until the owner attaches the box to its parameter.
*/
class OZQuantizeComboBox : public juce::Component
{
public:
    OZQuantizeComboBox();
    ~OZQuantizeComboBox() override;

    void resized() override;

    /** Built before the box and destroyed after it. */
    OZComboBoxLAF comboLAF { true };
    std::unique_ptr<juce::ComboBox> comboBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OZQuantizeComboBox)
};
