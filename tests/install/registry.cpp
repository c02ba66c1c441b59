// The registry file and the desktop's document associations made from it.
#include "install/DesktopAssociations.h"
#include "platform/Cp1252.h"
#include "platform/Registry.h"

#include "tests/install/InstallTestSupport.h"

#include <QImage>
#include <functional>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using install_tests::DesktopSandbox;
using install_tests::Exists;
using platform::Registry;
using platform::RegistryRoot;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// One Registry writes and a second one checks, so whatever the second sees must have come through
// the file. The comparison of bytes at the end then fixes the format itself: a heading, one
// section line for each key, "@" for the unnamed value, CR LF line ends and text in the form that
// Ansi gives.
TEST(Registry, OpenOrCreateWriteAndReadBackFromTheFile)
{
    // The sandbox has to stand before any Registry call. The store's path follows XDG_DATA_HOME
    // and HOME, and with the sandbox in place it leads to registryFile() under the sandbox's own
    // data folder.
    DesktopSandbox sandbox;
    Registry reg;
    ASSERT_TRUE(reg.setRootKey(RegistryRoot::LocalMachine));
    // With false as second argument a missing key is only reported. The same call with true makes
    // the key and the parents it lacks, which is why SOFTWARE has a section line of its own in the
    // file below.
    EXPECT_FALSE(reg.openKey("SOFTWARE\\Quelor", false));
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Quelor", true));
    reg.writeString("", platform::Ansi("par défaut"));
    reg.writeString("Path", "/home/u/Quelor 98");
    // This replaces the data of the value "Path" and keeps the name as first spelt: the file ends
    // up with one line, "Path"="/autre".
    reg.writeString("path", "/autre"); // names do not depend on case
    reg.closeKey();

    Registry other; // a fresh reader sees it through the file
    other.setRootKey(RegistryRoot::LocalMachine);
    EXPECT_TRUE(other.keyExists("software"));
    // One leading backslash is accepted and names the same key. Two of them are refused, as the
    // test on refused names shows.
    EXPECT_TRUE(other.keyExists("\\SOFTWARE\\QUELOR"));
    ASSERT_TRUE(other.openKey("software\\quelor", false));
    EXPECT_EQ(other.readString(""), platform::Ansi("par défaut"));
    EXPECT_EQ(other.readString("PATH"), "/autre");
    // The empty name stands for the key's default value. Names come back in the order of their
    // first writing, in their first spelling.
    EXPECT_EQ(other.valueNames(), (std::vector<std::string>{"", "Path"}));
    // The result is an optional: a value that is missing has none, which is not the same as a
    // value holding an empty text.
    EXPECT_FALSE(other.readString("DisplayName").has_value());

    other.setRootKey(RegistryRoot::ClassesRoot); // the other root is apart
    EXPECT_FALSE(other.keyExists("SOFTWARE"));

    EXPECT_EQ(ReadBytes(sandbox.registryFile()),
        platform::Ansi("; Registre des programmes installés\r\n")
            + "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelor]\r\n"
            + platform::Ansi("@=\"par défaut\"\r\n") + "\"Path\"=\"/autre\"\r\n");
}

// The text holds the characters that mean something in the file: quote, backslash, CR LF,
// brackets, and "@=". It serves as name and as data, so both sides must be escaped alike. If the
// line break went out raw, the one value would be read back as broken lines or as a second value.
TEST(Registry, ValuesSurviveAnyByte)
{
    DesktopSandbox sandbox;
    const std::string odd = "\"q\" \\ back\r\nline " + platform::Ansi("é") + " [x] @=\"";
    {
        // The writer's scope ends before the reader is made, so the reader has only the file to go
        // by.
        Registry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("K", true));
        reg.writeString(odd, odd);
    }
    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.openKey("K", false));
    EXPECT_EQ(reg.readString(odd), odd);
    EXPECT_EQ(reg.valueNames().size(), 1u);
}

// "A\mstfileX" begins with the same letters as "A\mstfile". A deletion that compared the bare
// beginning of the path would take it too; the match must end at a backslash or at the end of the
// name.
TEST(Registry, DeleteKeyTakesItsSubKeysAndNothingElse)
{
    DesktopSandbox sandbox;
    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    for (const char* key : {"A\\mstfile\\Shell\\Open\\command", "A\\mstfile\\DefaultIcon", "A\\mstfileX", "A\\.mst"})
        ASSERT_TRUE(reg.openKey(key, true)) << key;
    // The key was made in lower case and is deleted in another spelling, so the search for
    // sub-keys must ignore case as well as the search for the key itself.
    EXPECT_TRUE(reg.deleteKey("a\\MSTFILE"));
    EXPECT_FALSE(reg.keyExists("A\\mstfile"));
    EXPECT_FALSE(reg.keyExists("A\\mstfile\\Shell\\Open\\command"));
    EXPECT_TRUE(reg.keyExists("A\\mstfileX"));
    EXPECT_TRUE(reg.keyExists("A\\.mst"));
    EXPECT_FALSE(reg.deleteKey("A\\mstfile")) << "already gone";
    ASSERT_TRUE(reg.openKey("A", false));
    // Only direct children are listed, by their last name alone and in the order they were made,
    // not sorted: ".mst" comes last because it was opened last.
    EXPECT_EQ(reg.subKeyNames(), (std::vector<std::string>{"mstfileX", ".mst"}));
}

// An empty part in a path is an error and is not skipped. If "Uninstall\" were read as
// "Uninstall", deleting it would take every program's entry below it. A line break is refused
// because a key's name is written on a section line, where it would start a new line of the file.
TEST(Registry, NamesThatCouldReachAnotherKeyAreRefused)
{
    DesktopSandbox sandbox;
    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.openKey("Uninstall\\Quelor 98", true));
    reg.closeKey();
    // openKey is tried with true, so a refusal here comes from the name and not from a key that is
    // missing.
    for (const char* key : {"Uninstall\\", "Uninstall\\\\Quelor 98", "\\\\Uninstall", "Un\ninstall"}) {
        EXPECT_FALSE(reg.openKey(key, true)) << key;
        EXPECT_FALSE(reg.deleteKey(key)) << key;
    }
    EXPECT_FALSE(reg.deleteKey("")) << "the root stays";
    EXPECT_TRUE(reg.keyExists("Uninstall\\Quelor 98"));
}

