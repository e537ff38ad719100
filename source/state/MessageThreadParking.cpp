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
    // On the message thread, or holding it through a message-manager lock (JUCE's VST3 wrapper on Linux releases
    // the plugin so), nothing else can run a callback meanwhile, and a parking request could not be answered.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread()
        || messageManager->currentThreadHasLockedMessageManager() || events != nullptr)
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
