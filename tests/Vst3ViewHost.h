#pragma once

// The built VST3's editor view driven as hosts drive it that give the view a size of their own: Ardour, for one,
// calls onSize with a window size it saved, without asking checkSizeConstraint first, which JUCE's own hosting
// classes always do. The module's factory makes the component and its controller, the two are connected, and the
// controller's view is attached to an X window of the test. The view's frame records every size the view asks for
// (and grants none), and runs the plug-in's event handlers on this thread's message loop as a host's run loop does.
// Message thread.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <vector>

namespace orvane_test
{
class Vst3ViewHost
{
public:
    /** Loads the bundle and makes its component and controller. On failure the test gets a failure and isValid() is
        false. */
    explicit Vst3ViewHost (const juce::File& bundle)
    {
        using namespace Steinberg;
        const auto binary =
            bundle.getChildFile ("Contents/x86_64-linux/" + bundle.getFileNameWithoutExtension() + ".so");
        library = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            ADD_FAILURE() << "cannot load " << binary.getFullPathName() << ": " << dlerror();
            return;
        }
        using ModuleEntry = bool (*) (void*);
        using GetFactory = IPluginFactory*(PLUGIN_API*)();
        const auto entry = reinterpret_cast<ModuleEntry> (dlsym (library, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
        entered = entry != nullptr && entry (library);
        factory = entered && getFactory != nullptr ? getFactory() : nullptr;
        if (factory == nullptr)
        {
            ADD_FAILURE() << "the module gives no factory";
            return;
        }

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        }
        TUID controllerId{};
        if (component == nullptr || component->initialize (nullptr) != kResultOk ||
            component->getControllerClassId (controllerId) != kResultOk ||
            factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) !=
                kResultOk ||
            controller->initialize (nullptr) != kResultOk)
        {
            ADD_FAILURE() << "no component and controller";
            return;
        }

        component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        if (componentPoint == nullptr || controllerPoint == nullptr)
        {
            ADD_FAILURE() << "component and controller cannot be connected";
            return;
        }
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    ~Vst3ViewHost()
    {
        closeView();
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (auto* point : {componentPoint, controllerPoint})
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
        if (entered)
            if (const auto exit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit")))
                exit();
        if (library != nullptr)
            dlclose (library);
    }

    Vst3ViewHost (const Vst3ViewHost&) = delete;
    Vst3ViewHost& operator= (const Vst3ViewHost&) = delete;

    bool isValid() const noexcept { return controllerPoint != nullptr; }

    /** Creates the editor's view, gives it the host's content scale factor and attaches it to the X window `parent`,
        in the order hosts open an editor. Says whether the view was attached. */
    bool openView (void* parent, float scale = 1.0f)
    {
        using namespace Steinberg;
        view = controller->createView (Vst::ViewType::kEditor);
        if (view == nullptr)
            return false;
        view->setFrame (&frame);
        IPlugViewContentScaleSupport* scaling = nullptr;
        if (view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)) == kResultOk)
        {
            scaling->setContentScaleFactor (scale);
            scaling->release();
        }
        attached = view->attached (parent, kPlatformTypeX11EmbedWindowID) == kResultOk;
        return attached;
    }

    /** Detaches and releases the view, as hosts close an editor. */
    void closeView()
    {
        if (view == nullptr)
            return;
        if (attached)
            view->removed();
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
        attached = false;
    }

    /** Gives the open view a size of the host's, without asking the view first. */
    void setViewSize (int width, int height)
    {
        Steinberg::ViewRect rect (0, 0, width, height);
        view->onSize (&rect);
    }

    /** Every size the view asked its frame for, in order. */
    const std::vector<juce::Rectangle<int>>& getRequests() const noexcept { return frame.requests; }

private:
    /** The host's side of the view: it records and refuses every size the view asks for, and hands the plug-in's
        file descriptors to JUCE's event loop of this thread. Owned by the host, so counting references is moot. */
    struct Frame final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
    {
        ~Frame()
        {
            for (const auto& entry : handlers)
                juce::LinuxEventLoop::unregisterFdCallback (entry.first);
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
        {
            using namespace Steinberg;
            if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                *object = static_cast<IPlugFrame*> (this);
            else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
                *object = static_cast<Linux::IRunLoop*> (this);
            else
                *object = nullptr;
            return *object != nullptr ? kResultOk : kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView*, Steinberg::ViewRect* size) override
        {
            requests.emplace_back (size->getWidth(), size->getHeight());
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                            Steinberg::Linux::FileDescriptor fd) override
        {
            auto& forFd = handlers[fd];
            if (forFd.empty())
                juce::LinuxEventLoop::registerFdCallback (fd,
                                                          [this] (int ready)
                                                          {
                                                              // A handler may unregister itself while it runs.
                                                              const auto toCall = handlers[ready];
                                                              for (auto* h : toCall)
                                                                  h->onFDIsSet (ready);
                                                          });
            forFd.push_back (handler);
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override
        {
            for (auto entry = handlers.begin(); entry != handlers.end();)
            {
                auto& forFd = entry->second;
                forFd.erase (std::remove (forFd.begin(), forFd.end(), handler), forFd.end());
                if (forFd.empty())
                {
                    juce::LinuxEventLoop::unregisterFdCallback (entry->first);
                    entry = handlers.erase (entry);
                }
                else
                {
                    ++entry;
                }
            }
            return Steinberg::kResultOk;
        }

        // JUCE's plug-ins run their timers on their own event handlers; a host timer is never asked for.
        Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler*,
                                                     Steinberg::Linux::TimerInterval) override
        {
            return Steinberg::kNotImplemented;
        }
        Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler*) override
        {
            return Steinberg::kNotImplemented;
        }

        std::vector<juce::Rectangle<int>> requests;
        std::map<int, std::vector<Steinberg::Linux::IEventHandler*>> handlers;
    };

    void* library = nullptr;
    bool entered = false, attached = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    Steinberg::IPlugView* view = nullptr;
    Frame frame;
};
} // namespace orvane_test
