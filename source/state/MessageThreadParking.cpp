#include "state/MessageThreadParking.h"

namespace kwstate
{
MessageThreadParking::~MessageThreadParking()
{
    if (events != nullptr)
        events->release.signal();
}

void MessageThreadParking::park()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread() || events != nullptr)
        return;

    events = std::make_shared<Events>();
    const auto posted = juce::MessageManager::callAsync ([shared = events] {
        shared->parked.signal();
        shared->release.wait (kMaxParkMs);
    });
    if (posted)
        events->parked.wait (kParkTimeoutMs);
}
} // namespace kwstate
