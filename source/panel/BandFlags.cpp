/*
 * Sorts a parameter callback into one of three atomic flags by its identifier.
 */
#include "panel/BandFlags.h"

#include "parameters/ParameterIndex.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
bool BandFlags::hearFlag (const juce::String& id, float value, size_t band) noexcept
{
    // The last two tests match by prefix and ignore the band suffix, so the caller must listen to
    // its own band only.
    if (id == kwstate::selectedBandIdx::ID)
        isSelected.store (kwp::parameterIndex (value, kwp::kNumBands) == band);
    else if (id.startsWith (kwstate::active::ID))
        isActive.store (value > 0.5f);
    else if (id.startsWith (kwp::dynamicON::ID))
        isDynamicOn.store (value > 0.5f);
    else
        return false;
    return true;
}
} // namespace kwpanel
