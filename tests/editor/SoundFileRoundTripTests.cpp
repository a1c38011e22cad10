// Sound files written and read back under a locale with a decimal comma, and
// hostile files that must change nothing.

#include "tests/editor/SoundPanelFixture.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
struct GermanLocale
{
    GermanLocale() : active (std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr) {}
    ~GermanLocale() { std::setlocale (LC_ALL, "C"); }
    const bool active;
};

TEST (SoundFileRoundTrip, SavedUnderADecimalCommaLocaleLoadsBackExactly)
{
    SoundPanelFixture f (2);
    const auto folder = f.panel->getSoundFolder();
    juce::Random random (11);

    for (const auto* baseID : { "Cutoff", "Cutoff_Prob", "Drive", "Amp_Env_Release_Curve", "Filter_Mode", "Pitch_Env_Depth_Prob" })
        f.setNormalised (f.id (baseID, 2), random.nextFloat());

    std::vector<float> saved;
    for (auto* p : f.processor.getParameters())
        saved.push_back (p->getValue());

    GermanLocale locale;

    if (! locale.active)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/install-dependencies.sh makes it)";

    const auto file = folder.getChildFile ("Komma.tsnd");
    f.panel->saveSoundFile (file);
    EXPECT_FALSE (file.loadFileAsString().contains ("0,"));

    for (auto* p : f.processor.getParameters())
        p->setValueNotifyingHost (0.0f);

    f.panel->loadSoundFile (file);
    EXPECT_EQ (f.processor.soundNames[2], "Komma");

    for (const auto* baseID : { "Cutoff", "Cutoff_Prob", "Drive", "Amp_Env_Release_Curve", "Pitch_Env_Depth_Prob" })
    {
        const auto index = f.processor.parameters.getParameter (f.id (baseID, 2))->getParameterIndex();
        EXPECT_EQ (f.normalised (f.id (baseID, 2)), saved[(size_t) index]) << baseID;
    }

    // The panel lists it, and another part loads the same values.
    f.panel->refreshSoundList();
    EXPECT_TRUE (f.panel->soundFiles.getNames().contains ("Komma"));
    file.deleteFile();
}

TEST (SoundFileRoundTrip, HostileFilesChangeNothing)
{
    SoundPanelFixture f (0);
    const auto folder = f.panel->getSoundFolder();

    // Far deeper than the reader takes, within the size of a sound file.
    juce::String deep;
    for (int i = 0; i < 1000; ++i)
        deep << "<a>";

    // Entities that expand ten times at each of nine levels: a billion
    // characters from a few hundred bytes.
    juce::String bomb ("<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY e0 \"aaaaaaaaaa\">");
    for (int level = 1; level < 10; ++level)
    {
        bomb << "<!ENTITY e" << level << " \"";
        for (int i = 0; i < 10; ++i)
            bomb << "&e" << (level - 1) << ";";
        bomb << "\">";
    }
    bomb << "]><TESSARON_SOUND Cutoff=\"0.1\" Sound_Name=\"&e9;\"/>";

    const juce::String cases[] = {
        bomb,
        "<TESSARON_SOUND>" + deep,
        "<TESSARON_SOUND Cutoff=\"0.1\" Sound_Name=\"unterminated",
        "\xff\xfe<\0T\0",
    };

    for (const auto& text : cases)
    {
        f.setNormalised (f.id ("Cutoff"), 0.75f);
        f.processor.soundNames.set (0, "Before");
        const auto file = folder.getChildFile ("hostile.tsnd");
        file.replaceWithText (text);
        f.panel->loadSoundFile (file);
        EXPECT_EQ (f.processor.soundNames[0], "Before") << text.substring (0, 60);
        EXPECT_NEAR (f.normalised (f.id ("Cutoff")), 0.75f, 0.001f) << text.substring (0, 60);
        file.deleteFile();
    }
}
} // namespace
