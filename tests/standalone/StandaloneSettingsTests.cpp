#include "StandaloneTestHelpers.h"
#include "StateTestData.h"
#include "XErrorTolerance.h"
#include "standalone/OZUnreadableSettings.h"
#include "ui/DesktopTestWindow.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace standalone_testing;

namespace
{
juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

TEST (StandaloneSettings, FilterStateIsTheBase64OfTheStateBlockAndComesBack)
{
    TemporarySettings settings;
    auto& properties = settings.open();
    juce::MemoryBlock saved;

    {
        juce::OZStandalonePluginHolder holder (&properties);
        setParameter (*holder.processor, "dryWet", 0.25f);
        setParameter (*holder.processor, "resonance", 0.8f);
        setParameter (*holder.processor, "typeOfFilter", 0.0f);
        holder.savePluginState();
        saved = stateOf (*holder.processor);
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (stored.fromBase64Encoding (properties.getValue ("filterState")));
    EXPECT_EQ (stored, saved);

    juce::OZStandalonePluginHolder restored (&properties);
    EXPECT_FALSE (restored.storedStateRefused);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "dryWet"), 0.25f);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "resonance"), 0.8f);
    EXPECT_FLOAT_EQ (getParameter (*restored.processor, "typeOfFilter"), 0.0f);
}

