/*
 * Compares shared constant tables with values worked out independently: the curve frequency grid,
 * colour maps, value suffixes, reset values and settings folders. The reset values are also
 * written into a real host parameter tree, so identifiers, normalised numbers and plain defaults
 * have to agree with one another. The last two tests read the process environment, and the final
 * one changes XDG_CONFIG_HOME and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "parameters/SharedTables.h"
#include "parameters/TreeFixture.h"

TEST (SharedTables, CurveFrequencyGrid)
{
    const auto& ws = kwpanel::ws;
    ASSERT_EQ (ws.size(), 800u);
    EXPECT_DOUBLE_EQ (ws[0], 0.00130899694);
    EXPECT_DOUBLE_EQ (ws[399], 0.0611024104);
    EXPECT_DOUBLE_EQ (ws[799], 2.87979327);

    // Every entry is 2 pi f / 48000 with f log-spaced from 10 Hz to 22 kHz, to nine significant digits.
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < ws.size(); ++i)
    {
        const double expected = 2.0 * pi * 10.0 * std::pow (2200.0, (double)i / 799.0) / 48000.0;
        // Nine digits leave a relative rounding error of up to 5e-9, which 1e-8 admits.
        EXPECT_NEAR (ws[i], expected, expected * 1e-8) << i;
    }
    EXPECT_NEAR (ws[399] * 48000.0 / (2.0 * pi), 466.788, 1e-3);
    const double ratio = std::pow (2200.0, 1.0 / 799.0);
    EXPECT_NEAR (ratio, 1.0096788, 1e-7);
    // Two rounded neighbours can err in opposite directions, so the bound doubles to 2e-8.
    for (size_t i = 1; i < ws.size(); ++i)
        EXPECT_NEAR (ws[i] / ws[i - 1], ratio, 2e-8 * ratio) << i;
}

TEST (SharedTables, ColourMaps)
{
    const size_t sizes[] = {10, 17, 6, 6, 6, 6};
    for (size_t m = 0; m < kwgui::kColourMaps.size(); ++m)
    {
        ASSERT_EQ (kwgui::kColourMaps[m].size(), sizes[m]) << m;
        for (const auto& c : kwgui::kColourMaps[m])
            EXPECT_EQ (c.getAlpha(), 0xFF);
    }
    // A map index of 1 and an item index of 20 wrap to entry 3 of the 17-colour map.
    const auto& dark = kwgui::kColourMaps[1];
    EXPECT_EQ (dark[20 % dark.size()], juce::Colour (0xFFEC5A5A));
    EXPECT_EQ (kwgui::kColourMaps[0].front(), juce::Colour (0xFF1F77B4));
    EXPECT_EQ (kwgui::kColourMaps[5].back(), juce::Colour (0xFFFF2800));
    // Keeps the choice list as long as the table, so every choice index has a map.
    EXPECT_EQ (kwgui::kColourMaps.size(), static_cast<size_t> (kwstate::colourMapIdx::choices.size()));
}

TEST (SharedTables, ValueSuffixes)
{
    ASSERT_EQ (kwgui::suffixes.size(), 5);
    EXPECT_EQ (kwgui::suffixes[0], "");
    EXPECT_EQ (kwgui::suffixes[1], " Hz");
    EXPECT_EQ (kwgui::suffixes[2], " dB");
    EXPECT_EQ (kwgui::suffixes[3], "%");
    EXPECT_EQ (kwgui::suffixes[4], "%");
}

TEST (SharedTables, ResetValuesAreTheNormalisedHostDefaults)
{
    const char* const stems[] = {"solo",    "side_solo", "dynamic_on", "threshold", "knee_width", "attack",
                                 "release", "bypass",    "f_type",     "slope",     "lr_type"};
    // Independent arithmetic: proportion^skew for the skewed ranges, index / (count - 1) for choices.
    const float expected[] = {0.0f,
                              0.0f,
                              1.0f,
                              1.0f,
                              0.5f,
                              (float)std::pow (95.0 / 3995.0, 0.30103),
                              (float)std::pow (450.0 / 9950.0, 0.30103),
                              1.0f,
                              0.0f,
                              0.0f,
                              0.0f};
    ASSERT_EQ (kwpanel::kResetIDs.size(), 11u);
    for (size_t k = 0; k < 11; ++k)
    {
        EXPECT_STREQ (kwpanel::kResetIDs[k], stems[k]);
        EXPECT_NEAR (kwpanel::kResetDefaultVs[k], expected[k], 1e-6f) << stems[k];
    }
    EXPECT_NEAR (kwpanel::kResetDefaultVs[5], 0.324481f, 1e-6f);
    EXPECT_NEAR (kwpanel::kResetDefaultVs[6], 0.393760f, 1e-6f);

    // Written to a band the way a reset does, the values read back as the defaults.
    orvane_test::Tree t (kwp::getParameterLayout());
    for (size_t k = 0; k < 11; ++k)
    {
        auto& p = t.at (kwp::appendSuffix (kwpanel::kResetIDs[k], 4));
        // Moves the parameter away first; a new tree already holds its defaults, so the attack
        // check, for one, would otherwise pass without the reset write working.
        p.setValueNotifyingHost (0.77f);
        p.beginChangeGesture();
        p.setValueNotifyingHost (kwpanel::kResetDefaultVs[k]);
        p.endChangeGesture();
        EXPECT_NEAR (p.getValue(), p.getDefaultValue(), 1e-6f) << kwpanel::kResetIDs[k];
    }
    // Raw values are in plain units, not 0..1: the normalised 0.5 written to knee_width reads back
    // as 0.25.
    EXPECT_FLOAT_EQ (t.tree.getRawParameterValue ("attack04")->load(), 100.0f);
    EXPECT_FLOAT_EQ (t.tree.getRawParameterValue ("release04")->load(), 500.0f);
    EXPECT_FLOAT_EQ (t.tree.getRawParameterValue ("threshold04")->load(), 0.0f);
    EXPECT_FLOAT_EQ (t.tree.getRawParameterValue ("knee_width04")->load(), 0.25f);
}

TEST (SharedTables, SettingsFoldersLiveUnderTheUserConfigFolder)
{
    // ctest points XDG_CONFIG_HOME at a scratch folder; by hand it may be unset.
    const char* xdg = std::getenv ("XDG_CONFIG_HOME");
    // Mirrors the lookup rule: only an absolute XDG_CONFIG_HOME counts, anything else falls back
    // to ~/.config.
    const auto config =
        (xdg != nullptr && juce::File::isAbsolutePath (xdg)) ? juce::File (xdg) : juce::File ("~/.config");
    EXPECT_EQ (kwstate::getUserConfigDirectory(), config);
    EXPECT_EQ (kwstate::kPropertyPath, config.getChildFile ("Audio/Presets/Vantrel/Orvane"));
    EXPECT_EQ (kwstate::kPropertyUIPath, config.getChildFile ("Audio/Presets/Vantrel/Orvane/ui.xml"));
    EXPECT_EQ (kwpanel::kSettingDirectory, config.getChildFile ("Audio/Presets/Vantrel/Shared Settings"));
}

TEST (SharedTables, RelativeOrEmptyConfigHomeIsIgnored)
{
    const char* previous = std::getenv ("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned. Afterwards
    // previous serves only to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";

    for (const char* bad : {"", "relative/config", "./x"})
    {
        ::setenv ("XDG_CONFIG_HOME", bad, 1);
        EXPECT_EQ (kwstate::getUserConfigDirectory(), juce::File ("~/.config")) << bad;
    }
    ::setenv ("XDG_CONFIG_HOME", "/tmp/orvane-config-probe", 1);
    EXPECT_EQ (kwstate::getUserConfigDirectory(), juce::File ("/tmp/orvane-config-probe"));

    // A variable that was unset is removed again rather than left as an empty string, so later
    // tests see the same environment as before.
    if (previous != nullptr)
        ::setenv ("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv ("XDG_CONFIG_HOME");
}
