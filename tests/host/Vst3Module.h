/*
 * Loads the plug-in bundle's shared object when constructed, unloads it when destroyed, and looks
 * up its exported functions by name. It also gives the platform's names and signatures for the
 * factory getter and for the set-up and tear-down entry points. A host calls enterModule with the
 * entry before using the factory, and calls the exit before the Module goes away.
 */
#pragma once

#include "HostTestHelpers.h"

#include <pluginterfaces/base/ipluginbase.h>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3_testing
{
/** Opens the module's shared object (a DLL on Windows) and releases it again. */
class Module
{
public:
    Module()
    {
        const auto bundle = torvaneBundle();
#if JUCE_WINDOWS
        const auto library = bundle.getChildFile ("Contents/x86_64-win/Torvane_64.vst3");
        handle = LoadLibraryW (library.getFullPathName().toWideCharPointer());
#else
        const auto library = bundle.getChildFile ("Contents/x86_64-linux/Torvane_64.so");
        // RTLD_NOW resolves every symbol at load, so an unresolved one makes dlopen fail here and
        // leaves handle null; RTLD_LOCAL keeps the library's symbols out of the global lookup.
        handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
#endif
    }

    ~Module()
    {
        if (handle == nullptr)
            return;
#if JUCE_WINDOWS
        FreeLibrary (handle);
#else
        dlclose (handle);
#endif
    }

    template <typename Function>
    Function* symbol (const char* name) const
    {
        // Returning early matters because dlsym given a null handle would search the global scope
        // instead of this library.
        if (handle == nullptr)
            return nullptr;
#if JUCE_WINDOWS
        return reinterpret_cast<Function*> (reinterpret_cast<void*> (GetProcAddress (handle, name)));
#else
        return reinterpret_cast<Function*> (dlsym (handle, name));
#endif
    }

    static juce::String lastError()
    {
#if JUCE_WINDOWS
        return "LoadLibrary error " + juce::String ((int) GetLastError());
#else
        return dlerror();
#endif
    }

#if JUCE_WINDOWS
    HMODULE handle = nullptr;
#else
    void* handle = nullptr;
#endif
};

using GetFactory = Steinberg::IPluginFactory*();

#if JUCE_WINDOWS
// On Windows the module's set-up and tear-down entry points are InitDll and ExitDll.
using ModuleEntry = bool();
using ModuleExit = bool();
constexpr const char* entryName = "InitDll";
constexpr const char* exitName = "ExitDll";
inline bool enterModule (ModuleEntry* entry, const Module&)
{
    return entry();
}
#else
// On Linux they are ModuleEntry and ModuleExit; the entry receives the library's handle.
using ModuleEntry = bool (void*);
using ModuleExit = bool();
constexpr const char* entryName = "ModuleEntry";
constexpr const char* exitName = "ModuleExit";
// The Linux entry receives the handle dlopen returned, so it must be called while the Module that
// holds that handle is alive.
inline bool enterModule (ModuleEntry* entry, const Module& module)
{
    return entry (module.handle);
}
#endif
} // namespace vst3_testing
