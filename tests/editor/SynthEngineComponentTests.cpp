/*
 * Checks one part's sound panel: the colours of its sections, the parameter each control is bound
 * to, that parameter changes move the controls, where each control sits, the random amount the
 * processor keeps per part, the shown sound name, the randomise button, and sampled pixels of a
 * rendered snapshot. Each test builds a SoundPanelFixture for one part, sometimes with its own
 * part colour. getExpectedBindings lists each control with the base ID it must carry, and
 * controlColour gives the colour that a section's controls and header band are expected to take.
 */
#include "tests/ThemeColours.h"
#include "tests/UiTestSupport.h"
#include "tests/editor/SoundPanelFixture.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

struct ExpectedBounds
{
    const char* name;
    juce::Component* control;
    Rect bounds;
};

// A control seen both as a component and as a MIDI-learn target, with the base parameter ID it
// must be bound to.
struct ExpectedBinding
{
    juce::Component* control;
    vorn::MIDITarget* target;
    juce::String baseID;
};

std::vector<ExpectedBinding> getExpectedBindings (SynthEngineComponent& p)
{
    const auto& ids = p.processor.parameterIDs;
    std::vector<ExpectedBinding> bindings;

    // The same pointer fills both fields, so each control type must be both a juce::Component and
    // a vorn::MIDITarget.
    const auto add = [&bindings] (auto* control, const juce::String& baseID)
    { bindings.push_back ({ control, control, baseID }); };

    // Twenty knobs and switches, each bound to its parameter's base ID.
    add (p.osc.carrierKnob.get(), ids.carrierFreq);
    add (p.osc.modulatorKnob.get(), ids.modulatorFreq);
    add (p.osc.fmDepthKnob.get(), ids.fmDepth);
    add (p.osc.feedbackKnob.get(), ids.oscillatorFeedback);
    add (p.filter.cutoffKnob.get(), ids.cutoff);
    add (p.filter.resonanceKnob.get(), ids.resonance);
    add (p.filter.modDepthKnob.get(), ids.filterModDepth);
    add (p.filter.modeKnob.get(), ids.filterMode);
    add (p.ampEnv.attackKnob.get(), ids.ampEnvAttack);
    add (p.ampEnv.releaseKnob.get(), ids.ampEnvRelease);
    add (p.ampEnv.attackCurveKnob.get(), ids.ampEnvAttackCurve);
    add (p.ampEnv.releaseCurveKnob.get(), ids.ampEnvReleaseCurve);
    add (p.pitchEnv.releaseKnob.get(), ids.pitchEnvRelease);
    add (p.pitchEnv.loopSwitch.get(), ids.pitchEnvLoop);
    add (p.pitchEnv.releaseCurveKnob.get(), ids.pitchEnvReleaseCurve);
    add (p.pitchEnv.depthKnob.get(), ids.pitchEnvDepth);
    add (p.out.driveKnob.get(), ids.drive);
    add (p.out.triggerProbabilityKnob.get(), ids.triggerProbability);
    add (p.out.velocityRandomKnob.get(), ids.velocityRandomAmount);
    add (p.out.trackSwitch.get(), ids.velocityTracking);

    // Fourteen range sliders, each bound to its knob's parameter with _Prob appended; with the
    // twenty above, that makes the 34 the binding test expects.
    const std::pair<vorn::VornKnob*, juce::String> ranges[] = {
        { p.osc.rangeSliders.sliders[0].get(), ids.carrierFreq },
        { p.osc.rangeSliders.sliders[1].get(), ids.modulatorFreq },
        { p.osc.rangeSliders.sliders[2].get(), ids.fmDepth },
        { p.osc.rangeSliders.sliders[3].get(), ids.oscillatorFeedback },
        { p.filter.rangeSliders.sliders[0].get(), ids.cutoff },
        { p.filter.rangeSliders.sliders[1].get(), ids.resonance },
        { p.filter.rangeSliders.sliders[2].get(), ids.filterModDepth },
        { p.ampEnv.rangeSliders.sliders[0].get(), ids.ampEnvAttack },
        { p.ampEnv.rangeSliders.sliders[1].get(), ids.ampEnvRelease },
        { p.ampEnv.rangeSliders.sliders[2].get(), ids.ampEnvAttackCurve },
        { p.ampEnv.rangeSliders.sliders[3].get(), ids.ampEnvReleaseCurve },
        { p.pitchEnv.rangeSliders.sliders[0].get(), ids.pitchEnvRelease },
        { p.pitchEnv.rangeSliders.sliders[1].get(), ids.pitchEnvReleaseCurve },
        { p.pitchEnv.rangeSliders.sliders[2].get(), ids.pitchEnvDepth },
    };

    for (const auto& [slider, baseID] : ranges)
        add (slider, baseID + "_Prob");

    return bindings;
}

