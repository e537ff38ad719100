#pragma once

#include "dsp/TakeFlag.h"
#include "dsp/filter/Empty.h"

#include <atomic>

namespace kwdsp::filter
{
/**
    Estimates from a band's type, frequency, gain and Q how much the band changes the loudness, as a gain in dB
    that compensates it (a boost gives a negative value). A closed formula fitted to loudness measurements; only
    peaks and shelves change loudness in this model. update and getGainDB on the audio thread; requestUpdate
    from any thread.
*/
template <typename T>
class StaticGainCompensation
{
public:
    /** Binds the estimate to the band's base parameter record, which must outlive it. */
    explicit StaticGainCompensation (const Empty<T>& baseFilter) : filter (baseFilter) {}

    /** Marks the record as changed. Any thread. */
    void requestUpdate() { toUpdate.store (true); }
    /** Takes the change mark (true once after each request). Audio thread. */
    bool takeUpdateRequest() { return takeFlag (toUpdate); }

    /** Recomputes the estimate from the record. Audio thread. */
    void update();

    /** Compensation in dB. */
    double getGainDB() const { return gainDB; }

private:
    const Empty<T>& filter;
    // audio thread
    double gainDB = 0.0;
    // any thread
    std::atomic<bool> toUpdate{false};
};
} // namespace kwdsp::filter
