// The module's own factory, read the way a VST3 host reads it before it creates anything.
#include "HostTestHelpers.h"
#include "Vst3Module.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
using namespace vst3_testing;

// Packs four characters into one word with the first character in the top byte, so the word reads
// in the same order as the text; the unsigned char cast stops characters above 127 from
// sign-extending into the higher bytes.
constexpr Steinberg::uint32 fourCharCode (const char (&code)[5])
{
    return ((Steinberg::uint32) (unsigned char) code[0] << 24) |
           ((Steinberg::uint32) (unsigned char) code[1] << 16) |
           ((Steinberg::uint32) (unsigned char) code[2] << 8) | (Steinberg::uint32) (unsigned char) code[3];
}

TEST (VST3Factory, DescribesTheMakerAndTwoClassesWithTheirIds)
{
    Module module;
    ASSERT_NE (module.handle, nullptr) << Module::lastError();

    // All three exports are looked up before anything runs, and the entry function must succeed
    // before GetPluginFactory is called.
    auto* entry = module.symbol<ModuleEntry> (entryName);
    auto* exit = module.symbol<ModuleExit> (exitName);
    auto* getFactory = module.symbol<GetFactory> ("GetPluginFactory");
    ASSERT_NE (entry, nullptr);
    ASSERT_NE (exit, nullptr);
    ASSERT_NE (getFactory, nullptr);
    ASSERT_TRUE (enterModule (entry, module));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    // The second call returns the same factory, which is why it is released twice further down.
    EXPECT_EQ (getFactory(), factory); // created once, handed out again with a reference

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Orlenza");
    EXPECT_GT (std::strlen (info.url), 0u);
    EXPECT_NE (std::strchr (info.email, '@'), nullptr);
    // Only kUnicode may be set, since the flags are compared whole.
    EXPECT_EQ (info.flags, Steinberg::PFactoryInfo::kUnicode);

    struct ExpectedClass
    {
        const char* category;
        Steinberg::uint32 secondWord;
    };
    // Both classes share every word of their id except the second, which tells them apart.
    const ExpectedClass expected[] = { { "Audio Module Class", 0x9182FAEB },
                                       { "Component Controller Class", 0x1234ABCD } };

    ASSERT_EQ (factory->countClasses(), 2);

    // Class order matters: index i is checked against expected[i], so the audio class must come
    // first.
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo classInfo;
        ASSERT_EQ (factory->getClassInfo (i, &classInfo), Steinberg::kResultOk);
        SCOPED_TRACE (classInfo.category);

        EXPECT_STREQ (classInfo.category, expected[i].category);
        EXPECT_STREQ (classInfo.name, "Torvane");
        EXPECT_EQ (classInfo.cardinality, Steinberg::PClassInfo::kManyInstances);

        // The id is built from four 32-bit words: a shared first word, the per-class word, then
        // the two packed four-character codes.
        const Steinberg::TUID id =
            INLINE_UID (0xABCDEF01, expected[i].secondWord, fourCharCode ("Orlz"), fourCharCode ("Trvn"));
        EXPECT_EQ (std::memcmp (classInfo.cid, id, sizeof (Steinberg::TUID)), 0);
    }

    // Two releases balance the two getFactory calls, so the factory is released before the module
    // exits.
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
    // Index 0 is the audio module class, as the previous test checks.
    ASSERT_EQ (factory->getClassInfo (0, &classInfo), Steinberg::kResultOk);

    Steinberg::Vst::IComponent* component = nullptr;
    ASSERT_EQ (factory->createInstance (classInfo.cid, Steinberg::Vst::IComponent::iid.toTUID(),
                                        reinterpret_cast<void**> (&component)),
               Steinberg::kResultOk);
    // The component is initialised with no host context.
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
    // The program is looked up by the list's id from getProgramListInfo, not by the list's index.
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    // String128 holds UTF-16 code units, so it is reinterpreted as JUCE's UTF-16 character type
    // before it is converted and compared.
    EXPECT_EQ (
        juce::String (juce::CharPointer_UTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (name))),
        "Default");

    // Teardown runs in reverse: interface, terminate, component, factory, then the module's exit
    // function.
    units->release();
    component->terminate();
    component->release();
    factory->release();
    EXPECT_TRUE (module.symbol<ModuleExit> (exitName)());
}
} // namespace