juce::Colour pixelAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y); }

// Blending rounds differently from Colour::overlaidWith, by at most one step.
void expectSameColour (juce::Colour actual, juce::Colour expected, const char* what)
{
    // Each channel may differ by one step, alpha included.
    const auto near = [] (juce::uint8 a, juce::uint8 b)
    { return std::abs ((int) a - (int) b) <= 1; };
    EXPECT_TRUE (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
                 && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        << what << ": " << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}
// A section's control colour: three quarters of the way from the part colour
// to the section's accent at alpha 0.7.
juce::Colour controlColour (juce::Colour partColour, juce::Colour accent)
{
    // At 0.75 a quarter of the part colour remains, and alpha is blended too: an opaque part
    // colour gives 1 + 0.75 × (0.7 − 1) = 0.775.
    return partColour.interpolatedWith (accent.withAlpha (0.7f), 0.75f);
}
} // namespace

TEST (SynthEngineComponent, SectionsAreColouredBetweenThePartColourAndTheirAccent)
{
    // Two part colours, the second with its saturation scaled by 0.8, so the expectations cannot
    // hold for one colour by chance.
    for (const auto partColour : { juce::Colour (0xffe0484f), juce::Colour (0xff70e0c1).withMultipliedSaturation (0.8f) })
    {
        SoundPanelFixture f (4, partColour);
        auto& p = *f.panel;
        const auto& r = p.osc.rangeSliders.sliders;
        const auto& fr = p.filter.rangeSliders.sliders;
        const auto& ar = p.ampEnv.rangeSliders.sliders;
        const auto& pr = p.pitchEnv.rangeSliders.sliders;

        // Each section's accent and the knobs, range sliders and captions that take its colour;
        // OUT has no range sliders.
        const struct
        {
            const char* name;
            juce::Colour accent;
            std::vector<juce::Slider*> knobs, rangeSliders;
            std::vector<juce::Label*> captions;
        } sections[] = {
            { "OSC", theme::oscAccent, { p.osc.carrierKnob.get(), p.osc.modulatorKnob.get(), p.osc.fmDepthKnob.get(), p.osc.feedbackKnob.get() }, { r[0].get(), r[1].get(), r[2].get(), r[3].get() }, { p.osc.carrierCaption.get(), p.osc.modulatorCaption.get(), p.osc.fmDepthCaption.get(), p.osc.feedbackCaption.get() } },
            { "FILTER", theme::filterAccent, { p.filter.cutoffKnob.get(), p.filter.resonanceKnob.get(), p.filter.modDepthKnob.get() }, { fr[0].get(), fr[1].get(), fr[2].get() }, { p.filter.cutoffCaption.get(), p.filter.resonanceCaption.get(), p.filter.modDepthCaption.get() } },
            { "AMP ENV", theme::ampEnvAccent, { p.ampEnv.attackKnob.get(), p.ampEnv.releaseKnob.get(), p.ampEnv.attackCurveKnob.get(), p.ampEnv.releaseCurveKnob.get() }, { ar[0].get(), ar[1].get(), ar[2].get(), ar[3].get() }, { p.ampEnv.attackCaption.get(), p.ampEnv.releaseCaption.get(), p.ampEnv.attackCurveCaption.get(), p.ampEnv.releaseCurveCaption.get() } },
            { "PITCH ENV", theme::pitchEnvAccent, { p.pitchEnv.releaseKnob.get(), p.pitchEnv.releaseCurveKnob.get(), p.pitchEnv.depthKnob.get() }, { pr[0].get(), pr[1].get(), pr[2].get() }, { p.pitchEnv.releaseCaption.get(), p.pitchEnv.releaseCurveCaption.get(), p.pitchEnv.depthCaption.get() } },
            { "OUT", theme::outAccent, { p.out.driveKnob.get(), p.out.triggerProbabilityKnob.get(), p.out.velocityRandomKnob.get() }, {}, { p.out.randomCaption.get(), p.out.driveCaption.get(), p.out.triggerProbabilityCaption.get(), p.out.velocityCaption.get() } },
        };

        for (const auto& section : sections)
        {
            // One expected ARGB per section, which knob fills and range-slider thumbs must match
            // exactly.
            const auto expected = controlColour (partColour, section.accent).getARGB();
            SCOPED_TRACE (juce::String (section.name) + " in " + partColour.toDisplayString (true));

            for (auto* knob : section.knobs)
                EXPECT_EQ (knob->findColour (juce::Slider::rotarySliderFillColourId).getARGB(), expected);

            for (auto* slider : section.rangeSliders)
                EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId).getARGB(), expected);

            for (auto* caption : section.captions)
            {
                // Captions use the control colour with alpha set to 0.8, at a height of 12.
                EXPECT_EQ (caption->findColour (juce::Label::textColourId).getARGB(), juce::Colour (expected).withAlpha (0.8f).getARGB()) << caption->getText();
                EXPECT_FLOAT_EQ (caption->getFont().getHeight(), 12.0f) << caption->getText();
            }
        }

        // The switches' icons: lit in their section's colour, dark in the frame colour.
        using UiTestSupport::coloursOf;
        // coloursOf gives the set of colours an icon draws with, so a one-element set means the
        // icon uses that colour alone.
        EXPECT_EQ (coloursOf (*p.loopOnIcon), std::set<juce::uint32> { controlColour (partColour, theme::pitchEnvAccent).getARGB() });
        EXPECT_EQ (coloursOf (*p.trackOnIcon), std::set<juce::uint32> { controlColour (partColour, theme::outAccent).getARGB() });
        EXPECT_EQ (coloursOf (*p.loopOffIcon), std::set<juce::uint32> { theme::frame.getARGB() });
        EXPECT_EQ (coloursOf (*p.trackOffIcon), std::set<juce::uint32> { theme::frame.getARGB() });

        // The random amount in the part colour at brightness 0.8.
        EXPECT_EQ (p.out.amountDisplay->findColour (juce::Label::textColourId).getARGB(), partColour.withMultipliedBrightness (0.8f).getARGB());
        EXPECT_FLOAT_EQ (p.out.amountDisplay->getFont().getHeight(), 12.0f);
    }
}