// The ways of failing differ by call: writeString throws ERegistryException, while setRootKey and
// openKey return false. Callers need both kinds of check.
TEST(Registry, WritingWithoutAnOpenKeyOrPlaceFails)
{
    DesktopSandbox sandbox;
    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    // The exception is caught by hand, not with EXPECT_THROW, because its message is compared too.
    // ADD_FAILURE marks the test as failed if the write gets through without throwing.
    try {
        reg.writeString("DisplayName", "x");
        ADD_FAILURE() << "written without a key";
    } catch (const platform::ERegistryException& e) {
        EXPECT_EQ(
            e.message(), platform::Ansi("Impossible d'écrire la valeur 'DisplayName' : aucune clé n'est ouverte"));
    }

    // The file's folder is a file: the key opens for reading only, and a write fails.
    ASSERT_TRUE(reg.openKey("K", true));
    // K stays open while its folder is replaced by a plain file. The write therefore passes the
    // check for an open key and fails only when it has to reach the store.
    std::filesystem::remove_all(sandbox.data() + "/quelor");
    WriteBytes(sandbox.data() + "/quelor", "not a folder");
    EXPECT_THROW(reg.writeString("v", "x"), platform::ERegistryException);
    // Making a key is itself a write to the store, so it fails here as well, but with false
    // instead of an exception.
    EXPECT_FALSE(reg.openKey("L", true));

    // With neither variable set there is no place for a store: StorePath is empty and even
    // choosing a root fails. Both guards are declared after the sandbox, so they are destroyed
    // before it.
    install_tests::ScopedEnv noData("XDG_DATA_HOME", nullptr);
    install_tests::ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(Registry::StorePath().empty());
    EXPECT_FALSE(reg.setRootKey(RegistryRoot::ClassesRoot));
    EXPECT_FALSE(reg.openKey("K", true));
}

// A pipe there hung every reader for ever; a folder there was taken for an empty registry.
TEST(Registry, AStoreThatIsNotARegularFileIsNeitherReadNorReplaced)
{
    // Opening a pipe for reading waits until some process opens it for writing, so the kind of
    // file has to be known before it is opened. A folder opens no better as a registry, and must
    // not count as an empty one.
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        DesktopSandbox sandbox;
        const std::string store = sandbox.registryFile();
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        if (pipe) {
            ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(store);
        }

        // StoreFault gives the reason as a text for the user, with the store's path in it. An
        // empty text means that the store can be used.
        EXPECT_EQ(Registry::StoreFault(), "le registre " + store + " n'est pas un fichier ordinaire");
        Registry reg;
        // Choosing a root succeeds although the store cannot be used: it needs a place for the
        // store, not a readable file. The refusals come from the calls that need the content.
        ASSERT_TRUE(reg.setRootKey(RegistryRoot::LocalMachine));
        EXPECT_FALSE(reg.keyExists("SOFTWARE"));
        EXPECT_FALSE(reg.openKey("SOFTWARE", false));
        // Even with leave to create, the key is refused: making it would mean writing a new store
        // where the pipe or the folder stands.
        EXPECT_FALSE(reg.openKey("SOFTWARE", true));
        EXPECT_FALSE(reg.deleteKey("SOFTWARE"));
        // The type is checked after the refused calls, since writing a new file and renaming it
        // over the old one would turn a pipe into a regular file without any error.
        EXPECT_EQ(std::filesystem::is_fifo(store), pipe);
        EXPECT_EQ(std::filesystem::is_directory(store), !pipe);
    }
    // A fresh sandbox holds no store yet, the state before the first write. It must be told apart
    // from a store that is there and cannot be used.
    DesktopSandbox sandbox;
    EXPECT_EQ(Registry::StoreFault(), "") << "a missing file is an empty registry";
}

// A file far larger than any registry would have been held in memory line by line.
TEST(Registry, AnOversizedStoreIsNeitherReadNorReplaced)
{
    DesktopSandbox sandbox;
    std::filesystem::create_directories(sandbox.data() + "/quelor");
    const std::string store = sandbox.registryFile();
    // The section line takes 23 bytes and 4,194,304 line ends follow, so the file is 23 bytes over
    // the limit. Its first line is a valid key: if the store were read up to the limit, K would be
    // found below.
    const std::string big = "[HKEY_LOCAL_MACHINE\\K]\n" + std::string((std::size_t{4} << 20), '\n');
    WriteBytes(store, big);

    EXPECT_EQ(Registry::StoreFault(), "le registre " + store + " fait plus de 4 Mo");
    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    EXPECT_FALSE(reg.keyExists("K"));
    EXPECT_FALSE(reg.openKey("L", true));
    // The refused openKey must leave the large file as it was, since nothing could be carried over
    // from a store that was not read.
    EXPECT_EQ(ReadBytes(store), big);
}

// A change that took the store past 4 MB was written, and every key was lost to the readers.
TEST(Registry, NoChangeTakesTheStorePastWhatCanBeReadBack)
{
    DesktopSandbox sandbox;
    {
        Registry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("K", true));
        reg.writeString("Notes", std::string((std::size_t{4} << 20) - 200, 'n'));
    }
    const std::string store = sandbox.registryFile();
    const std::string full = ReadBytes(store);
    // WriteProblem takes the number of bytes to be added and answers before anything is written.
    // As with StoreFault, an empty text means no objection.
    EXPECT_EQ(Registry::WriteProblem(100), "");
    EXPECT_EQ(Registry::WriteProblem(300), "le registre " + store + " ferait plus de 4 Mo");

    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.openKey("K", false));
    EXPECT_THROW(reg.writeString("Encore", std::string(300, 'e')), platform::ERegistryException);
    // The limit holds for keys as for values. A key is refused with false, where the value before
    // it was refused with an exception.
    EXPECT_FALSE(reg.openKey("L\\" + std::string(300, 'l'), true));
    // The two texts are compared inside EXPECT_TRUE so that a failure does not print 4 MB twice.
    EXPECT_TRUE(ReadBytes(store) == full);
    // A refused openKey came between, so K is opened again before its value is read. The value
    // must still be there in full.
    ASSERT_TRUE(reg.openKey("K", false));
    EXPECT_EQ(reg.readString("Notes")->size(), (std::size_t{4} << 20) - 200);
}

// The name of a temporary file carries the number of the process that writes it. The next write
// can then remove those whose process has ended and leave the one that a running process may still
// be filling.
TEST(Registry, AWriteRemovesWhatKilledWritesOfTheStoreLeft)
{
    DesktopSandbox sandbox;
    std::filesystem::create_directories(sandbox.data() + "/quelor");
    // A child that ends at once gives a process number that is known to be dead. The child leaves
    // through _exit so that it does not run the test program's exit handlers or flush its buffers
    // a second time.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string gone = ".registre.ini.~quelor-" + std::to_string(dead) + "-00000000beef.tmp";
    // The test's own process is certainly running, so a file under its number stands for a write
    // still under way and has to stay.
    const std::string running = ".registre.ini.~quelor-" + std::to_string(::getpid()) + "-00000000cafe.tmp";
    for (const std::string& name : {gone, running}) WriteBytes(sandbox.data() + "/quelor/" + name, "moitié");

    Registry reg;
    reg.setRootKey(RegistryRoot::LocalMachine);
    // Making the key writes the store, and that write does the clearing. No separate call is
    // needed.
    ASSERT_TRUE(reg.openKey("K", true));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.data() + "/quelor"))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{running, "registre.ini"}));
}

