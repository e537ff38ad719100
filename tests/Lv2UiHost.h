#pragma once

// The bundle's own editor, its LV2 UI, embedded in an X window of the test as LV2 hosts embed it: the UI binary the
// bundle names is loaded and its descriptor instantiated with the features the UI asks for (a parent window, access
// to a running instance, the URID map, idle calls, the scale-factor option) and the resize feature, through which
// every size the UI asks its host for is recorded. The host gives the UI a size through the UI's own resize
// interface, as hosts that size the window tell it. Message thread.

#include "Lv2Host.h"

#include <juce_core/juce_core.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace orvane_test
{
class Lv2UiHost
{
public:
    /** Shows the UI of `instance` (of `plugin`) in the X window `parent`, with the host's scale factor. On failure the
        test gets a failure and isValid() is false. */
    Lv2UiHost (const LilvPlugin* plugin, Lv2Instance& instance, void* parent, float scale = 1.0f) : scaleFactor (scale)
    {
        LilvUIs* uis = lilv_plugin_get_uis (plugin);
        const LilvUI* ui = lilv_uis_size (uis) > 0 ? lilv_uis_get (uis, lilv_uis_begin (uis)) : nullptr;
        if (ui == nullptr)
        {
            ADD_FAILURE() << "the bundle names no UI";
            lilv_uis_free (uis);
            return;
        }
        const std::string uiUri = lilv_node_as_uri (lilv_ui_get_uri (ui));
        char* binaryPath = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_binary_uri (ui)), nullptr);
        char* bundlePath = lilv_file_uri_parse (lilv_node_as_uri (lilv_ui_get_bundle_uri (ui)), nullptr);
        library = dlopen (binaryPath, RTLD_NOW | RTLD_LOCAL);
        lilv_uis_free (uis);

        using DescriptorFunction = const LV2UI_Descriptor* (*)(uint32_t);
        const auto getDescriptor =
            library != nullptr ? reinterpret_cast<DescriptorFunction> (dlsym (library, "lv2ui_descriptor")) : nullptr;
        for (uint32_t index = 0; getDescriptor != nullptr && descriptor == nullptr; ++index)
        {
            const auto* candidate = getDescriptor (index);
            if (candidate == nullptr)
                break;
            if (uiUri == candidate->URI)
                descriptor = candidate;
        }
        if (descriptor == nullptr)
        {
            ADD_FAILURE() << "no descriptor for " << uiUri << " in " << binaryPath;
            lilv_free (binaryPath);
            lilv_free (bundlePath);
            return;
        }

        auto& map = instance.uridMap();
        options = {{LV2_OPTIONS_INSTANCE, 0, map.map (map.handle, LV2_UI__scaleFactor), sizeof (float),
                    map.map (map.handle, LV2_ATOM__Float), &scaleFactor},
                   {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        resizeFeature = {this, [] (LV2UI_Feature_Handle self, int width, int height)
                         {
                             static_cast<Lv2UiHost*> (self)->requests.emplace_back (width, height);
                             return 0;
                         }};
        featureList = {
            {LV2_UI__parent, parent}, {LV2_UI__resize, &resizeFeature}, {LV2_INSTANCE_ACCESS_URI, instance.handle()},
            {LV2_URID__map, &map},    {LV2_UI__idleInterface, nullptr}, {LV2_OPTIONS__options, options.data()}};
        for (auto& feature : featureList)
            features.push_back (&feature);
        features.push_back (nullptr);

        LV2UI_Widget widget = nullptr;
        handle = descriptor->instantiate (
            descriptor, lilv_node_as_uri (lilv_plugin_get_uri (plugin)), bundlePath,
            [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}, this, &widget, features.data());
        lilv_free (binaryPath);
        lilv_free (bundlePath);
        if (handle == nullptr)
            ADD_FAILURE() << "the UI was not instantiated";
    }

    ~Lv2UiHost()
    {
        if (handle != nullptr)
            descriptor->cleanup (handle);
        if (library != nullptr)
            dlclose (library);
    }

    Lv2UiHost (const Lv2UiHost&) = delete;
    Lv2UiHost& operator= (const Lv2UiHost&) = delete;

    bool isValid() const noexcept { return handle != nullptr; }

    /** Gives the UI's window a size, through the UI's resize interface. */
    void resize (int width, int height)
    {
        if (const auto* ui = static_cast<const LV2UI_Resize*> (descriptor->extension_data (LV2_UI__resize)))
            ui->ui_resize (handle, width, height);
        else
            ADD_FAILURE() << "the UI has no resize interface";
    }

    /** The host's idle call: the UI handles what it has queued. */
    void idle()
    {
        if (const auto* ui =
                static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface)))
            ui->idle (handle);
    }

    /** Every size the UI asked its host for, in order. */
    std::vector<juce::Rectangle<int>> requests;

private:
    float scaleFactor;
    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Resize resizeFeature{};
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureList;
    std::vector<const LV2_Feature*> features;
};
} // namespace orvane_test