TEST (StandaloneSettings, MuteChoiceIsReadAtStartAndWrittenAtTheEnd)
{
    struct Row
    {
        const char* stored; // null: no such key
        bool expectMuted;
        const char* expectWritten;
    };

    const Row rows[] = {
        { nullptr, true, "1" },
        { "1", true, "1" },
        { "0", false, "0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stored != nullptr ? row.stored : "missing");
        TemporarySettings settings;
        auto& properties = settings.open();

        if (row.stored != nullptr)
            properties.setValue ("shouldMuteInput", row.stored);

        {
            juce::OZStandalonePluginHolder holder (&properties);
            EXPECT_EQ ((bool) holder.shouldMuteInput.getValue(), row.expectMuted);
            EXPECT_EQ (holder.muteInput.load(), row.expectMuted);
        }

        EXPECT_EQ (properties.getValue ("shouldMuteInput"), row.expectWritten);
    }
}

TEST (StandaloneSettings, AudioSetupIsKeptOnlyWhenItIsADeviceSetup)
{
    struct Row
    {
        const char* name;
        const char* stored; // null: no such key
        bool expectKept;
    };

    const Row rows[] = {
        { "missing", nullptr, false },
        { "empty", "", false },
        { "not XML", "<<DEVICESETUP", false },
        { "another root tag", "<AUDIOSETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Gone\"/>", false },
        { "a device setup naming a missing device",
          "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Gone\" audioInputDeviceName=\"Gone\"/>",
          true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TemporarySettings settings;
        auto& properties = settings.open();

        if (row.stored != nullptr)
            properties.setValue ("audioSetup", row.stored);

        {
            juce::OZStandalonePluginHolder holder (&properties);
            ASSERT_NE (holder.processor, nullptr);
        }

        ASSERT_TRUE (properties.containsKey ("audioSetup"));
        const auto written = properties.getXmlValue ("audioSetup");

        if (row.expectKept)
        {
            ASSERT_NE (written, nullptr);
            EXPECT_TRUE (written->hasTagName ("DEVICESETUP"));
            EXPECT_EQ (written->getStringAttribute ("audioOutputDeviceName"), "Gone");
        }
        else
        {
            // No chosen setup: an empty value, and the default devices next time.
            EXPECT_EQ (written, nullptr);
            EXPECT_TRUE (properties.getValue ("audioSetup").isEmpty());
        }
    }
}

TEST (StandaloneSettings, UndecodableFilterStateLeavesTheDefaults)
{
    juce::MemoryBlock realState;
    {
        juce::OZStandalonePluginHolder holder (nullptr);
        setParameter (*holder.processor, "dryWet", 0.25f);
        realState = stateOf (*holder.processor);
    }

    const juce::MemoryBlock firstHalf (realState.getData(), realState.getSize() / 2);
    const juce::String junk ("these bytes are no state block");
    const juce::MemoryBlock junkBlock (junk.toRawUTF8(), junk.getNumBytesAsUTF8());

    const std::pair<const char*, juce::String> rows[] = {
        { "empty", "" },
        { "not base64", "%%% not base64 %%%" },
        { "a size without data", "12." },
        { "an empty block", juce::MemoryBlock().toBase64Encoding() },
        { "bytes that are no state block", junkBlock.toBase64Encoding() },
        { "a state block cut in half", firstHalf.toBase64Encoding() },
        // Sizes JUCE's decoder would allocate before reading a byte: one it cannot, one of 1.2 GB
        // once wrapped, one far beyond the data that follows.
        { "a negative size", "-5.AAAA" },
        { "a size past 32 bits", "4294967295.AAAA" },
        { "a size that wraps to 1.2 GB", "99999999999.AAAA" },
        { "a size far beyond its data", "20000000.AAAA" },
    };

    for (const auto& [name, text] : rows)
    {
        SCOPED_TRACE (name);
        TemporarySettings settings;
        auto& properties = settings.open();
        properties.setValue ("filterState", text);

        juce::OZStandalonePluginHolder holder (&properties);
        EXPECT_TRUE (hasDefaultParameters (*holder.processor));
        EXPECT_EQ (holder.storedStateRefused, text.isNotEmpty());
    }
}

TEST (StandaloneSettings, BrokenFilesGiveTheDefaults)
{
    const std::pair<const char*, const char*> rows[] = {
        { "missing", nullptr },
        { "empty", "" },
        { "not XML", "\x01\x02 this is not a settings file \x7f" },
        { "cut short",
          "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n  <VAL" },
        { "another root tag", "<SETTINGS><VALUE name=\"shouldMuteInput\" val=\"0\"/></SETTINGS>" },
    };

    for (const auto& [name, content] : rows)
    {
        SCOPED_TRACE (name);
        TemporarySettings settings;

        if (content != nullptr)
        {
            ASSERT_TRUE (settings.getFile().replaceWithText (content));
        }

        auto& properties = settings.open();
        EXPECT_EQ (properties.getAllProperties().size(), 0);

        juce::OZStandalonePluginHolder holder (&properties);
        EXPECT_TRUE ((bool) holder.shouldMuteInput.getValue());
        EXPECT_TRUE (holder.muteInput.load());
        EXPECT_TRUE (hasDefaultParameters (*holder.processor));
    }
}

TEST (StandaloneSettings, FileHoldsEveryKeyInTheXmlPropertiesFormat)
{
    TemporarySettings settings;
    auto& properties = settings.open();

    {
        juce::OZStandalonePluginHolder holder (&properties);
        holder.savePluginState();
    }

    ASSERT_TRUE (properties.saveIfNeeded());

    const auto xml = juce::parseXML (settings.getFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    juce::StringArray keys;

    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        keys.add (value->getStringAttribute ("name"));

    keys.sort (false);
    EXPECT_EQ (keys.joinIntoString (","), "audioSetup,filterState,shouldMuteInput");
}

//==============================================================================
// A settings file the program cannot read, or whose saved state it cannot restore: the program
// starts at its defaults, and the file is kept aside before the program writes its settings.
namespace
{
/** While it lives, this thread meets file permissions as an ordinary user does, also when the
    tests run as root: root's overrides of read, write and search permissions leave the thread's
    effective capabilities, and come back at the end. */
class ScopedOrdinaryFilePermissions
{
public:
    ScopedOrdinaryFilePermissions()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;

        if (::syscall (SYS_capget, &header, saved) != 0)
            return;

        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed = ::syscall (SYS_capset, &header, reduced) == 0;
    }

    ~ScopedOrdinaryFilePermissions()
    {
        if (changed)
            ::syscall (SYS_capset, &header, saved);
    }

private:
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool changed = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedOrdinaryFilePermissions)
};

/** A file's bytes, as they are. */
std::string bytesOf (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

/** A state with every key of the tree set (steps, locks, dots, loop range, MIDI mapping and
    channel, fast slots) and 16 presets, as text for the settings file. */
juce::String fullStateText()
{
    TorvaneAudioProcessor processor;
    state_test_data::setEveryKey (processor);

    juce::StringArray names;

    for (int i = 0; i < 16; ++i)
        names.add ("Preset " + juce::String (i + 1));

    state_test_data::addPresets (processor, names);
    return state_test_data::saveState (processor).toBase64Encoding();
}

/** The text of a settings file holding a full state, as the program writes it. */
std::string fullSettingsFile()
{
    TemporarySettings settings;
    auto& properties = settings.open();
    properties.setValue ("filterState", fullStateText());
    properties.setValue ("windowX", 31);
    properties.setValue ("windowY", 88);
    properties.setValue ("shouldMuteInput", false);
    EXPECT_TRUE (properties.saveIfNeeded());
    return settings.getFile().loadFileAsString().toStdString();
}

std::string replaced (std::string text, const std::string& what, const std::string& with)
{
    const auto at = text.find (what);
    EXPECT_NE (at, std::string::npos) << what;

    if (at != std::string::npos)
        text.replace (at, what.size(), with);

    return text;
}

/** Where the saved state's text starts in the file, and how long it is. */
std::pair<size_t, size_t> stateTextIn (const std::string& file)
{
    const std::string key = "name=\"filterState\" val=\"";
    const auto start = file.find (key) + key.size();
    return { start, file.find ('"', start) - start };
}

/** Writes bits as deflate packs them: fields from their lowest bit, Huffman codes from their
    highest. */
class DeflateBits
{
public:
    void field (juce::uint32 value, int bits)
    {
        for (int i = 0; i < bits; ++i)
            bit ((value >> i) & 1);
    }

    void code (juce::uint32 value, int bits)
    {
        for (int i = bits; --i >= 0;)
            bit ((value >> i) & 1);
    }

    /** Many zero bits at once. */
    void zeros (juce::int64 count)
    {
        for (; count > 0 && used != 0; --count)
            bit (0);

        bytes.append ((size_t) (count / 8), '\0');

        for (count %= 8; count > 0; --count)
            bit (0);
    }

    std::string bytes;

private:
    void bit (juce::uint32 b)
    {
        if (used == 0)
            bytes.push_back (0);

        bytes.back() = (char) (bytes.back() | (char) (b << used));
        used = (used + 1) % 8;
    }

    int used = 0;
};

/** A file in JUCE's compressed properties format ("CPRP", then zlib data) of 1 MB holding one
    entry "A" whose value is 1 GiB of "A"s: one Huffman block in which each further 258 bytes take
    two bits (a copy of the byte before). JUCE's reader inflates the whole value. */
std::string compressedPropertiesOfAGibibyteValue()
{
    const juce::int64 valueBytes = (juce::int64) 1 << 30;
    const auto copies = (valueBytes - 1) / 258;
    const auto lastLiterals = (int) (valueBytes - 1 - copies * 258);

    // The literal and length codes: 0x00, 0x01, "A" and the block's end in 3 bits, a copy of
    // 258 bytes in 1; the one distance (1) in 1 bit. Their code lengths are written with the
    // code-length codes 18 (a run of zeros, 1 bit), 1 and 3 (2 bits each).
    enum : juce::uint32
    {
        zero = 4,
        one = 5,
        letterA = 6,
        endOfBlock = 7,
        copy258 = 0,
        distanceOne = 0
    };

    DeflateBits out;
    out.field (1, 1);  // the last block
    out.field (2, 2);  // dynamic Huffman codes
    out.field (29, 5); // 286 literal and length codes
    out.field (0, 5);  // 1 distance code
    out.field (14, 4); // 18 code-length code lengths, in deflate's order
    const int codeLengthOrder[] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1 };

    for (const auto symbol : codeLengthOrder)
        out.field (symbol == 18 ? 1 : (symbol == 1 || symbol == 3) ? 2 : 0, 3);

    const auto length3 = [&] { out.code (3, 2); };
    const auto length1 = [&] { out.code (2, 2); };
    const auto zeros = [&] (int count)
    {
        for (; count > 0; count -= 138)
        {
            out.code (0, 1);
            out.field ((juce::uint32) std::min (count, 138) - 11, 7);
        }
    };

    length3();   // 0x00
    length3();   // 0x01
    zeros (63);  // 0x02 to 0x40
    length3();   // "A"
    zeros (190); // 0x42 to 0xff
    length3();   // the block's end
    zeros (28);  // the lengths 3 to 227
    length1();   // the length 258
    length1();   // the distance 1

    // The number of entries (1, four bytes), the key "A", then the value and its end.
    const std::string data = std::string ("\x01\0\0\0A\0A", 7);

    for (const auto byte : data)
        out.code (byte == 0 ? zero : byte == 1 ? one : letterA, 3);

    // Each copy: the codes of the length and the distance, both a single zero bit.
    static_assert (copy258 == 0 && distanceOne == 0);
    out.zeros (2 * copies);

    for (int i = 0; i < lastLiterals; ++i)
        out.code (letterA, 3);

    out.code (zero, 3);
    out.code (endOfBlock, 3);

    // Adler-32 of what inflates, the run of "A"s summed in closed form.
    constexpr juce::uint64 mod = 65521;
    juce::uint64 a = 1, b = 0;

    const auto add = [&] (juce::uint64 byte, juce::uint64 count)
    {
        b = (b + count % mod * a + byte * (count * (count + 1) / 2 % mod)) % mod;
        a = (a + count % mod * byte) % mod;
    };

    for (const auto byte : data)
        add ((unsigned char) byte, 1);

    add ('A', (juce::uint64) (valueBytes - 1));
    add (0, 1);

    const auto adler = (juce::uint32) ((b << 16) | a);
    std::string file = "CPRP\x78\x01" + out.bytes;

    for (const int shift : { 24, 16, 8, 0 })
        file.push_back ((char) ((adler >> shift) & 0xff));

    return file;
}

struct Damage
{
    const char* name;
    std::function<std::string (const std::string&)> apply;
    bool fileReadable; // the file loads, but the state in it does not restore
    bool unreadableForPermissions = false;
    int runs = 2; // the second in the same second keeps a file of its own
};

/** A file JUCE reads without complaint, but not as the program writes it: it would load without
    the saved state (or with values the program never writes). One run each: the second run's
    name is the same for every file kept before JUCE reads it, which the rows above show. */
Damage notAsWritten (const char* name, std::function<std::string (const std::string&)> apply)
{
    return { name, std::move (apply), false, false, 1 };
}

const Damage damages[] = {
    { "a bad entity in windowX",
      [] (const std::string& file) { return replaced (file, "val=\"31\"", "val=\"3&1\""); }, false },
    { "cut short", [] (const std::string& file) { return file.substr (0, file.size() * 2 / 3); }, false },
    { "empty", [] (const std::string&) { return std::string(); }, false },
    { "binary garbage",
      [] (const std::string&)
      {
          juce::Random random (17);
          std::string bytes (4096, '\0');

          for (auto& byte : bytes)
              byte = (char) random.nextInt (256);

          return bytes;
      },
      false },
    { "XML that is not a settings file",
      [] (const std::string& file)
      { return replaced (replaced (file, "<PROPERTIES>", "<SETTINGS>"), "</PROPERTIES>", "</SETTINGS>"); },
      false },
    { "text that is not XML", [] (const std::string& file) { return "Torvane settings\n" + file; }, false },
    { "no permission to read it", [] (const std::string& file) { return file; }, false, true },
    { "a character of the saved state changed",
      [] (const std::string& file)
      {
          // The state's text is "<size>.<data>": the first characters of the data hold the block's
          // magic number.
          auto damaged = file;
          const auto dot = damaged.find ('.', stateTextIn (file).first);
          damaged[dot + 2] = damaged[dot + 2] == 'Q' ? 'R' : 'Q';
          return damaged;
      },
      true },
    { "the saved state's size made negative",
      [] (const std::string& file)
      {
          const auto start = stateTextIn (file).first;
          return file.substr (0, start) + "-5" + file.substr (file.find ('.', start));
      },
      true },
    { "the saved state cut short",
      [] (const std::string& file)
      {
          const auto [start, length] = stateTextIn (file);
          return file.substr (0, start + length / 2) + file.substr (start + length);
      },
      true },
    notAsWritten ("the saved state's entry renamed", [] (const std::string& file)
                  { return replaced (file, "name=\"filterState\"", "name=\"filterStatf\""); }),
    notAsWritten ("the saved state's VALUE tag changed", [] (const std::string& file)
                  { return replaced (file, "<VALUE name=\"filterState\"", "<VALUF name=\"filterState\""); }),
    notAsWritten ("the saved state's val attribute renamed", [] (const std::string& file)
                  { return replaced (file, "name=\"filterState\" val=", "name=\"filterState\" vam="); }),
    notAsWritten ("the saved state's entry gone",
                  [] (const std::string& file)
                  {
                      const auto start = file.rfind ('<', stateTextIn (file).first);
                      return file.substr (0, start) + file.substr (file.find ("/>", start) + 2);
                  }),
    notAsWritten ("an entry twice",
                  [] (const std::string& file) {
                      return replaced (file, "</PROPERTIES>",
                                       "  <VALUE name=\"windowX\" val=\"32\"/>\n</PROPERTIES>");
                  }),
    notAsWritten ("an entry emptied",
                  [] (const std::string& file) { return replaced (file, "val=\"0\"", "val=\"\""); }),
    notAsWritten ("a window position that is no number",
                  [] (const std::string& file) { return replaced (file, "val=\"31\"", "val=\"3l\""); }),
    notAsWritten ("an attribute the program never writes", [] (const std::string& file)
                  { return replaced (file, "name=\"windowY\"", "name=\"windowY\" hidden=\"1\""); }),
    notAsWritten ("an attribute on the root", [] (const std::string& file)
                  { return replaced (file, "<PROPERTIES>", "<PROPERTIES version=\"2\">"); }),
    notAsWritten ("an entry's opening bracket changed into text", [] (const std::string& file)
                  { return replaced (file, "<VALUE name=\"windowX\"", "xVALUE name=\"windowX\""); }),
    // JUCE's reader expands a DOCTYPE's entities (and entities inside them, without a bound).
    notAsWritten ("an entity declared in a DOCTYPE",
                  [] (const std::string& file)
                  {
                      return replaced (replaced (file, "<PROPERTIES>",
                                                 "<!DOCTYPE PROPERTIES [<!ENTITY x \"31\">]>\n<PROPERTIES>"),
                                       "val=\"31\"", "val=\"&x;\"");
                  }),
    // JUCE's reader calls itself once per level: its stack would run out.
    notAsWritten ("a device setup nested a million elements deep",
                  [] (const std::string& file)
                  {
                      std::string nested;

                      for (int i = 0; i < 1000000; ++i)
                          nested += "<a>";

                      for (int i = 0; i < 1000000; ++i)
                          nested += "</a>";

                      return replaced (file, "</PROPERTIES>",
                                       "<VALUE name=\"audioSetup\"><DEVICESETUP>" + nested +
                                           "</DEVICESETUP></VALUE>\n</PROPERTIES>");
                  }),
    // JUCE's binary formats, which the program never writes; the compressed one is inflated whole.
    notAsWritten ("JUCE's binary format, empty",
                  [] (const std::string&) { return std::string ("PROP\0\0\0\0", 8); }),
    notAsWritten ("JUCE's compressed format, a 1 GiB value in 1 MB",
                  [] (const std::string&) { return compressedPropertiesOfAGibibyteValue(); }),
};

using Window = juce::OZStandaloneFilterWindow;

class StandaloneUnreadableSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "real windows need a display";

        tolerateXErrors();

        // The state the program starts with when it has no settings, its editor open.
        Window window ("Torvane", juce::Colours::darkgrey, nullptr);
        defaults = stateOf (*window.getPluginHolder()->processor);
    }

    /** Writes the bytes as they are (JUCE's own writers delete a file given none). */
    static void write (const juce::File& file, const std::string& bytes)
    {
        ASSERT_TRUE (!file.exists() || file.deleteFile());
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.write (bytes.data(), bytes.size()));
    }

    struct Run
    {
        juce::File kept;
        bool keptBeforeReading = false; // moved aside before JUCE's PropertiesFile saw the file
        bool startedAtDefaults = false;
        bool holderKeptItsSettings = false;
    };

    /** One run of the program on the file, in the program's order: a file that is not the
        program's own kept aside unread, the settings opened (unless such a file could not be
        kept), the window made, a file that could not be read or restored kept aside, the state
        saved by the close button, the window destroyed and the settings written at shutdown. */
    Run runProgram (TemporarySettings& settings, juce::Time now, bool readAsAnOrdinaryUser = false,
                    const std::function<void()>& beforeKeeping = {},
                    const std::function<void()>& afterKeeping = {})
    {
        Run run;
        juce::PropertiesFile* properties = nullptr;

        if (beforeKeeping)
            beforeKeeping();

        {
            std::unique_ptr<ScopedOrdinaryFilePermissions> ordinary;

            if (readAsAnOrdinaryUser)
                ordinary = std::make_unique<ScopedOrdinaryFilePermissions>();

            const auto beforeReading = OZUnreadableSettings::keepAsideBeforeReading (settings.getFile(), now);
            run.kept = beforeReading.kept;
            run.keptBeforeReading = beforeReading.kept != juce::File();

            if (beforeReading.mayOpenSettings)
                properties = &settings.open();
        }

        {
            Window window ("Torvane", juce::Colours::darkgrey, properties);
            auto& holder = *window.getPluginHolder();

            if (properties != nullptr)
                if (const auto kept = OZUnreadableSettings::keepIfNeeded (*properties, holder, now);
                    kept != juce::File())
                    run.kept = kept;

            if (afterKeeping)
                afterKeeping();

            run.startedAtDefaults = stateOf (*holder.processor) == defaults;
            run.holderKeptItsSettings = holder.settings != nullptr && holder.settings == properties;
            holder.savePluginState(); // what the close button does before it quits
        }

        if (properties != nullptr)
            properties->saveIfNeeded();

        return run;
    }

    static juce::StringArray keptFiles (TemporarySettings& settings)
    {
        juce::StringArray names;

        for (const auto& file : settings.getFile().getParentDirectory().findChildFiles (
                 juce::File::findFiles, false, "Torvane unreadable *"))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }

    ui_testing::ScopedDisplayLock displayLock;
    juce::MemoryBlock defaults;
};
} // namespace

