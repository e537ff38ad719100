#include "panel/StateReplaceWatch.h"

namespace kwpanel
{
StateReplaceWatch::StateReplaceWatch (juce::AudioProcessorValueTreeState& parameters,
                                      juce::AudioProcessorValueTreeState& parametersNA)
    : parametersRef (parameters), parametersNARef (parametersNA)
{
    // A tree's replacement points its state handle at a new tree, which its listeners hear as a redirection.
    parametersRef.state.addListener (this);
    parametersNARef.state.addListener (this);
}

StateReplaceWatch::~StateReplaceWatch()
{
    parametersNARef.state.removeListener (this);
    parametersRef.state.removeListener (this);
}
} // namespace kwpanel
