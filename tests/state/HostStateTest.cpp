/*
 * Checks how plugin state travels through a binary block: HostState::write packs two parameter
 * trees and a preset path behind a magic number and a length, and HostState::read turns such a
 * block back into a tree, or an invalid one if it is damaged. Trees from makeTree feed the writer,
 * while blockWithText builds blocks by hand so that one thing can be wrong at a time. The last
 * test damages a written block at random and looks at what read makes of it.
 */
#include <gtest/gtest.h>

#include "state/HostState.h"

using kwstate::HostState;

namespace
{
juce::ValueTree makeTree (const char* type, float value)
{
    juce::ValueTree tree (type);
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", "freq00", nullptr);
    param.setProperty ("value", value, nullptr);
    tree.appendChild (param, nullptr);
    return tree;
}

// Writes 8 header bytes, the text and a closing zero, so n bytes of UTF-8 give a block of n + 9.
// The length field counts neither the header nor the zero.
juce::MemoryBlock blockWithText (const juce::String& text, juce::uint32 magic = HostState::kMagic)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) magic);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    block.setSize (out.getDataSize());
    return block;
}
} // namespace

TEST (HostState, BlockLayoutIsMagicLengthSingleLineXmlAndZero)
{
    juce::MemoryBlock block;
    HostState::write (makeTree ("OrvaneParameters", 1000.0f), makeTree ("OrvaneParametersNA", 1.0f), "/p/Default.preset", block);

    const auto* bytes = static_cast<const char*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrvaneParaState>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto root = HostState::read (block.getData(), (int) block.getSize());
    ASSERT_TRUE (root.isValid());
    EXPECT_EQ (root.getChild (0).getType().toString(), "OrvaneParameters");
    EXPECT_EQ (root.getChild (1).getProperty ("Preset").toString(), "/p/Default.preset");
    EXPECT_FLOAT_EQ ((float) root.getChild (0).getChild (0).getProperty ("value"), 1000.0f);
}

TEST (HostState, RejectsMalformedBlocks)
{
    const juce::String good = "<OrvaneParaState><OrvaneParameters/></OrvaneParaState>";
    // Both temporaries live until the end of the full expression, so the data pointer stays valid
    // during the read, and the two calls give equal blocks.
    EXPECT_TRUE (HostState::read (blockWithText (good).getData(), (int) blockWithText (good).getSize()).isValid());

    const auto eight = blockWithText (good);
    // The block itself is good, so only the stated size of 8, a header with no text, can cause the
    // refusal.
    EXPECT_FALSE (HostState::read (eight.getData(), 8).isValid());
    EXPECT_FALSE (HostState::read (nullptr, 100).isValid());

    const auto wrongMagic = blockWithText (good, 0x56433221); // "!2CV"
    EXPECT_FALSE (HostState::read (wrongMagic.getData(), (int) wrongMagic.getSize()).isValid());

    const auto otherRoot = blockWithText ("<OrvaneState/>");
    EXPECT_FALSE (HostState::read (otherRoot.getData(), (int) otherRoot.getSize()).isValid());

    const auto garbage = blockWithText ("<OrvaneParaState><unclosed");
    EXPECT_FALSE (HostState::read (garbage.getData(), (int) garbage.getSize()).isValid());

    // Bytes that are not UTF-8 (a lead byte whose continuation is missing) are damage, not text.
    {
        // The text is 21 bytes and the block 29, with no closing zero, so the lead byte comes last
        // and a decoder that trusts it would run past the data.
        const char text[] = "<OrvaneParaState a=\"\xf0";
        juce::MemoryBlock raw;
        juce::MemoryOutputStream out (raw, false);
        out.writeInt ((int) HostState::kMagic);
        out.writeInt ((int) sizeof (text) - 1);
        out.write (text, sizeof (text) - 1);
        out.flush();
        raw.setSize (out.getDataSize());
        EXPECT_FALSE (HostState::read (raw.getData(), (int) raw.getSize()).isValid());
    }

    auto zeroLength = blockWithText (good);
    HostState::storeLittleEndian32 (static_cast<char*> (zeroLength.getData()) + 4, 0);
    EXPECT_FALSE (HostState::read (zeroLength.getData(), (int) zeroLength.getSize()).isValid());
}

TEST (HostState, AcceptsRootInOtherCaseAndLimitsLengthToData)
{
    const auto lower = blockWithText ("<orvaneparastate><OrvaneParameters/></orvaneparastate>");
    EXPECT_TRUE (HostState::read (lower.getData(), (int) lower.getSize()).isValid());

    // The text has 18 bytes but the length field will claim 1073741824, so read has to stop at
    // what really follows the header.
    auto tooLong = blockWithText ("<OrvaneParaState/>");
    HostState::storeLittleEndian32 (static_cast<char*> (tooLong.getData()) + 4, 1u << 30);
    EXPECT_TRUE (HostState::read (tooLong.getData(), (int) tooLong.getSize()).isValid());
}

// Damaged blocks (cut short, bytes changed) read as nothing or as a tree of the right kind, never as anything
// else, and never past the data (the sanitizer build checks that); an intact block reads back whole.
TEST (HostState, DamagedBlocksReadAsNothingOrAsAStateTree)
{
    juce::Random random (1234);
    juce::MemoryBlock good;
    HostState::write (makeTree ("OrvaneParameters", 1.0f), makeTree ("OrvaneParametersNA", 0.0f), {}, good);
    const auto goodTree = HostState::read (good.getData(), (int) good.getSize());
    ASSERT_TRUE (goodTree.isValid());

    int valid = 0, invalid = 0;
    // Every fifth trial keeps the full size and every eighth changes no byte, so trials 0, 40, 80
    // and on to 360 are intact blocks, and the equivalence check below does get exercised.
    for (int trial = 0; trial < 400; ++trial)
    {
        // Exactly the bytes read, so reading beyond them is an error the sanitizer reports.
        const auto size = trial % 5 == 0 ? (int) good.getSize() : random.nextInt ((int) good.getSize() + 1);
        juce::MemoryBlock block (good.getData(), (size_t) size);
        bool changed = false;
        for (int k = 0; size > 0 && k < trial % 8; ++k)
        {
            auto& byte = static_cast<char*> (block.getData())[random.nextInt (size)];
            const auto replacement = (char) random.nextInt (256);
            // A replacement can equal the byte it replaces, so only a real difference marks the
            // block as changed.
            changed = changed || byte != replacement;
            byte = replacement;
        }
        const auto tree = HostState::read (block.getData(), size);
        if (tree.isValid())
        {
            ++valid;
            EXPECT_TRUE (tree.getType().toString().equalsIgnoreCase (HostState::kRootType)) << "trial " << trial;
        }
        else
            ++invalid;
        if (size < 9)
        {
            EXPECT_FALSE (tree.isValid()) << "trial " << trial;
        }
        if (! changed && size == (int) good.getSize())
        {
            EXPECT_TRUE (tree.isEquivalentTo (goodTree)) << "trial " << trial;
        }
    }
    // Without both outcomes the loop could pass having tried one path alone.
    EXPECT_GT (valid, 0);
    EXPECT_GT (invalid, 0);
}