TEST_F (StandaloneUnreadableSettings, DamagedFileIsKeptAsItWasAndTheProgramStartsAtItsDefaults)
{
    const auto intact = fullSettingsFile();
    const auto now = juce::Time (2024, 4, 1, 14, 3, 22);

    for (const auto& damage : damages)
    {
        SCOPED_TRACE (damage.name);
        TemporarySettings settings;
        const auto damaged = damage.apply (intact);
        write (settings.getFile(), damaged);

        if (damage.unreadableForPermissions)
            ASSERT_EQ (::chmod (settings.getFile().getFullPathName().toRawUTF8(), 0), 0);

        // Runs on the same damage within the same second: each keeps a file of its own.
        for (int runNumber = 1; runNumber <= damage.runs; ++runNumber)
        {
            SCOPED_TRACE (runNumber);

            if (runNumber == 2)
            {
                write (settings.getFile(), damaged);

                if (damage.unreadableForPermissions)
                    ASSERT_EQ (::chmod (settings.getFile().getFullPathName().toRawUTF8(), 0), 0);
            }

            const auto run = runProgram (settings, now, damage.unreadableForPermissions);

            EXPECT_TRUE (run.startedAtDefaults);
            EXPECT_TRUE (run.holderKeptItsSettings);

            // A file that is not as the program writes it never reaches JUCE's reader (which
            // would inflate a compressed one whole); one whose state did not restore was read.
            EXPECT_EQ (run.keptBeforeReading, !damage.fileReadable);

            // Beside the file, under a name no earlier one has.
            const juce::StringArray names { "Torvane unreadable 2024-05-01 14-03-22.settings",
                                            "Torvane unreadable 2024-05-01 14-03-22 (2).settings" };
            juce::StringArray expected (names.begin(), runNumber);
            expected.sort (false);
            EXPECT_EQ (keptFiles (settings), expected);
            EXPECT_EQ (run.kept.getFileName(), names[runNumber - 1]);

            for (const auto& name : keptFiles (settings))
            {
                const auto file = settings.getFile().getSiblingFile (name);

                if (damage.unreadableForPermissions)
                    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);

                // Compared whole, without printing binary bytes.
                EXPECT_TRUE (bytesOf (file) == damaged) << file.getFileName();
            }

            // The program wrote its settings in the file's place; a file that loaded kept what
            // could be read of it.
            juce::PropertiesFile written (settings.getFile(), OZSettingsFileOptions::get ("Torvane"));
            EXPECT_TRUE (written.isValidFile());
            EXPECT_TRUE (written.containsKey ("filterState"));
            EXPECT_EQ (written.getValue ("windowX") == "31", damage.fileReadable);
            EXPECT_EQ (written.getValue ("shouldMuteInput"), damage.fileReadable ? "0" : "1");
        }
    }
}