// A damaged file: what reads is read, what does not is named and kept through every change;
// the user's other files are not touched.
TEST(Registry, ADamagedStoreLosesNothingAndSaysWhichLines)
{
    using namespace std::string_literals;
    // None of the damaged files begins with this heading. It must be at the front once a change
    // has been written, which shows that the whole file was written anew and not merely extended.
    const std::string heading = platform::Ansi("; Registre des programmes installés\r\n");
    const struct {
        const char* what;
        // When a section line lacks its bracket, the values under it are set aside with it.
        // Otherwise "v"="b" would go to key A, the section before, and replace its "a".
        std::string file;
        std::string damage; // StoreDamage() after the path
        // The part before the bar is the key, the part after it the value's name. "k|" thus asks
        // for the default value of K, in another case than the file has it.
        std::vector<std::pair<std::string, std::string>> reads; // key "\" value name -> value
        std::vector<std::string> keptLines; // found again after a change
    } cases[] = {
        {"truncated", "[HKEY_LOCAL_MACHINE\\A]\r\n\"Path\"=\"/opt/a\"\r\n[HKEY_LOCAL_MACHINE\\B]\r\n\"Display",
            platform::Ansi(" est endommagé : la ligne 4 ne peut être lue, elle est gardée telle quelle"),
            {{"A|Path", "/opt/a"}}, {"\"Display"}},
        {"binary bytes", "[HKEY_LOCAL_MACHINE\\A]\r\n\x00\xff\xfe\x1b\r\n\"v\"=\"w\xe9\x00x\"\r\n\x89PNG\n\x1a\n"s,
            platform::Ansi(
                " est endommagé : les lignes 2, 4 et 5 ne peuvent être lues, elles sont gardées telles quelles"),
            {{"A|v", "w\xe9\x00x"s}}, {"\x00\xff\xfe\x1b"s, "\x89PNG", "\x1a"}},
        {"duplicate keys and values: the last value wins, the sections make one key",
            "[HKEY_LOCAL_MACHINE\\K]\n\"v\"=\"1\"\n@=\"d\"\n[HKEY_LOCAL_MACHINE\\L]\n\"x\"=\"y\"\n[hkey_local_"
            "machine\\k]\n"
            "\"V\"=\"3\"\n; un commentaire\n",
            "", {{"K|v", "3"}, {"k|", "d"}, {"L|x", "y"}}, {"; un commentaire"}},
        {"a header that does not close keeps its values from the key before",
            "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"a\"\r\n[HKEY_LOCAL_MACHINE\\B\r\n\"v\"=\"b\"\r\n",
            platform::Ansi(
                " est endommagé : les lignes 3 et 4 ne peuvent être lues, elles sont gardées telles quelles"),
            {{"A|v", "a"}}, {"[HKEY_LOCAL_MACHINE\\B", "\"v\"=\"b\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSandbox sandbox;
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        const std::string store = sandbox.registryFile();
        WriteBytes(store, c.file);
        const std::string other = sandbox.data() + "/quelor/notes.txt";
        WriteBytes(other, "mes notes");

        // A fault and damage are two different states. A fault stops all use of the store; damage
        // leaves it in use and only reports which lines could not be read.
        EXPECT_EQ(Registry::StoreFault(), "") << "a damaged file is still used";
        EXPECT_EQ(Registry::StoreDamage(), c.damage.empty() ? "" : "le registre " + store + c.damage);
        Registry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        // The same readings are made before and after a change, so a value that the rewriting
        // loses or moves to another key shows in the second pass. A failed ASSERT leaves only this
        // lambda, not the test.
        auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            for (const auto& [place, value] : c.reads) {
                const std::size_t bar = place.find('|');
                ASSERT_TRUE(reg.openKey(place.substr(0, bar), false)) << place;
                EXPECT_EQ(reg.readString(place.substr(bar + 1)), value) << place;
            }
        };
        check("as found");

        // The new key has nothing to do with the damaged parts, yet writing it sends the whole
        // store through the writer. That is when unread lines could be dropped.
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Quelor", true));
        reg.writeString("Path", "/opt/Quelor");
        check("after a change");
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Quelor", false));
        EXPECT_EQ(reg.readString("Path"), "/opt/Quelor");
        const std::string after = ReadBytes(store);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the file begins with the heading.
        EXPECT_EQ(after.rfind(heading, 0), 0u) << after;
        // The lines are sought between CR LF even where the file had a bare LF or no line end at
        // all: the content of a line is kept, its line end is made uniform.
        for (const std::string& line : c.keptLines)
            EXPECT_NE(after.find("\r\n" + line + "\r\n"), std::string::npos) << line;
        // Only whether damage is reported is compared, not the text: the heading put in front
        // moves the lines, so their numbers are no longer the same.
        EXPECT_EQ(Registry::StoreDamage().empty(), c.damage.empty()) << "still named after the change";
        EXPECT_EQ(ReadBytes(other), "mes notes");
    }
}

// An installation rewrote the whole file for each key and each value it wrote: 18 times.
TEST(RegistryBatch, ChangesAreReadOnceAndWrittenAtOnce)
{
    DesktopSandbox sandbox;
    const std::string store = sandbox.registryFile();
    {
        Registry reg;
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Autre", true));
        reg.writeString("Path", "/opt/autre");
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Ancien", true));
    }
    const std::string before = ReadBytes(store);
    // The watch starts after the first keys are written, so those writes are not counted. Each
    // take() gives the replacements since the one before, file by file.
    install_tests::FileReplacements written({sandbox.data() + "/quelor"});
    ASSERT_TRUE(written.watching(1));

    Registry reg;
    {
        // From here on the changes made through reg are held back until commit(). The batch refers
        // to the registry, which is declared outside the block and so outlives it.
        platform::RegistryBatch batch(reg);
        EXPECT_TRUE(batch.readable());
        ASSERT_TRUE(batch.before());
        // before() keeps the store as it was read when the batch began, with its exact bytes,
        // whatever the registry changes afterwards.
        EXPECT_EQ(batch.before()->bytes, before);
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Quelor\\Chemins", true));
        reg.writeString("Path", "/opt/Quelor");
        reg.writeString("", "d");
        EXPECT_TRUE(reg.deleteKey("SOFTWARE\\Ancien"));
        // The registry sees its changes; the file, and any other reader, not yet.
        ASSERT_TRUE(reg.openKey("software\\quelor\\chemins", false));
        EXPECT_EQ(reg.readString("PATH"), "/opt/Quelor");
        ASSERT_TRUE(reg.openKey("SOFTWARE", false));
        EXPECT_EQ(reg.subKeyNames(), (std::vector<std::string>{"Autre", "Quelor"}));
        EXPECT_EQ(ReadBytes(store), before);
        // This second registry has no part in the batch, so it reads the file and still finds the
        // key that reg has already deleted.
        Registry other;
        other.setRootKey(RegistryRoot::LocalMachine);
        EXPECT_TRUE(other.keyExists("SOFTWARE\\Ancien"));
        EXPECT_EQ(written.take(), (std::map<std::string, int>{}));

        // commit() returns an empty text on success and the reason otherwise. A new key, two
        // values and a deletion together make one replacement of the file.
        EXPECT_EQ(batch.commit(), "");
        EXPECT_EQ(written.take(), (std::map<std::string, int>{{store, 1}}));
        // The reader made before the commit sees the new state without being opened again, so a
        // Registry may not hold on to what it read earlier.
        EXPECT_FALSE(other.keyExists("SOFTWARE\\Ancien"));
        ASSERT_TRUE(other.openKey("SOFTWARE\\Quelor\\Chemins", false));
        EXPECT_EQ(other.valueNames(), (std::vector<std::string>{"Path", ""}));
    }
    const std::string after = ReadBytes(store);

    // After the commit the registry writes at once again.
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Autre", false));
    reg.writeString("Path", "/opt/autre2");
    EXPECT_EQ(written.take(), (std::map<std::string, int>{{store, 1}}));
    const std::string direct = ReadBytes(store);

    // Dropped, without a change, or writing again what is there, a batch writes nothing.
    {
        // There is no commit in this block: leaving it drops the batch and its changes. After a
        // commit the file would hold the key "Perdu", and the checks below would fail.
        platform::RegistryBatch batch(reg);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Perdu", true));
        reg.writeString("v", "x");
    }
    {
        platform::RegistryBatch batch(reg);
        EXPECT_TRUE(reg.keyExists("SOFTWARE\\Autre"));
        EXPECT_EQ(batch.commit(), "");
    }
    {
        // The key exists and the value gets the data it already has, under another spelling of its
        // name. Whether to write depends on whether the content has changed, not on whether
        // writing calls were made.
        platform::RegistryBatch batch(reg);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Autre", true));
        reg.writeString("path", "/opt/autre2");
        EXPECT_EQ(batch.commit(), "");
    }
    EXPECT_EQ(written.take(), (std::map<std::string, int>{}));
    EXPECT_EQ(ReadBytes(store), direct);
    // This makes sure that the direct write did change the file. Without it, finding the file the
    // same after the three batches would prove less.
    EXPECT_NE(after, direct);
    EXPECT_FALSE(reg.keyExists("SOFTWARE\\Perdu"));
}

TEST(RegistryBatch, AStoreThatCannotBeReadOrWrittenIsLeftAsItWas)
{
    {
        // A pipe: it holds no key and takes no change, and nothing is written over it.
        DesktopSandbox sandbox;
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        ASSERT_EQ(::mkfifo(sandbox.registryFile().c_str(), 0644), 0);
        Registry reg;
        // The batch can be made on a store that cannot be read, so callers have to ask readable();
        // before() then holds nothing.
        platform::RegistryBatch batch(reg);
        EXPECT_FALSE(batch.readable());
        EXPECT_FALSE(batch.before());
        reg.setRootKey(RegistryRoot::LocalMachine);
        EXPECT_FALSE(reg.openKey("K", true));
        EXPECT_FALSE(reg.deleteKey("K"));
        // The key and the deletion were refused as they were made, so the batch has nothing to
        // write and the commit reports no error. Its empty answer does not mean that a change was
        // stored.
        EXPECT_EQ(batch.commit(), "");
        EXPECT_TRUE(std::filesystem::is_fifo(sandbox.registryFile()));
    }
    {
        // Write-protected: the changes are not written, and the commit says why.
        DesktopSandbox sandbox;
        std::filesystem::create_directories(sandbox.data() + "/quelor");
        const std::string store = sandbox.registryFile();
        // The file is read-only but its folder is not. Renaming a new file over it needs only
        // rights on the folder and would succeed, so the protection has to be looked at for its
        // own sake.
        install_tests::WriteFile(store, "[HKEY_LOCAL_MACHINE\\Autre]\r\n\x01 abime\r\n", 0444);
        Registry reg;
        platform::RegistryBatch batch(reg);
        EXPECT_EQ(batch.damage(), Registry::StoreDamage());
        EXPECT_NE(batch.damage(), "");
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey("SOFTWARE\\Quelor", true));
        reg.writeString("Path", "/opt/Quelor");
        EXPECT_EQ(batch.commit(), "le registre " + store + platform::Ansi(" est protégé en écriture"));
        EXPECT_EQ(ReadBytes(store), "[HKEY_LOCAL_MACHINE\\Autre]\r\n\x01 abime\r\n");
        // After the failed commit the registry shows the file's state again, not the changes that
        // could not be written.
        EXPECT_FALSE(reg.keyExists("SOFTWARE\\Quelor"));
    }
}