TEST (SynthEngineComponent, EveryControlIsBoundToItsPartsParameterAndOpenToMidiLearn)
{
    SoundPanelFixture f (5);
    const auto bindings = getExpectedBindings (*f.panel);
    // 20 controls plus 14 range sliders.
    ASSERT_EQ (bindings.size(), 34u);

    for (const auto& binding : bindings)
    {
        const auto expectedID = f.id (binding.baseID, 5);
        SCOPED_TRACE (expectedID);
        // Component ID and MIDI target both carry the part-qualified ID, for part 5 here.
        EXPECT_EQ (binding.control->getComponentID(), expectedID);
        EXPECT_EQ (binding.target->parameterID, expectedID);
        EXPECT_EQ (binding.control->getParentComponent(), f.panel.get());
        // The target must broadcast changes, checked by a dynamic cast.
        EXPECT_TRUE (dynamic_cast<juce::ChangeBroadcaster*> (binding.target) != nullptr);
    }

    // The amount slider and the name button carry no component ID, so neither is bound to a
    // parameter.
    EXPECT_TRUE (f.panel->out.amountSlider.getComponentID().isEmpty());
    EXPECT_TRUE (f.panel->browser.nameButton->getComponentID().isEmpty());
}

TEST (SynthEngineComponent, ParameterChangesMoveTheirControls)
{
    SoundPanelFixture f (2);
    auto& p = *f.panel;
    const auto& ids = f.processor.parameterIDs;

    f.setNormalised (f.id (ids.cutoff, 2), 0.25f);
    // The knob shows 0.25 converted into the parameter's own range, within 0.01.
    EXPECT_NEAR (p.filter.cutoffKnob->getValue(), f.processor.parameters.getParameter (f.id (ids.cutoff, 2))->convertFrom0to1 (0.25f), 0.01);

    f.setNormalised (f.id (ids.cutoff, 2) + "_Prob", 0.0f);
    // A _Prob value of 0 puts its range slider at -1.
    EXPECT_DOUBLE_EQ (p.filter.rangeSliders.sliders[0]->getValue(), -1.0);

    f.setNormalised (f.id (ids.pitchEnvLoop, 2), 1.0f);
    EXPECT_TRUE (p.pitchEnv.loopSwitch->getToggleState());

    // Another part's parameter leaves this panel alone.
    const auto before = p.osc.carrierKnob->getValue();
    // Part 3's carrier parameter, while this panel belongs to part 2.
    f.setNormalised (f.id (ids.carrierFreq, 3), 0.9f);
    EXPECT_EQ (p.osc.carrierKnob->getValue(), before);
}

