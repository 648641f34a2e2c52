// This run's own folder for the extracted files: where it is made, what it refuses to write
// through, what a swap of names between a check and its use achieves (nothing), and what is
// left of runs that crashed.
#include "game/FolderEntries.h"
#include "game/Game.h"
#include "game/PrivateFolder.h"
#include "support/EnvironmentOverride.h"
#include "support/GameTestAccess.h"
#include "support/PackageBuilder.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using game::PrivateFolder;
using testing_support::EnvironmentOverride;
using testing_support::PackageBuilder;
using testing_support::RecordingWindow;
using testing_support::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

namespace {

// Tests PrivateFolder, which is expected to make a run folder of this process, named
// tovanta-<pid>- plus six letters and mode 0700. The folder goes in the runtime folder when that
// is this user's own, otherwise in tovanta-<uid> under the temporary folder, or straight in the
// temporary folder with the uid in the name when tovanta-<uid> there cannot be used. Files are
// written and read by name inside that folder, and the folder goes with its content when the
// object is destroyed. snapshot records a tree's kinds, modes, owners, link counts and content
// hashes, so tests can show nothing outside the run folder changed. AfterCheck hooks the moment
// right after each folder check, where tests plant entries or swap a folder for a link. Forked
// child runs show what the next start removes.
const Bytes kPicture = {0xFF, 0xD8, 'p', 'i', 'c', 0xFF, 0xD9};
const Bytes kTune = {'M', 'T', 'h', 'd', 't', 'u', 'n', 'e'};
const Bytes kVictim = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};
const char* const kNames[] = {"tovanta.jpg", "tovanta.bmp", "tovanta.mid"};
// The owner given to planted folders with chown, which only root may do, so the cases using it are
// skipped for other users.
constexpr uid_t kOtherUser = 4242;

// Named by effective uid: for uid 1000 this is tovanta-1000.
const std::string kUserFolder = "tovanta-" + std::to_string(::geteuid());
std::string runPrefix(pid_t pid) { return "tovanta-" + std::to_string(pid) + "-"; }
const std::string kOwnRuns = runPrefix(::getpid());
// Run folders made straight in the temporary folder carry both ids: tovanta-1000-4321- for uid
// 1000 and pid 4321.
const std::string kSharedRuns = kUserFolder + "-" + std::to_string(::getpid()) + "-";

bool isRoot() { return ::geteuid() == 0; }

struct stat statOf(const std::string& path)
{
    // lstat reports a link as itself, not its target. A failure is recorded as a test failure and
    // a zeroed stat is returned.
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// With no slash, rfind gives npos: parentOf then returns the whole path, and nameOf does too,
// since npos + 1 wraps to 0.
std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The test's callback in the seam after every folder check, for as long as this lives.
class AfterCheck {
public:
    explicit AfterCheck(std::function<void(const std::string&)> callback)
    {
        game::GameTestAccess::setAfterCheck(std::move(callback));
    }
    // Clearing the hook on destruction keeps a callback that captures a finished test's locals
    // from being called later.
    ~AfterCheck() { game::GameTestAccess::setAfterCheck(nullptr); }
    // Copying is forbidden because a copy's destructor would clear the hook while the original
    // still expects it to be set.
    AfterCheck(const AfterCheck&) = delete;
    AfterCheck& operator=(const AfterCheck&) = delete;
};

// A run folder of this process right inside root, named prefix and six letters, 0700, ours.
void expectRunFolderIn(const PrivateFolder& f, const std::string& root, const std::string& prefix)
{
    EXPECT_EQ(parentOf(f.path()), root);
    const std::string name = nameOf(f.path());
    // rfind(prefix, 0) is 0 only when name starts with prefix, and the size check then leaves
    // exactly six characters after it.
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.size(), prefix.size() + 6) << name;
    const struct stat st = statOf(f.path());
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so those must be clear as well.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

// Everything under folder, links not followed: kind and permissions, owner, link count, and the
// size and a hash of a file's content.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    std::error_code ec;
    // The error_code overloads end the walk at the first error instead of throwing, so a missing
    // folder gives an empty map.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != decltype(it)();
         it.increment(ec)) {
        const std::string path = it->path().string();
        const struct stat st = statOf(path);
        // st_mode includes the file kind, so replacing a file with a link or pipe changes the
        // text, and st_nlink shows a new hard link to a file.
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
                           std::to_string(st.st_nlink);
        if (S_ISREG(st.st_mode)) {
            // Each byte is xored in and then multiplied, wrapping at 64 bits, so a changed byte
            // almost surely changes the text.
            std::uint64_t hash = 14695981039346656037ull;
            for (std::uint8_t b : ScratchFolder::read(path))
                hash = (hash ^ b) * 1099511628211ull;
            what += " " + std::to_string(st.st_size) + " bytes, hash " + std::to_string(hash);
        }
        // Keys are relative to folder, such as "/a/b", so snapshots of one tree taken at different
        // times compare by content alone.
        entries[path.substr(folder.size())] = what;
    }
    return entries;
}

} // namespace

