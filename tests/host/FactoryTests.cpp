// The module's own factory, read the way a VST3 host reads it before it creates anything.
#include "HostTestHelpers.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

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

namespace
{
constexpr Steinberg::uint32 fourCharCode (const char (&code)[5])
{
    return ((Steinberg::uint32) (unsigned char) code[0] << 24) |
           ((Steinberg::uint32) (unsigned char) code[1] << 16) |
           ((Steinberg::uint32) (unsigned char) code[2] << 8) | (Steinberg::uint32) (unsigned char) code[3];
}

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
bool enterModule (ModuleEntry* entry, const Module&)
{
    return entry();
}
#else
// On Linux they are ModuleEntry and ModuleExit; the entry receives the library's handle.
using ModuleEntry = bool (void*);
using ModuleExit = bool();
constexpr const char* entryName = "ModuleEntry";
constexpr const char* exitName = "ModuleExit";
bool enterModule (ModuleEntry* entry, const Module& module)
{
    return entry (module.handle);
}
#endif

TEST (VST3Factory, DescribesTheMakerAndTwoClassesWithTheirIds)
{
    Module module;
    ASSERT_NE (module.handle, nullptr) << Module::lastError();

    auto* entry = module.symbol<ModuleEntry> (entryName);
    auto* exit = module.symbol<ModuleExit> (exitName);
    auto* getFactory = module.symbol<GetFactory> ("GetPluginFactory");
    ASSERT_NE (entry, nullptr);
    ASSERT_NE (exit, nullptr);
    ASSERT_NE (getFactory, nullptr);
    ASSERT_TRUE (enterModule (entry, module));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (getFactory(), factory); // created once, handed out again with a reference

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Orlenza");
    EXPECT_GT (std::strlen (info.url), 0u);
    EXPECT_NE (std::strchr (info.email, '@'), nullptr);
    EXPECT_EQ (info.flags, Steinberg::PFactoryInfo::kUnicode);

    struct ExpectedClass
    {
        const char* category;
        Steinberg::uint32 secondWord;
    };
    const ExpectedClass expected[] = { { "Audio Module Class", 0x9182FAEB },
                                       { "Component Controller Class", 0x1234ABCD } };

    ASSERT_EQ (factory->countClasses(), 2);

    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo classInfo;
        ASSERT_EQ (factory->getClassInfo (i, &classInfo), Steinberg::kResultOk);
        SCOPED_TRACE (classInfo.category);

        EXPECT_STREQ (classInfo.category, expected[i].category);
        EXPECT_STREQ (classInfo.name, "Torvane");
        EXPECT_EQ (classInfo.cardinality, Steinberg::PClassInfo::kManyInstances);

        const Steinberg::TUID id =
            INLINE_UID (0xABCDEF01, expected[i].secondWord, fourCharCode ("Orlz"), fourCharCode ("Trvn"));
        EXPECT_EQ (std::memcmp (classInfo.cid, id, sizeof (Steinberg::TUID)), 0);
    }

    factory->release();
    factory->release();
    EXPECT_TRUE (exit());
}

TEST (VST3Factory, PublishesItsOneProgramWithAName)
{
    Module module;
    ASSERT_NE (module.handle, nullptr) << Module::lastError();
    auto* entry = module.symbol<ModuleEntry> (entryName);
    ASSERT_NE (entry, nullptr);
    ASSERT_TRUE (enterModule (entry, module));
    auto* factory = module.symbol<GetFactory> ("GetPluginFactory")();
    ASSERT_NE (factory, nullptr);

    Steinberg::PClassInfo classInfo;
    ASSERT_EQ (factory->getClassInfo (0, &classInfo), Steinberg::kResultOk);

    Steinberg::Vst::IComponent* component = nullptr;
    ASSERT_EQ (factory->createInstance (classInfo.cid, Steinberg::Vst::IComponent::iid.toTUID(),
                                        reinterpret_cast<void**> (&component)),
               Steinberg::kResultOk);
    ASSERT_EQ (component->initialize (nullptr), Steinberg::kResultOk);

    // The program list a host shows as the plug-in's presets, read as the SDK's validator reads it:
    // every program in it must have a name.
    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)),
               Steinberg::kResultOk);
    ASSERT_EQ (units->getProgramListCount(), 1);

    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    EXPECT_EQ (
        juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name))),
        "Default");

    units->release();
    component->terminate();
    component->release();
    factory->release();
    EXPECT_TRUE (module.symbol<ModuleExit> (exitName)());
}
} // namespace