TEST (SynthEngineComponent, ControlsArePlacedInTheirCells)
{
    SoundPanelFixture f;
    auto& p = *f.panel;
    const auto& o = p.osc;
    const auto& fl = p.filter;
    const auto& a = p.ampEnv;
    const auto& pe = p.pitchEnv;
    const auto& out = p.out;
    const auto& b = p.browser;

    EXPECT_EQ (p.getBounds(), Rect (0, 0, 860, 320));

    // Sections repeat every 170 pixels: knob lefts 27, 197, 367, 537, 707. Within a section the
    // second column sits 85 to the right (27 to 112), and knob rows are at y 107 and 232. Each
    // range slider is 42 below its knob's top (107 + 42 = 149), 18 to the left and 77 wide.
    // Captions sit at 81 and 206, and the 50-pixel mode display is centred on its 40-pixel knob
    // (282 − 5 = 277).
    const ExpectedBounds table[] = {
        { "Carrier_Freq", o.carrierKnob.get(), { 27, 107, 40, 40 } },
        { "Modulator_Freq", o.modulatorKnob.get(), { 112, 107, 40, 40 } },
        { "FM_Depth", o.fmDepthKnob.get(), { 27, 232, 40, 40 } },
        { "Oscillator_Feedback", o.feedbackKnob.get(), { 112, 232, 40, 40 } },
        { "osc range 0", o.rangeSliders.sliders[0].get(), { 9, 149, 77, 10 } },
        { "osc range 1", o.rangeSliders.sliders[1].get(), { 94, 149, 77, 10 } },
        { "osc range 2", o.rangeSliders.sliders[2].get(), { 9, 274, 77, 10 } },
        { "osc range 3", o.rangeSliders.sliders[3].get(), { 94, 274, 77, 10 } },
        { "CARRIER", o.carrierCaption.get(), { 9, 81, 77, 22 } },
        { "MOD", o.modulatorCaption.get(), { 94, 81, 77, 22 } },
        { "FM", o.fmDepthCaption.get(), { 9, 206, 77, 22 } },
        { "FEED", o.feedbackCaption.get(), { 94, 206, 77, 22 } },
        { "Cutoff", fl.cutoffKnob.get(), { 197, 107, 40, 40 } },
        { "Resonance", fl.resonanceKnob.get(), { 282, 107, 40, 40 } },
        { "Filter_Mod_Depth", fl.modDepthKnob.get(), { 197, 232, 40, 40 } },
        { "filter-mode display", const_cast<vorn::FilterModeDisplay*> (&fl.modeDisplay), { 277, 227, 50, 50 } },
        { "Filter_Mode", fl.modeKnob.get(), { 282, 232, 40, 40 } },
        { "filter range 0", fl.rangeSliders.sliders[0].get(), { 179, 149, 77, 10 } },
        { "filter range 1", fl.rangeSliders.sliders[1].get(), { 264, 149, 77, 10 } },
        { "filter range 2", fl.rangeSliders.sliders[2].get(), { 179, 274, 77, 10 } },
        { "CUT", fl.cutoffCaption.get(), { 179, 81, 77, 22 } },
        { "RES", fl.resonanceCaption.get(), { 264, 81, 77, 22 } },
        { "A < ENV > P", fl.modDepthCaption.get(), { 179, 206, 77, 22 } },
        { "Amp_Env_Attack", a.attackKnob.get(), { 367, 107, 40, 40 } },
        { "Amp_Env_Release", a.releaseKnob.get(), { 452, 107, 40, 40 } },
        { "Amp_Env_Attack_Curve", a.attackCurveKnob.get(), { 367, 232, 40, 40 } },
        { "Amp_Env_Release_Curve", a.releaseCurveKnob.get(), { 452, 232, 40, 40 } },
        { "amp range 0", a.rangeSliders.sliders[0].get(), { 349, 149, 77, 10 } },
        { "amp range 1", a.rangeSliders.sliders[1].get(), { 434, 149, 77, 10 } },
        { "amp range 2", a.rangeSliders.sliders[2].get(), { 349, 274, 77, 10 } },
        { "amp range 3", a.rangeSliders.sliders[3].get(), { 434, 274, 77, 10 } },
        { "ATT", a.attackCaption.get(), { 349, 81, 77, 22 } },
        { "REL", a.releaseCaption.get(), { 434, 81, 77, 22 } },
        { "ATT SNAP", a.attackCurveCaption.get(), { 349, 206, 77, 22 } },
        { "REL SNAP", a.releaseCurveCaption.get(), { 434, 206, 77, 22 } },
        { "Pitch_Env_Release", pe.releaseKnob.get(), { 537, 107, 40, 40 } },
        { "LOOP", pe.loopSwitch.get(), { 617, 116, 50, 22 } },
        { "Pitch_Env_Release_Curve", pe.releaseCurveKnob.get(), { 537, 232, 40, 40 } },
        { "Pitch_Env_Depth", pe.depthKnob.get(), { 622, 232, 40, 40 } },
        { "pitch range 0", pe.rangeSliders.sliders[0].get(), { 519, 149, 77, 10 } },
        { "pitch range 1", pe.rangeSliders.sliders[1].get(), { 519, 274, 77, 10 } },
        { "pitch range 2", pe.rangeSliders.sliders[2].get(), { 604, 274, 77, 10 } },
        { "pitch REL", pe.releaseCaption.get(), { 519, 81, 77, 22 } },
        { "SNAP", pe.releaseCurveCaption.get(), { 519, 206, 77, 22 } },
        { "DEPTH", pe.depthCaption.get(), { 604, 206, 77, 22 } },
        { "Drive", out.driveKnob.get(), { 707, 107, 40, 40 } },
        { "Trigger_Probability", out.triggerProbabilityKnob.get(), { 792, 107, 40, 40 } },
        { "Velocity_Random_Amount", out.velocityRandomKnob.get(), { 707, 232, 40, 40 } },
        { "TRACK", out.trackSwitch.get(), { 787, 241, 50, 22 } },
        { "DRIVE", out.driveCaption.get(), { 689, 81, 77, 22 } },
        { "TRIG PROB", out.triggerProbabilityCaption.get(), { 774, 81, 77, 22 } },
        { "RANDOM", out.randomCaption.get(), { 689, 206, 77, 22 } },
        { "VELOCITY", out.velocityCaption.get(), { 774, 206, 77, 22 } },
        { "sound-name button", b.nameButton.get(), { 7, 16, 211, 18 } },
        { "sound-name label", b.nameLabel.get(), { 7, 16, 211, 18 } },
        { "previous", b.previousButton.get(), { 226, 18, 14, 14 } },
        { "next", b.nextButton.get(), { 256, 18, 14, 14 } },
        { "save", b.saveButton.get(), { 286, 17, 22, 16 } },
        { "random sound", b.randomButton.get(), { 316, 14, 22, 22 } },
        { "randomise", out.randomiseButton.get(), { 752, 14, 30, 22 } },
        { "amount slider", const_cast<juce::Slider*> (&out.amountSlider), { 802, 14, 50, 22 } },
        { "amount display", out.amountDisplay.get(), { 802, 14, 50, 22 } },
    };

    for (const auto& row : table)
        EXPECT_EQ (row.control->getBounds(), row.bounds) << row.name;

    // A radial gradient centred at x 430, half the panel's 860, reaching out to x 217.
    EXPECT_EQ (p.topBarGradient.point1, juce::Point<float> (430.0f, 25.0f));
    EXPECT_EQ (p.topBarGradient.point2, juce::Point<float> (217.0f, 25.0f));
    EXPECT_TRUE (p.topBarGradient.isRadial);
}