TEST(PrivateFolderTest, RunsAtTheSameTimeEachHaveAFolderOfTheirOwn)
{
    ScratchFolder runtime, tmp;
    // Both come from one process and one runtime folder, so only the six-letter endings tell them
    // apart.
    auto first = PrivateFolder::create(runtime.path().c_str(), tmp.path().c_str());
    auto second = PrivateFolder::create(runtime.path().c_str(), tmp.path().c_str());
    expectRunFolderIn(*first, runtime.path(), kOwnRuns);
    expectRunFolderIn(*second, runtime.path(), kOwnRuns);
    EXPECT_NE(first->path(), second->path());

    first->writeFile("tovanta.jpg", kPicture);
    second->writeFile("tovanta.jpg", kTune);
    EXPECT_EQ(first->pathOf("tovanta.jpg"), first->path() + "/tovanta.jpg");
    EXPECT_EQ(statOf(first->pathOf("tovanta.jpg")).st_mode & 07777, 0600u);
    EXPECT_EQ(first->nameOf(first->pathOf("tovanta.jpg")), "tovanta.jpg");
    // nameOf answers only for paths inside its own folder. The other run's file, with the same
    // name, gives nullopt.
    EXPECT_EQ(first->nameOf(second->pathOf("tovanta.jpg")), std::nullopt);

    first.reset();
    EXPECT_EQ(ScratchFolder::namesIn(runtime.path()), Names{nameOf(second->path())}) << "only its own folder went";
    EXPECT_EQ(second->readFile("tovanta.jpg", 100), kTune);
    second.reset();
    EXPECT_EQ(ScratchFolder::namesIn(runtime.path()), Names{});
    EXPECT_EQ(ScratchFolder::namesIn(tmp.path()), Names{}) << "nothing was made in the temporary folder";
}