// ---- Desktop ----

// Changes of the classes root as the installer makes them: at once, then given to the desktop.
void Change(const std::function<void(Registry&)>& change)
{
    Registry reg;
    platform::RegistryBatch batch(reg);
    // The root is set before the callback runs, so callbacks use plain class names. A callback may
    // switch to another root, as the last test does.
    reg.setRootKey(RegistryRoot::ClassesRoot);
    change(reg);
    // The ASSERT leaves the helper when the commit fails, so the desktop is never brought in line
    // with changes that the store does not hold. After a commit the batch still gives the content
    // that SyncDesktop works from.
    ASSERT_EQ(batch.commit(), "");
    EXPECT_EQ(install::SyncDesktop(batch.content()), "");
}

// Three links make an association: the extension names a class, the class holds the command, and
// optionally an icon. All are written in one batch, so the desktop is made once from the complete
// set.
void Associate(const std::string& command, const std::string& icon = {})
{
    Change([&](Registry& reg) {
        ASSERT_TRUE(reg.openKey("mstfile\\Shell\\Open\\command", true));
        reg.writeString("", command);
        ASSERT_TRUE(reg.openKey(".mst", true));
        reg.writeString("", "mstfile");
        // Without an icon the DefaultIcon key is left alone. Calling this again with no icon does
        // not take away one that was given before.
        if (!icon.empty()) {
            ASSERT_TRUE(reg.openKey("mstfile\\DefaultIcon", true));
            reg.writeString("", icon);
        }
    });
}

// Each key must exist, since deleteKey returns false for a missing one. A key is therefore passed
// once, and has to be made again before the next deletion.
void DeleteKeys(const std::vector<std::string>& keys)
{
    Change([&](Registry& reg) {
        for (const std::string& key : keys) ASSERT_TRUE(reg.deleteKey(key)) << key;
    });
}