TEST (SynthEngineComponent, RandomAmountIsTakenFromTheProcessorAndWrittenBack)
{
    SoundPanelFixture f (3);
    // A new panel reads the part's amount from the processor, which starts at 1.
    EXPECT_FLOAT_EQ ((float) f.panel->out.amountSlider.getValue(), 1.0f);

    f.panel->updateFromTimer();
    EXPECT_EQ (f.panel->out.amountDisplay->getText(), "100 %");

    f.panel->out.amountSlider.setValue (0.0);
    f.panel->updateFromTimer();
    EXPECT_EQ (f.panel->out.amountDisplay->getText(), "0 %");

    f.panel->out.amountSlider.setValue (0.426);
    f.panel->updateFromTimer();
    // 0.426 shows as 43 %, from 42.6 rounded.
    EXPECT_EQ (f.panel->out.amountDisplay->getText(), "43 %");

    // Destroying the panel writes its amount back to the processor, for part 3 only.
    f.panel.reset();
    EXPECT_FLOAT_EQ (f.processor.randomAmount[3], 0.426f);
    EXPECT_FLOAT_EQ (f.processor.randomAmount[2], 1.0f);

    f.makePanel (3);
    // A new panel for the same part picks up 0.426.
    EXPECT_FLOAT_EQ ((float) f.panel->out.amountSlider.getValue(), 0.426f);
}