TEST(PrivateFolderTest, UsesTheRuntimeFolderOnlyWhenItIsThisUsersAlone)
{
    ScratchFolder runtime, tmp;
    const std::string fallback = tmp.file(kUserFolder);
    // Each folder is made 0700 and then chmod'ed to its mode, because mkdir's mode is cut by the
    // umask and chmod's is not.
    for (const auto& [name, mode] : {std::pair{"ok", 0700}, {"shared", 0777}, {"group", 0770}, {"read-only", 0500}}) {
        ASSERT_EQ(::mkdir(runtime.file(name).c_str(), 0700), 0);
        ::chmod(runtime.file(name).c_str(), mode_t(mode));
    }
    ASSERT_EQ(::symlink(runtime.file("ok").c_str(), runtime.file("link").c_str()), 0);
    runtime.write("file", std::string("x"));

    struct Case {
        const char* what;
        std::string runtimeDir; // empty: unset
        std::string expected;
    };
    // Only the absolute path of a real folder that is 0700 and not reached through a link is
    // expected to be used. Every other case falls back to tovanta-<uid> in tmp.
    const Case cases[] = {
        {"private", runtime.file("ok"), runtime.file("ok")},
        {"writable by everyone", runtime.file("shared"), fallback},
        {"writable by the group", runtime.file("group"), fallback},
        {"read-only", runtime.file("read-only"), fallback},
        {"a link to a private folder", runtime.file("link"), fallback},
        {"a file", runtime.file("file"), fallback},
        {"missing", runtime.file("none"), fallback},
        {"relative", "ok", fallback},
        {"unset", "", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty runtimeDir stands for the unset variable and is passed as nullptr.
        const char* dir = c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str();
        const auto folder = PrivateFolder::create(dir, tmp.path().c_str());
        // Each run folder is removed at the end of its iteration, when folder goes out of scope.
        expectRunFolderIn(*folder, c.expected, kOwnRuns);
    }
    // The fallback folder was made once, for this user alone, and is kept for the next run.
    const struct stat st = statOf(fallback);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Empty, because each run folder made in it was removed again.
    EXPECT_EQ(ScratchFolder::namesIn(fallback), Names{});
}

// A tovanta-<uid> that this user cannot trust or use, or files an older player left in it, never
// stop a start: the player goes on from a fresh folder and touches none of what it found.
TEST(PrivateFolderTest, LeftoversTheUserCannotRemoveLeaveTheStartNormal)
{
    struct Case {
        const char* what;
        std::function<void(const ScratchFolder& tmp, const std::string& users)> plant;
        bool inUserFolder; // else a fresh folder right in the temporary folder
        bool needsRoot = false;
    };
    // Only the last case leaves tovanta-<uid> usable. The others make it foreign, read-only,
    // shared, a link or a plain file, so the run is expected straight in tmp under the uid-and-pid
    // prefix.
    const Case cases[] = {
        {"another user's tovanta-<uid>",
         [](const ScratchFolder&, const std::string& users) {
             ::mkdir(users.c_str(), 0700);
             ::chown(users.c_str(), kOtherUser, kOtherUser);
         },
         false, true},
        {"a read-only tovanta-<uid>",
         [](const ScratchFolder&, const std::string& users) {
             ::mkdir(users.c_str(), 0700);
             // A file inside lets the snapshot show that the read-only folder's content is left as
             // it was.
             writeText(users + "/tovanta.jpg", "old");
             ::chmod(users.c_str(), 0500);
         },
         false},
        {"a tovanta-<uid> that everybody may write to",
         [](const ScratchFolder&, const std::string& users) {
             ::mkdir(users.c_str(), 0700);
             ::chmod(users.c_str(), 0777);
         },
         false},
        {"tovanta-<uid> a link to another folder",
         [](const ScratchFolder& tmp, const std::string& users) {
             ::mkdir(tmp.file("elsewhere").c_str(), 0700);
             ::symlink(tmp.file("elsewhere").c_str(), users.c_str());
         },
         false},
        {"tovanta-<uid> a file", [](const ScratchFolder&, const std::string& users) { writeText(users, "x"); }, false},
        {"read-only files an older player left in tovanta-<uid>",
         [](const ScratchFolder&, const std::string& users) {
             ::mkdir(users.c_str(), 0700);
             // Read-only old files under every name the player writes. The run writes into its own
             // folder inside, and the snapshot shows these files unchanged.
             for (const char* name : kNames) {
                 writeText(users + "/" + name, "old");
                 ::chmod((users + "/" + name).c_str(), 0400);
             }
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // chown to another user works only as root, so without root that case is reported and
        // skipped.
        if (c.needsRoot && !isRoot()) {
            std::cout << "skipped without root: " << c.what << "\n";
            continue;
        }
        ScratchFolder tmp, program;
        const std::string users = tmp.file(kUserFolder);
        c.plant(tmp, users);
        // Taken after planting, so the final check asks only that the player left the tree as it
        // found it.
        const auto before = snapshot(tmp.path());
        // With XDG_RUNTIME_DIR unset and TMPDIR set to the scratch folder, the game can only
        // choose under tmp. Both variables are restored when the overrides are destroyed.
        EnvironmentOverride runtime("XDG_RUNTIME_DIR", nullptr);
        EnvironmentOverride temporary("TMPDIR", tmp.path().c_str());
        PackageBuilder package;
        package.picture = PackageBuilder::jpegPicture(400, 300);
        package.music = PackageBuilder::tune();
        {
            // The game lives in this block so its run folder is gone before the snapshot below is
            // compared.
            RecordingWindow window(1000, 700);
            game::Game g(window);
            g.setProgramPath(package.write(program.file("player")));
            g.CreateBuffers(1000, 700);
            g.FormShow(1);
            // The streamed front() is evaluated only when the expectation fails, which is when
            // messages is not empty.
            EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
            EXPECT_TRUE(g.board().pieces());
            ASSERT_TRUE(g.extractFolder());
            if (c.inUserFolder)
                expectRunFolderIn(*g.extractFolder(), users, kOwnRuns);
            else
                expectRunFolderIn(*g.extractFolder(), tmp.path(), kSharedRuns);
            EXPECT_EQ(ScratchFolder::read(g.TempPicturePath), package.picture);
            EXPECT_EQ(ScratchFolder::read(g.TempMusicPath), package.music);
        }
        EXPECT_EQ(snapshot(tmp.path()), before) << "the player changed what it found, or left something behind";
    }
}

TEST(PrivateFolderTest, NoSafePlaceAtAllIsOneClearError)
{
    ScratchFolder scratch;
    try {
        // Neither scratch path exists, so both places fail and a single runtime_error is expected,
        // naming both paths.
        PrivateFolder::create(scratch.file("no-runtime").c_str(), scratch.file("no-tmp").c_str());
        FAIL() << "a folder was made";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        // rfind(..., 0) is 0 only when the text starts with that sentence.
        EXPECT_EQ(text.rfind("No folder can hold the puzzle's files safely:", 0), 0u) << text;
        EXPECT_NE(text.find(scratch.file("no-runtime")), std::string::npos) << text;
        EXPECT_NE(text.find(scratch.file("no-tmp")), std::string::npos) << text;
    }
}

// Whatever stands under a file name, planted where older players wrote or, by somebody who can
// write there, in the run's own folder: it is never opened for writing, never truncated, never
// followed. Only files the folder made itself are written.
TEST(PrivateFolderTest, PlantedEntriesAreNeverWrittenThroughOrFollowed)
{
    struct Plant {
        const char* what;
        std::function<int(const std::string& at, const std::string& victim)> make;
    };
    // The links point at the victim file in another folder. The dangling link points at the
    // victim's name plus ".new", so following it would create a new file there.
    const Plant plants[] = {
        {"a hard link", [](const std::string& at, const std::string& v) { return ::link(v.c_str(), at.c_str()); }},
        {"a symbolic link", [](const std::string& at, const std::string& v) { return ::symlink(v.c_str(), at.c_str()); }},
        {"a dangling symbolic link",
         [](const std::string& at, const std::string& v) { return ::symlink((v + ".new").c_str(), at.c_str()); }},
        {"a pipe", [](const std::string& at, const std::string&) { return ::mkfifo(at.c_str(), 0600); }},
        {"a folder", [](const std::string& at, const std::string&) { return ::mkdir(at.c_str(), 0700); }},
    };
    // Every kind of plant under every name the player writes: 5 x 3 cases.
    for (const Plant& plant : plants)
        for (const char* name : kNames) {
            SCOPED_TRACE(testing::Message() << plant.what << " as " << name);
            ScratchFolder root, elsewhere;
            const std::string victim = elsewhere.write("victim", kVictim);
            // Where older players wrote: the folder the run's folder is made in.
            ASSERT_EQ(plant.make(root.file(name), victim), 0);
            const auto victimBefore = snapshot(elsewhere.path());
            const auto rootBefore = snapshot(root.path());
            {
                // The entry planted in root lies beside the new run folder, not in it, so writing
                // that name goes into the run folder and leaves the plant alone.
                auto f = PrivateFolder::createIn(root.path());
                f->writeFile(name, kPicture);
                EXPECT_EQ(f->readFile(name, 100), kPicture);
                // Includes the victim's link count, which a planted hard link holds at 2 both
                // before and after.
                EXPECT_EQ(snapshot(elsewhere.path()), victimBefore);
            }
            EXPECT_EQ(snapshot(root.path()), rootBefore);

            // In the run's own folder, right after its check.
            AfterCheck seam([&](const std::string& folder) {
                // The hook also fires for the check of root itself. Only the new run folder gets
                // the plant, right after its check passed.
                if (folder != root.path())
                    plant.make(folder + "/" + name, victim);
            });
            {
                auto f = PrivateFolder::createIn(root.path());
                try {
                    f->writeFile(name, kPicture);
                    ADD_FAILURE() << "written";
                } catch (const std::system_error& e) {
                    // The name already exists, so writeFile is expected to refuse it with
                    // file_exists rather than open or replace it, whatever kind of entry it is.
                    EXPECT_EQ(e.code(), std::errc::file_exists);
                    EXPECT_NE(std::string(e.what()).find("Cannot write " + f->pathOf(name)), std::string::npos)
                        << e.what();
                }
                EXPECT_TRUE(exists(f->pathOf(name))) << "what was planted stays";
                EXPECT_EQ(ScratchFolder::read(victim), kVictim);
                // The other names still write, so one planted entry blocks only its own name.
                for (const char* other : kNames) {
                    if (std::string(other) != name) {
                        EXPECT_NO_THROW(f->writeFile(other, kTune));
                    }
                }
            }
            EXPECT_EQ(snapshot(root.path()), rootBefore) << "the run's folder went with everything in it";
            // For a hard link planted inside, this also shows the victim's link count back at 1
            // once the run folder is gone.
            EXPECT_EQ(snapshot(elsewhere.path()), victimBefore);
        }
}

// Somebody swaps a folder for a link to a folder of theirs between its check and its use: the
// player goes on in the folder it checked, reads back what it wrote, and never touches theirs.
TEST(PrivateFolderTest, AFolderSwappedBetweenItsCheckAndItsUseChangesNothing)
{
    struct Case {
        const char* what;
        // A world-writable, non-sticky tmp lets anyone rename tovanta-<uid> in it, which is the
        // case this flag sets up.
        bool sharedTmp; // the runtime folder unset, the temporary folder writable by all, not sticky
        std::function<bool(const std::string& folder, const ScratchFolder& base)> isTarget;
    };
    const Case cases[] = {
        {"the runtime folder", false,
         [](const std::string& folder, const ScratchFolder& base) { return folder == base.file("runtime"); }},
        {"tovanta-<uid> in a temporary folder everybody may write to", true,
         [](const std::string& folder, const ScratchFolder& base) {
             return folder == base.file("tmp/" + kUserFolder);
         }},
        {"the run's own folder", false,
         [](const std::string& folder, const ScratchFolder& base) {
             return parentOf(folder) == base.file("runtime");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder base, theirs;
        ASSERT_EQ(::mkdir(base.file("runtime").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(base.file("tmp").c_str(), 0700), 0);
        // 0777 without the sticky bit.
        if (c.sharedTmp)
            ::chmod(base.file("tmp").c_str(), 0777);
        std::string swapped;
        AfterCheck seam([&](const std::string& folder) {
            // Only the first matching check is swapped, and swapped records which folder it was.
            if (!c.isTarget(folder, base) || !swapped.empty())
                return;
            swapped = folder;
            // The checked folder keeps its contents under the .moved name, and a link to theirs
            // takes its old name.
            ASSERT_EQ(::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
            ASSERT_EQ(::symlink(theirs.path().c_str(), folder.c_str()), 0);
        });
        // An empty runtime stands for the unset variable, so the fallback under tmp is used.
        const std::string runtime = c.sharedTmp ? "" : base.file("runtime");
        auto f = PrivateFolder::create(runtime.empty() ? nullptr : runtime.c_str(), base.file("tmp").c_str());
        ASSERT_FALSE(swapped.empty()) << "the seam never saw the folder";
        f->writeFile("tovanta.jpg", kPicture);
        f->writeFile("tovanta.mid", kTune);
        EXPECT_EQ(f->readFile("tovanta.jpg", 100), kPicture);
        // stablePathOf goes through the open file, not the name that now leads into theirs.
        EXPECT_EQ(ScratchFolder::read(f->stablePathOf("tovanta.mid")), kTune);
        EXPECT_EQ(ScratchFolder::namesIn(theirs.path()), Names{}) << "written into the other user's folder";

        // The files are where the checked folder went.
        const std::string moved = swapped + ".moved";
        // When the run folder itself was swapped, its files lie directly in .moved. When a parent
        // was swapped, they lie in the run folder's name under .moved.
        const std::string inMoved = swapped == f->path() ? moved : moved + "/" + nameOf(f->path());
        EXPECT_EQ(ScratchFolder::read(inMoved + "/tovanta.jpg"), kPicture);
        f.reset();
        EXPECT_EQ(ScratchFolder::namesIn(theirs.path()), Names{});
        // The destructor is expected to remove the files from the folder it checked, now under
        // .moved, and not through the link.
        EXPECT_FALSE(exists(inMoved + "/tovanta.jpg")) << "the files were not removed at the end";
    }
}

TEST(PrivateFolderTest, TheTunesPathReachesTheFileItWroteWhateverHappensToTheName)
{
    ScratchFolder root;
    auto f = PrivateFolder::createIn(root.path());
    f->writeFile("tovanta.mid", kTune);
    // A /proc/self/fd path follows the open descriptor, so it still reaches the written file after
    // the name is unlinked and reused.
    const std::string stable = f->stablePathOf("tovanta.mid");
    EXPECT_EQ(stable.rfind("/proc/self/fd/", 0), 0u) << stable;
    ASSERT_EQ(::unlink(f->pathOf("tovanta.mid").c_str()), 0);
    writeText(f->pathOf("tovanta.mid"), "somebody else's");
    EXPECT_EQ(ScratchFolder::read(stable), kTune);
}

TEST(PrivateFolderTest, ReadsBackOnlyARegularFileOfABoundedSize)
{
    ScratchFolder root, elsewhere;
    const std::string victim = elsewhere.write("victim", kVictim);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> replace; // what stands under the name instead
        std::size_t maxBytes;
        bool reads;
    };
    // maxBytes is inclusive: a limit equal to kPicture's 7 bytes reads, and a limit of 6 throws.
    const Case cases[] = {
        {"its own file", [](const std::string&) {}, kPicture.size(), true},
        {"its own file, one byte too large", [](const std::string&) {}, kPicture.size() - 1, false},
        {"removed", [](const std::string& p) { ::unlink(p.c_str()); }, 100, false},
        {"a pipe", [](const std::string& p) { ::unlink(p.c_str()), ::mkfifo(p.c_str(), 0600); }, 100, false},
        {"a folder", [](const std::string& p) { ::unlink(p.c_str()), ::mkdir(p.c_str(), 0700); }, 100, false},
        {"a symbolic link", [&](const std::string& p) { ::unlink(p.c_str()), ::symlink(victim.c_str(), p.c_str()); },
         100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = PrivateFolder::createIn(root.path());
        f->writeFile("tovanta.jpg", kPicture);
        c.replace(f->pathOf("tovanta.jpg"));
        if (c.reads)
            EXPECT_EQ(f->readFile("tovanta.jpg", c.maxBytes), kPicture);
        else
            EXPECT_THROW(f->readFile("tovanta.jpg", c.maxBytes), std::runtime_error);
    }
    EXPECT_EQ(ScratchFolder::read(victim), kVictim);
    // Empty, because each iteration's folder was removed at the end of it, including the replaced
    // entries.
    EXPECT_EQ(ScratchFolder::namesIn(root.path()), Names{});
}

namespace {

// A child process that takes a lock on lockThis, if given, makes a run folder in runtime, reports
// its path through the pipe report and then, if crash, dies at once; otherwise it waits until the
// parent closes the write end of the pipe hold, and ends normally.
pid_t startRun(const std::string& runtime, bool crash, int report, const int hold[2], const std::string& lockThis = {})
{
    // fork returns the child's pid, or -1 on failure, to the parent, which returns it at once.
    // Only the child goes on.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::close(hold[1]);
    try {
        // The lock is taken on a folder opened read-only as a directory and is held until the
        // child ends, so that folder counts as in use by a live run.
        const int locked = lockThis.empty() ? -1 : ::open(lockThis.c_str(), O_RDONLY | O_DIRECTORY);
        if (locked >= 0)
            ::flock(locked, LOCK_EX);
        // runtime serves as both the runtime and the temporary folder, so every run folder of the
        // test lands in the one scratch folder.
        auto f = PrivateFolder::create(runtime.c_str(), runtime.c_str());
        f->writeFile("tovanta.jpg", kPicture);
        const std::string line = f->path() + "\n";
        // _exit skips the destructors and atexit handlers copied from the parent. Code 2 marks a
        // failed report and code 1 an exception.
        if (::write(report, line.data(), line.size()) != ssize_t(line.size()))
            ::_exit(2);
        // SIGKILL ends the child with no destructors, leaving its folder behind as a crash would.
        if (crash)
            ::raise(SIGKILL);
        char c;
        // read returns 0 only once every write end of hold is closed. The child closed its own
        // copy above, so the parent closing its copy ends the wait.
        while (::read(hold[0], &c, 1) > 0) {
        }
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0); // after the folder's destructor: a normal end
}

// Reads one byte at a time up to the newline, so nothing past it is taken from the pipe. At end of
// file or on error it returns what it has.
std::string readLine(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The id of a process that has come and gone.
pid_t goneProcess()
{
    // The child is reaped before the id is returned, so the id names no live process, although the
    // system may give it out again later.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Removes every copy of each gone name and keeps the order of the rest.
Names without(Names names, const Names& gone)
{
    for (const std::string& g : gone)
        names.erase(std::remove(names.begin(), names.end(), g), names.end());
    return names;
}

} // namespace

// The next start removes what runs that crashed left, but never the folder of a run that is
// still going, nor anything that is not a run folder of this user.
TEST(PrivateFolderTest, CrashedRunsAreRemovedAtTheNextStartLiveOnesKept)
{
    ScratchFolder runtime;
    int report[2], hold[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(hold), 0);

    // What is not a crashed run's folder of this user stays, also under a gone process's id.
    const std::string gone = runPrefix(goneProcess());
    const std::string locked = gone + "LOCKED"; // its lock is held by a live run
    // These share a gone process's prefix but are locked, end in seven letters, or lack the final
    // dash. The last is a run name for pid 0.
    Names kept = {locked, gone + "toolong", gone.substr(0, gone.size() - 1), "tovanta-0-abcdef"};
    for (const std::string& name : kept)
        ASSERT_EQ(::mkdir(runtime.file(name).c_str(), 0700), 0) << name;
    writeText(runtime.file(gone + "a-file"), "not a folder");
    kept.push_back(gone + "a-file");
    if (isRoot()) {
        ASSERT_EQ(::mkdir(runtime.file(gone + "OTHERS").c_str(), 0700), 0);
        ASSERT_EQ(::chown(runtime.file(gone + "OTHERS").c_str(), kOtherUser, kOtherUser), 0);
        kept.push_back(gone + "OTHERS");
    }

    // The live run locks the LOCKED folder and keeps its own folder until hold is closed.
    const pid_t live = startRun(runtime.path(), false, report[1], hold, runtime.file(locked));
    const std::string liveFolder = readLine(report[0]);
    ASSERT_TRUE(exists(liveFolder + "/tovanta.jpg"));
    kept.push_back(nameOf(liveFolder));
    // The comparison with namesIn below is order-sensitive.
    std::sort(kept.begin(), kept.end());

    const pid_t crashed = startRun(runtime.path(), true, report[1], hold);
    const std::string crashedFolder = readLine(report[0]);
    int status = 0;
    // Reaping the crashed child turns its pid into a gone process.
    ASSERT_EQ(::waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ::close(hold[0]);
    ASSERT_TRUE(exists(crashedFolder + "/tovanta.jpg")) << "a crash leaves its folder";
    // Another folder of the crashed run, read-only.
    const std::string readOnly = runtime.file(runPrefix(crashed) + "ro1234");
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0700), 0);
    writeText(readOnly + "/tovanta.mid", "tune");
    ::chmod(readOnly.c_str(), 0500);

    {
        // Making the next run is what triggers the cleanup. Its own folder is left out before the
        // rest is compared with kept.
        auto next = PrivateFolder::create(runtime.path().c_str(), runtime.path().c_str());
        EXPECT_FALSE(exists(crashedFolder)) << "the crashed run's folder is still there";
        EXPECT_FALSE(exists(readOnly)) << "the crashed run's read-only folder is still there";
        EXPECT_EQ(ScratchFolder::read(liveFolder + "/tovanta.jpg"), kPicture) << "the live run lost its picture";
        EXPECT_EQ(without(ScratchFolder::namesIn(runtime.path()), {nameOf(next->path())}), kept);
    }

    ::close(hold[1]); // the live run ends normally and removes its own folder
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    // Exit code 0 comes only after the folder's destructor ran in the child, which is what removes
    // liveFolder.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(exists(liveFolder));
    ::close(report[0]);
    ::close(report[1]);
}

TEST(FolderEntriesTest, JoinPathAddsOneSeparator)
{
    EXPECT_EQ(game::joinPath("/run/user/1000", "tovanta.jpg"), "/run/user/1000/tovanta.jpg");
    // A trailing slash on the folder is not doubled.
    EXPECT_EQ(game::joinPath("/tmp/", "tovanta.mid"), "/tmp/tovanta.mid");
}