TEST_F (StandaloneUnreadableSettings, IntactOrMissingFileKeepsNothingAside)
{
    const auto intact = fullSettingsFile();
    const auto now = juce::Time::getCurrentTime();

    // As the program writes it after a user chose devices (a name JUCE writes as character
    // references, MIDI inputs inside the setup) and left the window partly off screen.
    const auto withDevices = [&]
    {
        TemporarySettings settings;
        EXPECT_TRUE (settings.getFile().replaceWithText (intact));
        auto& properties = settings.open();
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", juce::CharPointer_UTF8 ("Carte int\xc3\xa9gr\xc3\xa9"
                                                                             "e & \"USB\""));
        setup.setAttribute ("audioDeviceRate", 48000.0);

        for (const auto* name : { "Keys", "Pads" })
        {
            auto* input = setup.createNewChildElement ("MIDIINPUT");
            input->setAttribute ("name", name);
            input->setAttribute ("identifier", juce::String (name) + " 1");
        }

        properties.setValue ("audioSetup", &setup);
        properties.setValue ("windowX", -40);
        EXPECT_TRUE (properties.saveIfNeeded());
        return settings.getFile().loadFileAsString().toStdString();
    };

    // Re-saved by an editor after a repair, as the README invites: a byte-order mark and CRLF
    // line ends.
    auto edited = "\xef\xbb\xbf" + intact;

    for (size_t at = 0; (at = edited.find ('\n', at)) != std::string::npos; at += 2)
        edited.insert (at, 1, '\r');

    const std::pair<const char*, std::string> files[] = {
        { "a file with a full state", intact },
        { "a file with a full state and a chosen device setup", withDevices() },
        { "a file with a full state, re-saved by an editor", edited },
    };

    const auto state = fullStateText();

    for (const auto& [name, content] : files)
    {
        SCOPED_TRACE (name);
        TemporarySettings settings;
        write (settings.getFile(), content);
        const auto run = runProgram (settings, now);
        EXPECT_EQ (run.kept, juce::File());
        EXPECT_FALSE (run.startedAtDefaults);
        EXPECT_TRUE (keptFiles (settings).isEmpty());

        // The state goes round unchanged.
        juce::PropertiesFile written (settings.getFile(), OZSettingsFileOptions::get ("Torvane"));
        EXPECT_TRUE (written.getValue ("filterState") == state); // not printed: 8 kB of text
    }

    for (const auto* stored : { "", "missing" })
    {
        SCOPED_TRACE (juce::String ("no file, filterState ") + stored);
        TemporarySettings settings;

        if (juce::String (stored).isEmpty())
        {
            auto& properties = settings.open();
            properties.setValue ("filterState", "");
            ASSERT_TRUE (properties.saveIfNeeded());
        }

        const auto run = runProgram (settings, now);
        EXPECT_EQ (run.kept, juce::File());
        EXPECT_TRUE (run.startedAtDefaults);
        EXPECT_TRUE (keptFiles (settings).isEmpty());
    }
}