TEST(RegistryDesktop, TheAssociationMakesTheDesktopEntryTypeAndDefault)
{
    DesktopSandbox sandbox;
    const std::string desktop = sandbox.data() + "/applications/quelor-assoc-mst.desktop";
    const std::string package = sandbox.data() + "/mime/packages/quelor-assoc-mst.xml";
    const std::string mimeapps = sandbox.config() + "/mimeapps.list";

    // The extension alone names a class that has no command, so there is nothing for the desktop
    // to start and no entry is made.
    Change([](Registry& reg) {
        ASSERT_TRUE(reg.openKey(".mst", true));
        reg.writeString("", "mstfile");
    });
    EXPECT_FALSE(Exists(desktop)) << "no command yet";

    Associate("\"/home/u/Mes $Jeux/Quelor 98/Quelor\" \"%1\"");
    // The entry is built from the command: "%1" becomes the field code %f. The dollar sign gets a
    // backslash for the quoting in Exec, and this backslash is doubled by the rule for texts in
    // the entry, so the file holds two before the "$".
    EXPECT_EQ(ReadBytes(desktop),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Quelor\n"
        "Comment=Ouvre les documents .mst\n"
        "Exec=\"/home/u/Mes \\\\$Jeux/Quelor 98/Quelor\" %f\n"
        "MimeType=application/x-quelor-assoc-mst;\n"
        "NoDisplay=true\n"
        "Terminal=false\n");
    const std::string xml = ReadBytes(package);
    EXPECT_NE(xml.find("<mime-type type=\"application/x-quelor-assoc-mst\">"), std::string::npos) << xml;
    // The weight of 60 is above the 50 that a glob has when none is given, so this type is
    // preferred to another one that claims the same ending without a weight.
    EXPECT_NE(xml.find("<glob pattern=\"*.mst\" weight=\"60\"/>"), std::string::npos) << xml;
    const std::string apps = ReadBytes(mimeapps);
    EXPECT_NE(apps.find("[Default Applications]\napplication/x-quelor-assoc-mst=quelor-assoc-mst.desktop\n"),
        std::string::npos)
        << apps;
    EXPECT_NE(apps.find("[Added Associations]\napplication/x-quelor-assoc-mst=quelor-assoc-mst.desktop;\n"),
        std::string::npos)
        << apps;
    // The cache is made by a tool of the desktop that may not be installed. The check runs only
    // where the tool is found.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(Exists(sandbox.data() + "/mime/mime.cache")) << "the MIME database is refreshed";
    }

    // A picture as icon goes into the icon theme; writing the same again changes nothing.
    install_tests::WritePicture(sandbox.home() + "/Quelor/quelor.png", 64, 64);
    Associate("\"/opt/Quelor/Quelor\" \"%1\"", sandbox.home() + "/Quelor/quelor.png");
    EXPECT_NE(ReadBytes(desktop).find("Icon=quelor-assoc-mst\n"), std::string::npos) << ReadBytes(desktop);
    EXPECT_NE(ReadBytes(desktop).find("Exec=\"/opt/Quelor/Quelor\" %f\n"), std::string::npos);
    // The new command and the picture change the entry, but the type and the entry's name are the
    // same. The list of defaults must not gain a second copy of its lines.
    EXPECT_EQ(ReadBytes(mimeapps), apps);
    EXPECT_EQ(install_tests::DesktopEntryFaults(desktop), "");
}

// A "%" in the program's path made an entry that GLib refuses, though desktop-file-validate takes
// it: the menu entry and the association did nothing. Through gio, GLib's own reader, the entry
// and the association start the program with the document whatever the path holds.
TEST(RegistryDesktop, GlibStartsTheProgramWhateverItsPathHolds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gio is missing: install the Debian package libglib2.0-bin (tools/setup.sh does)";
    // Each name holds something that Exec treats specially: "%" starts a field code, "$", "`" and
    // the backslash need escaping inside quotes, and blanks, tabs, quotes or "=" could split or
    // misread the program's path.
    for (const std::string name :
        {"Quelor 100%", "a%f b", "%%", "x=y %1", "Mes $Jeux", "l'`ancien`", "a\\b c", "tab\tici"}) {
        SCOPED_TRACE(name);
        DesktopSandbox sandbox;
        const std::string folder = sandbox.home() + "/" + name;
        const std::string program = folder + "/Quelor";
        const std::string ran = sandbox.home() + "/ran";
        std::filesystem::create_directories(folder);
        // In place of the program stands a script that writes its own path and its arguments to a
        // file, one to a line. The comparison thus shows both which program ran and how its
        // arguments were divided.
        install_tests::WriteFile(program, install_tests::ArgumentsRecorder(ran), 0755);
        // The document's name has a blank too, so it has to arrive as one argument.
        const std::string sheet = sandbox.home() + "/feuille 1.mst";
        WriteBytes(sheet, "Gobelin\r\n");
        Associate("\"" + program + "\" \"%1\"");
        const std::string entry = sandbox.data() + "/applications/quelor-assoc-mst.desktop";
        EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "") << ReadBytes(entry);

        EXPECT_EQ(install_tests::RunGio({"launch", entry, sheet}), "") << ReadBytes(entry);
        EXPECT_EQ(ReadBytes(ran), program + "\n" + sheet + "\n") << "from the entry";
        // The record of the first start is removed; otherwise the second check could pass on it
        // without the program having run again.
        std::filesystem::remove(ran);
        // Here only the document is given. The program is found by way of the glob, the type and
        // the default entry, so all three have to agree.
        EXPECT_EQ(install_tests::RunGio({"open", sheet}), "") << ReadBytes(entry);
        EXPECT_EQ(ReadBytes(ran), program + "\n" + sheet + "\n") << "by the association";
    }
}

