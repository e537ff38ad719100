/*
 * Holds the generated resource table to lists, naming rules and sizes written out here by hand, so
 * that a file dropped, renamed or damaged on its way into the binary shows up as a failed test.
 * allResources() turns the table into Resource records on each call, and the tests on consistency,
 * listing and decoding loop over those. The film strip and font tests go straight to the generated
 * symbols instead. No test leaves state behind for another, so their order does not matter.
 */
#include <BinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{
// One row of the table. The data pointer is borrowed from the embedded bytes, so copying a record
// is cheap and destroying it frees nothing.
struct Resource
{
    juce::String identifier;
    juce::String filename;
    const char* data = nullptr;
    int size = 0;
};

std::vector<Resource> allResources()
{
    std::vector<Resource> resources;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        Resource r;
        r.identifier = BinaryData::namedResourceList[i];
        r.filename = BinaryData::originalFilenames[i];
        // The bytes are fetched through the identifier, not by position, so every row also
        // exercises the name lookup. The same call fills r.size by reference.
        r.data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], r.size);
        resources.push_back (r);
    }
    return resources;
}

// Returns a pointer into the caller's vector, or null when no name matches exactly. It is valid
// only as long as that vector, so pass a named one and not the temporary from allResources().
const Resource* find (const std::vector<Resource>& resources, const juce::String& filename)
{
    for (const auto& r : resources)
        if (r.filename == filename)
            return &r;
    return nullptr;
}

// The identifier rule, written out independently of the resource compiler: spaces and full stops become
// "_", other characters that are not letters, digits or "_" vanish, a leading digit gets "_" in front,
// and a name already taken earlier in the table gets "2" appended.
juce::String identifierFor (const juce::String& filename)
{
    juce::String id;
    for (auto c : filename)
    {
        if (c == ' ' || c == '.')
            id << '_';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            id << juce::String::charToString (c);
    }
    // Tested after the filtering, because dropping characters can bring a digit to the front:
    // "-4.png" first becomes "4_png" and then "_4_png".
    if (id.isNotEmpty() && id[0] >= '0' && id[0] <= '9')
        id = "_" + id;
    return id;
}

// Repeats the 31-based string hash that the generated lookup switches on, so that
// TableIsConsistent can search for clashes. The arithmetic is unsigned and simply wraps at 32
// bits. "ab" gives 31 * 97 + 98 = 3105.
juce::uint32 lookupHash (const char* name)
{
    juce::uint32 hash = 0;
    for (; *name != 0; ++name)
        hash = 31u * hash + (juce::uint32) (juce::int32) (signed char) *name;
    return hash;
}

// Adds up to the 97 images counted in HoldsEveryListedResource: 31 fixed names, 24 from the on/off
// stems, 2 wide power buttons and 40 numbered ones. A new image needs an entry here and a higher
// count there.
juce::StringArray expectedImages()
{
    juce::StringArray names { "Orvane.png", "Vantrel_White.png", "LR BG.png", "background.png",
                              "no_dynamic_background.png", "contol panel background.png", "popup background.png",
                              "popup_background.png", "analyzer_popup_background.png", "button_popup_background.png",
                              "preset popup background.png", "preset popup button background.png", "preset_bg.png",
                              "combo bg.png", "credits.png", "crest_cross_single_bg.png", "crest_freq_single_bg.png",
                              "wideSep.png", "horizontal markers.png", "vertical slider markers.png",
                              "knob_big_scaled.png", "knob_middle.png", "knob_small.png", "knob_label.png",
                              "slider_hor.png", "slider_ver.png", "solo off.png", "solo on.png", "template_down.png",
                              "template_normal.png", "filter_power_off.png" };
    for (const auto* stem : { "auto", "boom", "collison", "del", "info", "learn", "next", "phase", "power", "prev",
                              "reset", "save" })
    {
        names.add (juce::String (stem) + "_off.png");
        names.add (juce::String (stem) + "_on.png");
    }
    names.add ("power_off_wide.png");
    names.add ("power_on_wide.png");
    // The "#" is replaced by the number: with n = 3, "filter_button_#_off.png" becomes
    // "filter_button_3_off.png".
    for (int n = 1; n <= 8; ++n)
        for (const auto* pattern : { "filter_button_#.png", "filter_button_#_off.png", "filter_power_off_#.png",
                                     "filter_power_on_#.png", "solo_on_#.png" })
            names.add (juce::String (pattern).replace ("#", juce::String (n)));
    return names;
}

