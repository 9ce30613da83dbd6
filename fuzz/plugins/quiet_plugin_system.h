#pragma once

// A plug-in system for the fuzz targets: every library loads and every call returns; targets override
// what they look at.

#include "commands/plugins/plugin_system.h"

namespace vt::fuzz {

class QuietPluginSystem : public PluginSystem {
public:
    LoadResult Load(const std::string&) override { return {++loaded, Outcome::Done}; }
    bool HasExport(Module, std::string_view) override { return true; }
    Outcome Init(Module, const std::string&) override { return Outcome::Done; }
    CommandResult Command(Module, const std::string&, bool handled) override {
        return {Outcome::Done, handled, {}};
    }
    Outcome Event(Module, std::string_view) override { return Outcome::Done; }
    Outcome Uninit(Module) override { return Outcome::Done; }
    Outcome Free(Module) override { return Outcome::Done; }

    Module loaded = 0;
};

class NoMessages : public PluginMessages {
public:
    void Show(const std::string&) override {}
};

} // namespace vt::fuzz