TEST (SynthEngineComponent, TimerShowsThePartsSoundName)
{
    SoundPanelFixture f (7);
    // The label stays empty until the timer step runs.
    EXPECT_TRUE (f.panel->browser.nameLabel->getText().isEmpty());

    f.panel->updateFromTimer();
    EXPECT_EQ (f.panel->browser.nameLabel->getText(), f.processor.soundNames[7]);

    f.processor.soundNames.set (7, "Kick Soft");
    // Part 6's name is set too, and must not show.
    f.processor.soundNames.set (6, "Other");
    f.panel->updateFromTimer();
    EXPECT_EQ (f.panel->browser.nameLabel->getText(), "Kick Soft");
}

TEST (SynthEngineComponent, RandomiseButtonRandomisesItsOwnPartByItsAmount)
{
    SoundPanelFixture f (3);
    const auto cutoff3 = f.id (f.processor.parameterIDs.cutoff, 3);
    const auto cutoff2 = f.id (f.processor.parameterIDs.cutoff, 2);
    const auto before2 = f.normalised (cutoff2);

    // With amount 0, a click leaves the cutoff as it was.
    f.panel->out.amountSlider.setValue (0.0);
    const auto before3 = f.normalised (cutoff3);
    f.panel->buttonClicked (f.panel->out.randomiseButton.get());
    EXPECT_EQ (f.normalised (cutoff3), before3);

    f.panel->out.amountSlider.setValue (1.0);
    bool changed = false;

    // A random draw could land on the old value, so up to eight clicks are tried.
    for (int attempt = 0; attempt < 8 && ! changed; ++attempt)
    {
        f.panel->buttonClicked (f.panel->out.randomiseButton.get());
        changed = f.normalised (cutoff3) != before3;
    }

    EXPECT_TRUE (changed);
    // Part 3's button never touches part 2.
    EXPECT_EQ (f.normalised (cutoff2), before2);
}