TEST_F (StandaloneUnreadableSettings, FileThatCannotBeKeptAsideIsNotWrittenOver)
{
    const auto damaged = replaced (fullSettingsFile(), "val=\"31\"", "val=\"3&1\"");
    TemporarySettings settings;
    ASSERT_TRUE (settings.getFile().replaceWithText (damaged));
    const auto folder = settings.getFile().getParentDirectory().getFullPathName();

    // The folder refuses the move only while the program keeps the file aside (another program
    // holding the file open does that on Windows); the writes at quit would succeed.
    std::unique_ptr<ScopedOrdinaryFilePermissions> ordinary;
    const auto run = runProgram (
        settings, juce::Time::getCurrentTime(), false,
        [&]
        {
            ordinary = std::make_unique<ScopedOrdinaryFilePermissions>();
            ASSERT_EQ (::chmod (folder.toRawUTF8(), 0555), 0);
        },
        [&]
        {
            ASSERT_EQ (::chmod (folder.toRawUTF8(), 0755), 0);
            ordinary = nullptr;
        });

    EXPECT_EQ (run.kept, juce::File());
    EXPECT_TRUE (run.startedAtDefaults);
    EXPECT_FALSE (run.holderKeptItsSettings);
    EXPECT_TRUE (keptFiles (settings).isEmpty());
    EXPECT_EQ (settings.getFile().loadFileAsString().toStdString(), damaged);
}
