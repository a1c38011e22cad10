/*
 * Binds buttons and sliders to parameters of a value-tree state through attachments it owns, and
 * gives each control its parameter ID as component ID.
 */
#include "vorn/ParameterAttachments.h"

namespace vorn
{
ParameterAttachments::ParameterAttachments (juce::AudioProcessorValueTreeState* parameterState) : state (parameterState) {}

// Button attachments are destroyed before slider ones; the controls and the state must outlive
// this object.
ParameterAttachments::~ParameterAttachments()
{
    buttonAttachments.clear();
    sliderAttachments.clear();
}

void ParameterAttachments::attachButton (juce::Button& button, const juce::String& parameterID)
{
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (*state, parameterID, button));
    button.setComponentID (parameterID);
}

void ParameterAttachments::attachSlider (juce::Slider& slider, const juce::String& parameterID)
{
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (*state, parameterID, slider));
    slider.setComponentID (parameterID);
}
} // namespace vorn