TEST (SynthEngineComponent, SnapshotShowsFramesHeaderBandsAndTopBar)
{
    SoundPanelFixture f (0, juce::Colour (0xffe0484f));
    auto& p = *f.panel;
    p.updateFromTimer();
    const auto image = p.createComponentSnapshot (p.getLocalBounds(), true, 1.0f);

    // When the variable is set, the snapshot is also saved as sound-panel.png in that folder; the
    // checks below run either way.
    if (const auto* folder = std::getenv ("TESSARON_SNAPSHOT_FOLDER"))
    {
        juce::File file (juce::String (folder) + "/sound-panel.png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    // Expected ring and fill: the theme's light text at brightness 0.1, and the control background
    // at 0.5.
    const auto frameRing = theme::lightText.withMultipliedBrightness (0.1f);
    const auto frameFill = theme::controlBackground.withMultipliedBrightness (0.5f);

    // The "OSC" frame: a black edge, a ring, the fill, then the header band.
    expectSameColour (pixelAt (image, 5, 180), juce::Colours::black, "frame edge");
    expectSameColour (pixelAt (image, 6, 180), frameRing, "frame ring");
    expectSameColour (pixelAt (image, 8, 180), frameFill, "frame fill");
    // The band is the section's control colour blended over the fill, with one step of tolerance
    // for blending.
    expectSameColour (pixelAt (image, 8, 48), frameFill.overlaidWith (controlColour (f.partColour, theme::oscAccent)), "OSC header band");
    // A pixel near the band's far corner matches its start, so the band spans the frame.
    expectSameColour (pixelAt (image, 170, 73), pixelAt (image, 8, 48), "OSC header band right end");
    // At y 76 the band has ended.
    expectSameColour (pixelAt (image, 8, 76), frameFill, "below the OSC header band");

    // Every section's band in its own colour, over the frame fill.
    const juce::Colour bandColours[] = { controlColour (f.partColour, theme::oscAccent), controlColour (f.partColour, theme::filterAccent),
                                         controlColour (f.partColour, theme::ampEnvAccent), controlColour (f.partColour, theme::pitchEnvAccent),
                                         controlColour (f.partColour, theme::outAccent) };

    // Sample x is 10 + 170 × section, the layout's 170-pixel pitch: 10, 180, 350, 520, 690.
    for (int section = 0; section < 5; ++section)
        expectSameColour (pixelAt (image, 10 + 170 * section, 48),
                          frameFill.overlaidWith (bandColours[section]),
                          "section header band");

    // The top bar's first row in the part colour.
    for (const int x : { 5, 300, 430, 854 })
        expectSameColour (pixelAt (image, x, 5), f.partColour, "top bar first row");

    // The panel's background around the frames.
    expectSameColour (pixelAt (image, 2, 200), theme::controlBackground.withMultipliedBrightness (0.8f), "background");
}