// Lists 41 names, the number HoldsEveryListedResource expects for svg, so list and count have to
// change together.
juce::StringArray expectedIcons()
{
    return { "band mode.svg", "free mode.svg", "bandpass.svg", "notch.svg", "tiltshelf.svg", "peak.svg",
             "peak_white.svg", "lowshelf.svg", "lowshelf_white.svg", "highshelf.svg", "highshelf_white.svg",
             "lowpass.svg", "lowpass_white.svg", "highpass.svg", "highpass_white.svg", "close off.svg",
             "close on.svg", "ext off.svg", "ext on.svg", "auto-gain-compensation.svg", "external-side.svg",
             "fad-modsine.svg", "fad-phase.svg", "fad-powerswitch.svg", "fad-preset-a.svg", "fad-side.svg",
             "fad-solo.svg", "links-fill.svg", "loop-left-line.svg", "loudness-match.svg", "pause-line.svg",
             "play-fill.svg", "relative.svg", "right-to-bracket-solid.svg", "save-line.svg",
             "static-gain-compensation.svg", "swap.svg", "xmark.svg", "settings.svg", "logo.svg", "quenvo.svg" };
}

const juce::StringArray kTableNames { "def_att.xml", "def_rel.xml", "Knee_12.xml", "Q_12.xml", "Ratio_12.xml",
                                      "Thresh_12.xml" };
} // namespace

TEST (BinaryData, LookupsOfNothingFindNothing)
{
    // Each name fails for its own reason: null, empty, unknown, a file name where an identifier is
    // wanted, and an identifier in the wrong case.
    for (const char* name : { (const char*) nullptr, "", "no_such_resource_png", "knob_label.png", "KNOB_LABEL_PNG" })
    {
        // Starts at a non-zero value, so the check for 0 proves that a failed lookup writes the
        // size itself.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << (name == nullptr ? "<null>" : name);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr) << (name == nullptr ? "<null>" : name);
    }
}

TEST (BinaryData, LookupByIdentifier)
{
    int size = 0;
    // Compares addresses, not contents: the lookup has to hand out the very array behind the
    // symbol.
    EXPECT_EQ (BinaryData::getNamedResource ("knob_label_png", size), BinaryData::knob_label_png);
    EXPECT_EQ (size, BinaryData::knob_label_pngSize);

    // "popup background.png" and "popup_background.png" both reduce to popup_background_png. The
    // one later in the table gets the "2", so swapping their order in the table would swap the
    // images behind the two symbols.
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("popup_background_png"), "popup background.png");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("popup_background_png2"), "popup_background.png");
    EXPECT_NE (BinaryData::popup_background_png, BinaryData::popup_background_png2);

    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("autogaincompensation_svg"), "auto-gain-compensation.svg");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("contol_panel_background_png"), "contol panel background.png");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("NunitoRegular_ttf"), "Nunito-Regular.ttf");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("MiSansLatinMedium_ttf"), "MiSansLatin-Medium.ttf");
}

TEST (BinaryData, TableIsConsistent)
{
    // The list is expected to carry a null right after its last counted entry, so a walk may stop
    // at the null instead of counting.
    EXPECT_EQ (BinaryData::namedResourceList[BinaryData::namedResourceListSize], nullptr);

    std::set<juce::String> identifiers;
    std::map<juce::uint32, juce::String> hashes;
    for (const auto& r : allResources())
    {
        SCOPED_TRACE (r.filename.toStdString());
        auto expected = identifierFor (r.filename);
        // The set holds only the rows before this one, so the result depends on table order. A
        // third file with the same base would again be expected to end in a single "2" and is
        // therefore reported.
        if (identifiers.count (expected) > 0)
            expected << "2";
        EXPECT_EQ (r.identifier, expected);
        EXPECT_TRUE (identifiers.insert (r.identifier).second);

        // On a clash emplace keeps the older entry and returns it, which lets the message name the
        // identifier that had the hash first. A lookup that switches on the hash needs these
        // values to be distinct.
        const auto [it, fresh] = hashes.emplace (lookupHash (r.identifier.toRawUTF8()), r.identifier);
        EXPECT_TRUE (fresh) << "hash shared with " << it->second;

        ASSERT_NE (r.data, nullptr);
        EXPECT_GT (r.size, 0);
        // The zero lies one past the counted bytes and is not part of size. The strlen below needs
        // it in order to stop.
        EXPECT_EQ (r.data[r.size], 0) << "no terminating zero byte";

        const auto ext = r.filename.fromLastOccurrenceOf (".", false, false);
        if (ext == "preset" || ext == "xml" || ext == "svg")
        {
            EXPECT_EQ ((int) std::strlen (r.data), r.size) << "zero byte inside a text resource";
            // In pure ASCII one byte is one character, whether the text is read bytewise or as
            // UTF-8. The cast matters: where char is signed, a byte such as 0xe9 would be negative
            // and pass as less than 0x80.
            for (int i = 0; i < r.size; ++i)
                ASSERT_LT ((unsigned char) r.data[i], 0x80) << "not ASCII at byte " << i;
        }
    }
}

