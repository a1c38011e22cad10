// Several windows of the instrument open in one process (one per plug-in
// instance): the process-wide default look, which draws every window's menus
// and dialogs, stays one of the open windows' looks until the last one closes.

#include "TessaronResources.h"
#include "editor/TessaronAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One plug-in instance with its own UI scale, and its window while open.
struct Instance
{
    explicit Instance (float scale) { processor.uiScale = scale; }

    TessaronAudioProcessor processor { createTessaronEditor };
    std::unique_ptr<TessaronAudioProcessorEditor> editor;
};

juce::LookAndFeel& defaultLook() { return juce::LookAndFeel::getDefaultLookAndFeel(); }

// Which instance's window the default look belongs to: "A", "B", "C", or "-"
// when it is none of them.
std::string ownerOfDefaultLook (const std::array<std::unique_ptr<Instance>, 3>& instances)
{
    for (size_t i = 0; i < instances.size(); ++i)
        if (instances[i]->editor != nullptr && &defaultLook() == &instances[i]->editor->mainLook)
            return std::string (1, (char) ('A' + i));

    return "-";
}

TEST (EditorDefaultLook, StaysWithAnOpenWindowUntilTheLastCloses)
{
    struct Step
    {
        bool open;
        char window;
        const char* expectedOwner;
    };

    const std::vector<std::vector<Step>> cases = {
        // The newest window closes: the one before it takes the default back.
        { { true, 'A', "A" }, { true, 'B', "B" }, { false, 'B', "A" }, { false, 'A', "-" } },
        // An older window closes: the newest keeps the default.
        { { true, 'A', "A" }, { true, 'B', "B" }, { false, 'A', "B" }, { false, 'B', "-" } },
        { { true, 'A', "A" }, { true, 'B', "B" }, { true, 'C', "C" }, { false, 'B', "C" }, { false, 'C', "A" }, { false, 'A', "-" } },
        // Opened again after closing: it is the newest once more.
        { { true, 'A', "A" }, { true, 'B', "B" }, { false, 'A', "B" }, { true, 'A', "A" }, { false, 'A', "B" }, { false, 'B', "-" } },
    };

    for (size_t c = 0; c < cases.size(); ++c)
    {
        const std::array<std::unique_ptr<Instance>, 3> instances { std::make_unique<Instance> (1.0f),
                                                                   std::make_unique<Instance> (1.5f),
                                                                   std::make_unique<Instance> (2.0f) };

        for (size_t s = 0; s < cases[c].size(); ++s)
        {
            const auto& step = cases[c][s];
            auto& instance = *instances[(size_t) (step.window - 'A')];

            if (step.open)
                instance.editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (instance.processor.createEditorIfNeeded()));
            else
                instance.editor.reset();

            EXPECT_EQ (ownerOfDefaultLook (instances), step.expectedOwner) << "case " << c << ", step " << s;
        }
    }
}

TEST (EditorDefaultLook, ClosingAnotherWindowKeepsTheMenusInTheInstrumentsFontAndScale)
{
    Instance first (1.5f), second (1.0f);
    first.editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (first.processor.createEditorIfNeeded()));
    second.editor.reset (dynamic_cast<TessaronAudioProcessorEditor*> (second.processor.createEditorIfNeeded()));
    second.editor.reset();

    const auto embeddedName = juce::Typeface::createSystemTypefaceFor (TessaronResources::roboto_medium_ttf,
                                                                       (size_t) TessaronResources::roboto_medium_ttfSize)
                                  ->getName();

    // Menus and dialogs take their fonts from the default look.
    const auto menuFont = defaultLook().getPopupMenuFont();
    EXPECT_EQ (menuFont.getHeight(), 14.0f * 1.5f);
    EXPECT_EQ (menuFont.getTypefacePtr()->getName(), embeddedName);
    EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), embeddedName);
}
} // namespace
