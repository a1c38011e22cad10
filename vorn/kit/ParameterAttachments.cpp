#include "vorn/kit/ParameterAttachments.h"

namespace vorn
{
ParameterAttachments::ParameterAttachments (juce::AudioProcessorValueTreeState* parameterState) : state (parameterState) {}

// Each attachment detaches itself from its control and its parameter; the
// button attachments go first, each array from the last attachment made.
// Then the gestures of drags still running are ended.
ParameterAttachments::~ParameterAttachments()
{
    buttonAttachments.clear();
    sliderAttachments.clear();
    dragGuards.clear();
}

ParameterAttachments::OpenDragGuard::OpenDragGuard (juce::Slider& sliderToWatch, juce::RangedAudioParameter& parameterOfSlider)
    : slider (sliderToWatch), parameter (parameterOfSlider)
{
    slider.addListener (this);
}

ParameterAttachments::OpenDragGuard::~OpenDragGuard()
{
    slider.removeListener (this);

    if (dragIsOpen)
        parameter.endChangeGesture();
}

void ParameterAttachments::attachButton (juce::Button& button, const juce::String& parameterID)
{
    if (! hasParameter (parameterID))
        return;

    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (*state, parameterID, button));
    button.setComponentID (parameterID);
}

void ParameterAttachments::attachSlider (juce::Slider& slider, const juce::String& parameterID)
{
    if (! hasParameter (parameterID))
        return;

    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (*state, parameterID, slider));
    dragGuards.add (new OpenDragGuard (slider, *state->getParameter (parameterID)));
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