TEST (BinaryData, HoldsEveryListedResource)
{
    const auto resources = allResources();
    std::map<juce::String, int> counts;
    for (const auto& r : resources)
        ++counts[r.filename.fromLastOccurrenceOf (".", false, false)];

    // The name checks below find a missing file, the counts find an extra one. Indexing the map
    // with an absent extension yields 0, so that case fails as an ordinary mismatch.
    EXPECT_EQ (counts["png"], 97);
    EXPECT_EQ (counts["svg"], 41);
    EXPECT_EQ (counts["ttf"], 2);
    EXPECT_EQ (counts["preset"], 36);
    EXPECT_EQ (counts["xml"], 6);

    for (const auto& name : expectedImages())
        EXPECT_NE (find (resources, name), nullptr) << name;
    for (const auto& name : expectedIcons())
        EXPECT_NE (find (resources, name), nullptr) << name;
    for (const auto& r : resources)
    {
        // Tables are checked the other way round: each xml file found must be on the list, whose
        // six names match the count above.
        if (r.filename.endsWith (".xml"))
        {
            EXPECT_TRUE (kTableNames.contains (r.filename)) << r.filename;
        }
    }
}

TEST (BinaryData, ImagesAndIconsDecode)
{
    for (const auto& r : allResources())
    {
        SCOPED_TRACE (r.filename.toStdString());
        if (r.filename.endsWith (".png"))
        {
            // The false makes the stream read the embedded bytes in place instead of copying them
            // first.
            juce::MemoryInputStream in (r.data, (size_t) r.size, false);
            juce::PNGImageFormat png;
            ASSERT_TRUE (png.canUnderstand (in));
            // canUnderstand has already read the first bytes, and without the rewind the decoder
            // would start behind the PNG signature.
            in.setPosition (0);
            const auto image = png.decodeImage (in);
            EXPECT_TRUE (image.isValid());
        }
        else if (r.filename.endsWith (".svg"))
        {
            const auto drawable = juce::Drawable::createFromImageData (r.data, (size_t) r.size);
            ASSERT_NE (drawable, nullptr);
            // Markup can parse and still draw nothing, so the drawing must also cover some area.
            EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
        }
    }
}

TEST (BinaryData, FilmStripsHaveTheirFrameGrid)
{
    struct Strip
    {
        const char* data;
        int size, width, height, frames, frameHeight;
    };
    // In every row height is frames * frameHeight, for example 129 * 98 = 12642 for the horizontal
    // slider. A redrawn strip needs its whole row updated.
    const Strip strips[] = {
        { BinaryData::slider_hor_png, BinaryData::slider_hor_pngSize, 482, 12642, 129, 98 },
        { BinaryData::slider_ver_png, BinaryData::slider_ver_pngSize, 86, 71724, 129, 556 },
        { BinaryData::knob_big_scaled_png, BinaryData::knob_big_scaled_pngSize, 140, 39064, 257, 152 },
        { BinaryData::knob_middle_png, BinaryData::knob_middle_pngSize, 214, 31734, 129, 246 },
        { BinaryData::knob_small_png, BinaryData::knob_small_pngSize, 150, 23994, 129, 186 },
    };

    for (const auto& s : strips)
    {
        const auto image = juce::ImageFileFormat::loadFrom (s.data, (size_t) s.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), s.width);
        EXPECT_EQ (image.getHeight(), s.height);
        EXPECT_EQ (s.height / s.frames, s.frameHeight);
        EXPECT_EQ (s.height % s.frames, 0);

        // Each frame shows its own position: neighbouring frames differ, and so do first and last.
        auto frameOf = [&] (int f) { return image.getClippedImage ({ 0, f * s.frameHeight, s.width, s.frameHeight }); };
        // Stops at the first differing pixel, so a whole frame is scanned only when the two are
        // equal or nearly so.
        auto differ = [&] (int a, int b) {
            const auto fa = frameOf (a), fb = frameOf (b);
            for (int y = 0; y < s.frameHeight; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (fa.getPixelAt (x, y) != fb.getPixelAt (x, y))
                        return true;
            return false;
        };
        // Samples pairs at the start, middle and end instead of comparing them all. With 129
        // frames these are 0/1, 1/2, 64/65 and 127/128; beginning at frames - 2 keeps f + 1 on the
        // last frame.
        for (const int f : { 0, 1, s.frames / 2, s.frames - 2 })
            EXPECT_TRUE (differ (f, f + 1)) << "frames " << f << " and " << f + 1 << " look the same";
    }
}

TEST (BinaryData, FontsLoadWithLatinGlyphs)
{
    struct FontCase
    {
        const char* data;
        int size;
    };
    for (const auto& f : { FontCase { BinaryData::NunitoRegular_ttf, BinaryData::NunitoRegular_ttfSize },
                           FontCase { BinaryData::MiSansLatinMedium_ttf, BinaryData::MiSansLatinMedium_ttfSize } })
    {
        const auto typeface = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        ASSERT_NE (typeface, nullptr);

        const juce::String latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;%+-()/";
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (latin, glyphs, offsets);
        // One glyph per character is required, because the loop below uses the same index for the
        // glyph and for the letter it names.
        ASSERT_EQ (glyphs.size(), latin.length());
        for (int i = 0; i < glyphs.size(); ++i)
            EXPECT_GT (glyphs[i], 0) << "no glyph for '" << latin.substring (i, i + 1) << "'";
        // The last offset is where the text ends, so it is positive only if the glyphs have width.
        EXPECT_GT (offsets.getLast(), 0.0f);
    }
}
