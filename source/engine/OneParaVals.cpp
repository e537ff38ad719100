#include "engine/OneParaVals.h"

namespace kwp
{
namespace
{
const juce::Identifier kMain{"main"}, kTarget{"target"}, kPeak{"peak"}, kRms{"rms"}, kMix{"mix"};
const juce::Identifier kVal{"val"}, kFade{"fade"};

float readFloat (const juce::ValueTree& child, const juce::Identifier& name)
{
    return static_cast<float> (static_cast<double> (child.getProperty (name)));
}
} // namespace

OneParaVals::OneParaVals (juce::ValueTree groupTree, juce::String name)
    : groupName (std::move (name)), tree (std::move (groupTree))
{
    const auto regions = static_cast<size_t> (std::max (1, tree.getChild (0).getNumChildren()));
    for (auto* v : {&mains, &targets, &peaks, &rmses, &mixes, &pendingMains, &pendingTargets, &pendingPeaks,
                    &pendingRmses, &pendingMixes})
        v->assign (regions, 0.f);
    crossPoints.assign (2 * (regions - 1), 0.f);
    pendingCrossPoints.assign (2 * (regions - 1), 0.f);

    tree.addListener (this);
}

OneParaVals::~OneParaVals()
{
    tree.removeListener (this);
}

void OneParaVals::updateCurrentValues()
{
    if (!toUpdate.load())
        return;

    // The message thread may hold the lock while it writes parameters; the audio thread never waits for it
    // and takes the change over at a later block instead.
    const juce::ScopedTryLock sl (lock);
    if (!sl.isLocked())
        return;
    toUpdate.store (false);
    crossPoints = pendingCrossPoints;
    mains = pendingMains;
    targets = pendingTargets;
    peaks = pendingPeaks;
    rmses = pendingRmses;
    mixes = pendingMixes;
}

void OneParaVals::valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier&)
{
    const auto k = child.getParent().indexOf (child);
    if (k < 0)
        return;
    const auto index = static_cast<size_t> (k);

    {
        const juce::ScopedLock sl (lock);
        const auto type = child.getType().toString();
        if (type.equalsIgnoreCase ("Vals"))
        {
            // a tree edited from outside may hold more regions than the group was built with
            if (index < pendingMains.size())
            {
                pendingMains[index] = readFloat (child, kMain);
                pendingTargets[index] = readFloat (child, kTarget);
                pendingPeaks[index] = readFloat (child, kPeak);
                pendingRmses[index] = readFloat (child, kRms);
                pendingMixes[index] = readFloat (child, kMix);
            }
        }
        else if (type.equalsIgnoreCase ("Cross"))
        {
            if (2 * index + 1 < pendingCrossPoints.size())
            {
                const auto val = readFloat (child, kVal);
                const auto fade = readFloat (child, kFade);
                pendingCrossPoints[2 * index] = val - fade;
                pendingCrossPoints[2 * index + 1] = fade + val;
            }
        }
    }

    toUpdate = true;
}
} // namespace kwp