// Every file under a folder, by its path from there, in order.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    // The iterator throws on a folder that does not exist, and for the callers a theme folder that
    // was never made, or was removed, simply holds no files.
    if (!Exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The values are added to what the key already holds. To take one away, the key "Desktop Entry"
// must be deleted first.
void GiveMenuEntry(const std::vector<std::pair<std::string, std::string>>& values)
{
    Change([&](Registry& reg) {
        ASSERT_TRUE(reg.openKey("mstfile\\Desktop Entry", true));
        for (const auto& [name, value] : values) reg.writeString(name, value);
    });
}

// The entry was hidden whatever the installer asked: no menu showed the program.
TEST(RegistryDesktop, TheClassesDesktopEntryMakesItAMenuEntry)
{
    DesktopSandbox sandbox;
    const std::string desktop = sandbox.data() + "/applications/quelor-assoc-mst.desktop";
    Associate("\"/opt/Quelor 98/Quelor\" \"%1\"");
    EXPECT_NE(ReadBytes(desktop).find("NoDisplay=true\n"), std::string::npos);
    EXPECT_EQ(install_tests::DesktopEntryFaults(desktop), "") << "the hidden entry";

    // The values come from the registry in its own character set and go into the entry as UTF-8.
    // Exec is passed over: the entry keeps the command of the class, so the menu and the
    // association start the same program. With no picture given, the icon is a general one of the
    // theme.
    GiveMenuEntry({{"Name", "Quelor 98"}, {"GenericName", "Feuilles de monstres"},
        {"Comment", platform::Ansi("Prépare les monstres d'une aventure d'AD&D")}, {"Categories", "Game;RolePlaying;"},
        {"StartupWMClass", "quelor"}, {"Exec", "/bin/false"}}); // not a key it takes
    EXPECT_EQ(ReadBytes(desktop),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Quelor 98\n"
        "GenericName=Feuilles de monstres\n"
        "Comment=Prépare les monstres d'une aventure d'AD&D\n"
        "Exec=\"/opt/Quelor 98/Quelor\" %f\n"
        "Icon=applications-games\n"
        "MimeType=application/x-quelor-assoc-mst;\n"
        "Categories=Game;RolePlaying;\n"
        "StartupWMClass=quelor\n"
        "Terminal=false\n");
    EXPECT_EQ(install_tests::DesktopEntryFaults(desktop), "");
    EXPECT_NE(
        ReadBytes(sandbox.data() + "/mime/packages/quelor-assoc-mst.xml").find("<comment>Document Quelor 98</comment>"),
        std::string::npos);

    // Deleting the sub-key takes back the menu entry alone, and the association stays. Once the
    // class itself is gone there is no command left, and the entry file goes although ".mst" still
    // names the class.
    DeleteKeys({"mstfile\\Desktop Entry"});
    EXPECT_NE(ReadBytes(desktop).find("NoDisplay=true\n"), std::string::npos) << "hidden again";
    DeleteKeys({"mstfile"});
    EXPECT_FALSE(Exists(desktop));
}

// Install named the entry and the type its own way, the package another: two menu entries and two
// types for .mst. The entry takes the names its class gives, and those of an earlier version's
// files go.
TEST(RegistryDesktop, TheClassesNamesNameTheEntryAndTheTypeAndAnEarlierVersionsNamesGo)
{
    DesktopSandbox sandbox;
    const std::string applications = sandbox.data() + "/applications";
    const std::string oldEntry = applications + "/quelor-assoc-mst.desktop";
    const std::string entry = applications + "/fr.quelor.Quelor.desktop";
    const std::string package = sandbox.data() + "/mime/packages/fr.quelor.Quelor.xml";

    // As an earlier version left it: its names, and no account of what it made.
    install_tests::WritePicture(sandbox.home() + "/Quelor/Quelor.png", 64, 64);
    Associate("\"/opt/Quelor/Quelor\" \"%1\"", sandbox.home() + "/Quelor/Quelor.png");
    GiveMenuEntry({{"Name", "Quelor 98"}});
    ASSERT_TRUE(Exists(oldEntry));
    // This file holds the account of what was made for the desktop. Without it, the files under
    // the former names have to be recognised by their names alone.
    std::filesystem::remove(sandbox.data() + "/quelor/bureau.lst");

    // Names that could reach another file are not taken; a type and an entry are given together.
    const std::vector<std::pair<std::string, std::string>> refused[] = {
        {{"Id", "../fr.quelor.Quelor"}, {"MimeType", "application/x-quelor-sheet"}},
        {{"Id", "fr.quelor.Quelor"}, {"MimeType", "application/../x"}},
        {{"Id", "fr/quelor"}, {"MimeType", "application/x-quelor-sheet"}},
        {{"Id", "fr.quelor.Quelor"}},
    };
    // A faulty pair is refused as a whole, even when one half is good: the entry keeps its former
    // name. The key is deleted each time because values left from the round before could complete
    // a pair that is meant to be incomplete.
    for (const auto& names : refused) {
        DeleteKeys({"mstfile\\Desktop Entry"});
        GiveMenuEntry(names);
        EXPECT_TRUE(Exists(oldEntry)) << names[0].second;
        EXPECT_FALSE(Exists(entry)) << names[0].second;
    }

    GiveMenuEntry({{"Name", "Quelor 98"}, {"Id", "fr.quelor.Quelor"}, {"MimeType", "application/x-quelor-sheet"}});
    const std::string desktop = ReadBytes(entry);
    EXPECT_NE(desktop.find("MimeType=application/x-quelor-sheet;\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=fr.quelor.Quelor\n"), std::string::npos) << desktop;
    EXPECT_EQ(install_tests::DesktopEntryFaults(entry), "");
    const std::string xml = ReadBytes(package);
    EXPECT_NE(xml.find("<mime-type type=\"application/x-quelor-sheet\">"), std::string::npos) << xml;
    // The icon's name is the type's with "-" for the slash: application/x-quelor-sheet gives
    // application-x-quelor-sheet. The picture in the theme must bear the same name to be found.
    EXPECT_NE(xml.find("<icon name=\"application-x-quelor-sheet\"/>"), std::string::npos) << xml;
    const std::string hicolor = sandbox.data() + "/icons/hicolor";
    EXPECT_TRUE(Exists(hicolor + "/64x64/apps/fr.quelor.Quelor.png"));
    EXPECT_TRUE(Exists(hicolor + "/64x64/mimetypes/application-x-quelor-sheet.png"));
    // The whole file is compared, so no line of the former type may be left. A section that was
    // not there is added under a comment line of its own.
    EXPECT_EQ(ReadBytes(sandbox.config() + "/mimeapps.list"),
        "# Section ajoutée pour quelor-assoc\n[Default Applications]\n"
        "application/x-quelor-sheet=fr.quelor.Quelor.desktop\n"
        "# Section ajoutée pour quelor-assoc\n[Added Associations]\n"
        "application/x-quelor-sheet=fr.quelor.Quelor.desktop;\n");
    std::vector<std::string> old;
    // Folders are looked at as well as files, and so are the theme and the MIME folders, wherever
    // the former names were used.
    for (const auto& e : std::filesystem::recursive_directory_iterator(sandbox.data()))
        if (e.path().filename().string().find("quelor-assoc") != std::string::npos) old.push_back(e.path());
    EXPECT_EQ(old, std::vector<std::string>{});
}

// Taking the association away left the folders, the MIME database and an empty mimeapps.list that
// were made for it. What was made for it goes; what the user had, or put beside it since, stays.
TEST(RegistryDesktop, TakingTheAssociationAwayLeavesWhatWasThereBefore)
{
    DesktopSandbox sandbox;
    const std::string applications = sandbox.data() + "/applications";
    std::filesystem::create_directories(applications);
    WriteBytes(applications + "/autre.desktop", "[Desktop Entry]\nType=Application\nName=Autre\nExec=autre\n");
    const std::string hicolor = sandbox.data() + "/icons/hicolor";

    install_tests::WritePicture(sandbox.home() + "/Quelor/Quelor.png", 64, 64);
    Associate("\"/opt/Quelor/Quelor\" \"%1\"", sandbox.home() + "/Quelor/Quelor.png");
    GiveMenuEntry({{"Name", "Quelor 98"}, {"Id", "fr.quelor.Quelor"}, {"MimeType", "application/x-quelor-sheet"}});
    ASSERT_TRUE(Exists(applications + "/fr.quelor.Quelor.desktop"));
    ASSERT_TRUE(Exists(sandbox.config() + "/mimeapps.list"));
    // This file is put into a folder that was made for the association. The folder must then stay,
    // while its neighbours that are empty go.
    WriteBytes(hicolor + "/64x64/apps/autre.png", "the user's");

    DeleteKeys({"mstfile", ".mst"});
    std::vector<std::string> left;
    const std::filesystem::path top = std::filesystem::path(sandbox.home()).parent_path();
    // Unlike FilesUnder, this walk lists folders too, so an empty folder left behind would show.
    // The store is still there after its last key was deleted.
    for (const auto& e : std::filesystem::recursive_directory_iterator(top))
        left.push_back(std::filesystem::relative(e.path(), top).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
        (std::vector<std::string>{"data", "data/applications", "data/applications/autre.desktop", "data/icons",
            "data/icons/hicolor", "data/icons/hicolor/64x64", "data/icons/hicolor/64x64/apps",
            "data/icons/hicolor/64x64/apps/autre.png", "data/quelor", "data/quelor/registre.ini", "home", "home/Quelor",
            "home/Quelor/Quelor.png"}));
}

// The program and its documents had no picture on the desktop.
TEST(RegistryDesktop, PicturesGoIntoTheIconThemeAndLeaveWithTheAssociation)
{
    using Files = std::vector<std::string>;
    // Builds the expected paths: "apps" and size 16 give "16x16/apps/" and the name with ".png".
    auto sized = [](const std::string& context, const std::string& name, std::initializer_list<int> sizes) {
        Files files;
        for (int s : sizes)
            files.push_back(std::to_string(s) + "x" + std::to_string(s) + "/" + context + "/" + name + ".png");
        return files;
    };
    // The joined list is sorted in the same way as FilesUnder sorts its own, so that the two can
    // be compared directly.
    auto both = [](Files a, const Files& b) {
        a.insert(a.end(), b.begin(), b.end());
        std::sort(a.begin(), a.end());
        return a;
    };
    const std::string app = "quelor-assoc-mst", type = "application-x-quelor-assoc-mst";
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"/>";
    // A picture fills the theme's sizes up to its larger side: 64 gives 16, 24, 32, 48 and 64, and
    // 300 stops at 256. One of 8 is below the smallest size and is given at 16 only. An SVG goes
    // into "scalable" as one file.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, int>> pngs; // file, side (0: not a picture)
        bool documentSvg; // Feuille.svg beside the program
        std::string icon; // DefaultIcon, from the program's folder
        Files theme; // under hicolor
    } cases[] = {
        {"the program's picture beside it stands for the documents", {{"Quelor.png", 64}}, false, "Quelor",
            both(sized("apps", app, {16, 24, 32, 48, 64}), sized("mimetypes", type, {16, 24, 32, 48, 64}))},
        {"the documents' own picture and the program's, large", {{"Quelor.png", 300}}, true, "Feuille.svg",
            both(sized("apps", app, {16, 24, 32, 48, 64, 128, 256}), {"scalable/mimetypes/" + type + ".svg"})},
        {"the documents' picture stands for the program", {{"Feuille.png", 32}}, false, "Feuille.png",
            both(sized("apps", app, {16, 24, 32}), sized("mimetypes", type, {16, 24, 32}))},
        {"a small picture is given at the smallest size", {{"Quelor.png", 8}}, false, "Quelor",
            both(sized("apps", app, {16}), sized("mimetypes", type, {16}))},
        {"no picture", {}, false, "Quelor", {}},
        {"a file that is no picture", {{"Quelor.png", 0}}, false, "Quelor.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSandbox sandbox;
        const std::string folder = sandbox.home() + "/Quelor 98";
        std::filesystem::create_directories(folder);
        for (const auto& [name, side] : c.pngs) {
            // The pictures are not square: a width of 64 gives a height of 64 * 2 / 3 + 1 = 43.
            // The theme's files must be square all the same, which the size check on the 48 icon
            // shows.
            if (side)
                install_tests::WritePicture(folder + "/" + name, side, side * 2 / 3 + 1);
            else
                WriteBytes(folder + "/" + name, "pas une image");
        }
        if (c.documentSvg) WriteBytes(folder + "/Feuille.svg", svg);
        const std::string hicolor = sandbox.data() + "/icons/hicolor";
        install_tests::WritePicture(hicolor + "/48x48/apps/autre.png", 48, 48); // another program's

        // The icon may name the program itself, without an ending. The picture beside it,
        // "Quelor.png" for "Quelor", is then the one used.
        Associate("\"" + folder + "/Quelor\" \"%1\"", folder + "/" + c.icon);
        GiveMenuEntry({{"Name", "Quelor 98"}});
        Files expected = c.theme;
        expected.push_back("48x48/apps/autre.png");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesUnder(hicolor), expected);
        if (std::find(c.theme.begin(), c.theme.end(), "48x48/apps/" + app + ".png") != c.theme.end()) {
            EXPECT_EQ(QImage(QString::fromStdString(hicolor + "/48x48/apps/" + app + ".png")).size(), QSize(48, 48));
        }

        // In these cases the program and the documents either both get an icon or neither does,
        // since one picture stands in for the other. One flag therefore serves for the entry and
        // for the type.
        const bool programIcon = !c.theme.empty();
        const std::string desktop = ReadBytes(sandbox.data() + "/applications/quelor-assoc-mst.desktop");
        EXPECT_NE(desktop.find(programIcon ? "Icon=" + app + "\n" : "Icon=applications-games\n"), std::string::npos)
            << desktop;
        const std::string xml = ReadBytes(sandbox.data() + "/mime/packages/quelor-assoc-mst.xml");
        // The type's own icon is named only when a picture was put into the theme. The general
        // document icon is given in either case, as what is shown without it.
        EXPECT_EQ(xml.find("<icon name=\"" + type + "\"/>") != std::string::npos, programIcon) << xml;
        EXPECT_NE(xml.find("<generic-icon name=\"x-office-document\"/>"), std::string::npos) << xml;
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
            // The MIME database as the desktop reads it: the documents' icon by the type's name.
            EXPECT_NE(ReadBytes(sandbox.data() + "/mime/generic-icons")
                          .find("application/x-quelor-assoc-mst:x-office-document"),
                std::string::npos);
            EXPECT_EQ(ReadBytes(sandbox.data() + "/mime/icons").find("application/x-quelor-assoc-mst:" + type)
                    != std::string::npos,
                programIcon);
        }

        DeleteKeys({"mstfile"});
        EXPECT_EQ(FilesUnder(hicolor), Files{"48x48/apps/autre.png"}) << "ours go, the others stay";
    }
}

