#include "vorn/kit/ParameterAttachments.h"

namespace vorn
{
ParameterAttachments::ParameterAttachments (juce::AudioProcessorValueTreeState* parameterState, ControlEdits* editsToTell)
    : state (parameterState), edits (editsToTell)
{
}

// Each attachment detaches itself from its control and its parameter; the
// button attachments go first, each array from the last attachment made.
ParameterAttachments::~ParameterAttachments()
{
    buttonAttachments.clear();
    sliderAttachments.clear();
}

void ParameterAttachments::attachButton (juce::Button& button, const juce::String& parameterID)
{
    if (! hasParameter (parameterID))
        return;

    buttonAttachments.add (new ButtonAttachment (*state->getParameter (parameterID), button, edits));
    button.setComponentID (parameterID);
}

void ParameterAttachments::attachSlider (juce::Slider& slider, const juce::String& parameterID)
{
    if (! hasParameter (parameterID))
        return;

    sliderAttachments.add (new SliderAttachment (*state->getParameter (parameterID), slider, edits));
    slider.setComponentID (parameterID);
}

// The framework's attachments dereference the parameter they are given.
bool ParameterAttachments::hasParameter (const juce::String& parameterID) const
{
    const auto found = state->getParameter (parameterID) != nullptr;
    jassert (found); // an identifier that names no parameter
    return found;
}
} // namespace vorn