// Paths outside Windows-1252 went through it and came back as '?'.
TEST(RegistryText, PathsFitForWindows1252AreWrittenAsBeforeAndOthersLoseNothing)
{
    using namespace std::string_literals;
    // These three bytes are the UTF-8 byte order mark. At the front of a text they say that the
    // rest is the path's own bytes; a text without them is in Windows-1252.
    const std::string mark = "\xEF\xBB\xBF";
    // In Windows-1252 the letters "ï»¿" are exactly the bytes of the mark, so such a path is
    // written in the marked form although it would fit. A path that begins with the mark gets a
    // second one, and decoding takes off one only.
    const struct {
        const char* what;
        std::string path; // as the system names it
        std::string text; // as the files hold it
    } cases[] = {
        {"plain", "/home/u/Quelor 98", "/home/u/Quelor 98"},
        {"Windows-1252 letters", "/home/Jérôme/Œuvres €", "/home/J\xE9r\xF4me/\x8Cuvres \x80"},
        {"Greek", "/tmp/x/Ωhome/Quelor 98", mark + "/tmp/x/Ωhome/Quelor 98"},
        {"Polish", "/home/Łódź", mark + "/home/Łódź"},
        {"bytes that are no UTF-8", "/home/\xE9t\xE9", mark + "/home/\xE9t\xE9"},
        {"a text that would read as marked", "ï»¿/x", mark + "ï»¿/x"},
        {"the mark itself", mark + "/x", mark + mark + "/x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directions are checked on the same pair. Encoding alone could lose a byte unseen,
        // as a path need not be valid UTF-8.
        EXPECT_EQ(platform::EncodePathText(c.path), c.text);
        EXPECT_EQ(platform::DecodePathText(c.text), c.path);
    }
}

TEST(RegistryDesktop, RemovingTheAssociationTakesOnlyOurLinesAway)
{
    DesktopSandbox sandbox;
    std::filesystem::create_directories(sandbox.config());
    const std::string mimeapps = sandbox.config() + "/mimeapps.list";
    // Both sections exist already and hold entries of other programs. The new lines go into them,
    // so that taking the association away has to remove single lines and leave the sections.
    const std::string before = "[Default Applications]\ntext/plain=editor.desktop\n\n[Added Associations]\n"
                               "image/png=viewer.desktop;\n";
    WriteBytes(mimeapps, before);

    Associate("\"/opt/Quelor/Quelor\" \"%1\"");
    ASSERT_TRUE(Exists(sandbox.data() + "/applications/quelor-assoc-mst.desktop"));
    EXPECT_NE(ReadBytes(mimeapps).find("text/plain=editor.desktop"), std::string::npos);

    DeleteKeys({"mstfile"});
    EXPECT_FALSE(Exists(sandbox.data() + "/applications/quelor-assoc-mst.desktop"));
    EXPECT_FALSE(Exists(sandbox.data() + "/mime/packages/quelor-assoc-mst.xml"));
    EXPECT_EQ(ReadBytes(mimeapps), before);
    // The association ended with its class, so removing the extension afterwards finds nothing
    // more to take out and must leave the file alone.
    DeleteKeys({".mst"});
    EXPECT_EQ(ReadBytes(mimeapps), before);
}

// An install and an uninstall took the user's empty sections and blank lines away with ours.
TEST(RegistryDesktop, TheUsersMimeappsComesBackByteForByte)
{
    // An empty "after" means that the file must come back unchanged. The one case that has its own
    // lacks a line end on its last line: one is needed before anything can follow, and it stays.
    const struct {
        const char* what;
        std::string before;
        std::string after; // when not the same
    } cases[] = {
        {"empty sections and blank lines",
            "[Default Applications]\n\n\n[Added Associations]\n\n[Removed Associations]\n", {}},
        {"other sections only", "[Removed Associations]\ntext/x-foo=bar.desktop;\n\n", {}},
        {"comments", "# mes choix\n[Default Applications]\n# rien encore\n", {}},
        {"CR LF line ends", "[Default Applications]\r\ntext/plain=editor.desktop\r\n\r\n", {}},
        {"no line end at the end", "[Default Applications]\ntext/plain=editor.desktop",
            "[Default Applications]\ntext/plain=editor.desktop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopSandbox sandbox;
        std::filesystem::create_directories(sandbox.config());
        const std::string mimeapps = sandbox.config() + "/mimeapps.list";
        WriteBytes(mimeapps, c.before);

        Associate("\"/opt/Quelor/Quelor\" \"%1\"");
        const std::string with = ReadBytes(mimeapps);
        // The default names one entry and ends without a semicolon; the added association is a
        // list and ends with one. The two searches therefore find two different lines.
        EXPECT_NE(with.find("application/x-quelor-assoc-mst=quelor-assoc-mst.desktop\n"), std::string::npos) << with;
        EXPECT_NE(with.find("application/x-quelor-assoc-mst=quelor-assoc-mst.desktop;\n"), std::string::npos) << with;

        DeleteKeys({"mstfile", ".mst"});
        EXPECT_EQ(ReadBytes(mimeapps), c.after.empty() ? c.before : c.after);
    }
}

// A section we added stays while another program keeps an entry in it.
TEST(RegistryDesktop, ASectionWeAddedStaysWhileItHoldsAnotherEntry)
{
    DesktopSandbox sandbox;
    const std::string mimeapps = sandbox.config() + "/mimeapps.list";
    Associate("\"/opt/Quelor/Quelor\" \"%1\"");
    std::string with = ReadBytes(mimeapps);
    const std::string section = "[Added Associations]\n";
    // The insertion below counts from this position, so the test must stop here if the section is
    // not found.
    ASSERT_NE(with.find(section), std::string::npos) << with;
    with.insert(with.find(section) + section.size(), "image/png=viewer.desktop;\n");
    WriteBytes(mimeapps, with);

    // Both sections were added for the association. The one that holds nothing else goes with its
    // heading, and the one with the viewer's line keeps both.
    DeleteKeys({"mstfile"});
    const std::string after = ReadBytes(mimeapps);
    EXPECT_EQ(after.find("[Default Applications]"), std::string::npos) << after;
    EXPECT_NE(after.find(section + "image/png=viewer.desktop;\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("quelor-assoc-mst"), std::string::npos) << after;
}

// Two incomplete set-ups are made together: a full association under the wrong root, and an
// extension in the classes root whose class has no command. If the roots were mixed, the first
// would supply what the second lacks.
TEST(RegistryDesktop, OtherRootAndIncompleteEntriesMakeNoAssociation)
{
    DesktopSandbox sandbox;
    Change([](Registry& reg) {
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.openKey(".mst", true));
        reg.writeString("", "mstfile");
        ASSERT_TRUE(reg.openKey("mstfile\\Shell\\Open\\command", true));
        reg.writeString("", "\"/opt/Quelor/Quelor\" \"%1\"");
        reg.setRootKey(RegistryRoot::ClassesRoot);
        ASSERT_TRUE(reg.openKey(".mst", true));
        reg.writeString("", "autrefile"); // names a class without a command
    });
    // Not even the folder may be made, so the decision that there is nothing to write has to come
    // before any folder is created.
    EXPECT_FALSE(Exists(sandbox.data() + "/applications"));
    EXPECT_FALSE(Exists(sandbox.config() + "/mimeapps.list"));
}

} // namespace
