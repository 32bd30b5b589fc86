// SPDX-License-Identifier: MIT
//
// The trace path is opened as the shell opens `> path`: a regular file is cut
// short, wherever it lives, and keeps its owner and mode; a link is followed
// as open follows it, by the kernel's rules; a file the run may not write is
// refused. A trace that stops being writable stops the run there.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "TracePrefix.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CompleteRunTraffic;
using testing_support::Describe;
using testing_support::NamesIn;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::ReadStartOfACompleteRun;
using testing_support::ReadTrace;
using testing_support::StagedProgram;
using testing_support::TraceFailure;

// A regular file in memory is a regular file: cut short when it is there,
// created when it is not.
struct SharedMemoryCase : testing_support::NamedCase {
  bool existing;
};

class TraceInSharedMemory : public ::testing::TestWithParam<SharedMemoryCase> {};

TEST_P(TraceInSharedMemory, IsAWholeTraceInARegularFile) {
  if (!fs::is_directory("/dev/shm")) {
    GTEST_SKIP() << "no /dev/shm here";
  }
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path trace = fs::path("/dev/shm") / staged.Folder().Path().filename();
  if (GetParam().existing) {
    std::ofstream(trace) << "what was here before\n";
  }
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", trace.string()}});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_TRUE(fs::is_regular_file(trace));
  EXPECT_EQ(Describe(ReadTrace(trace)), CompleteRunTraffic());
  fs::remove(trace);
}

INSTANTIATE_TEST_SUITE_P(Files, TraceInSharedMemory,
                         ::testing::Values(SharedMemoryCase{"New", false},
                                           SharedMemoryCase{"Existing", true}),
                         testing_support::CaseName{});

// Links are followed as open follows them: the trace goes where the last
// link points, and the links stay links.
struct LinkCase : testing_support::NamedCase {
  const char* linkTarget;   ///< relative to the folder
  const char* relayTarget;  ///< where relay.txt points, if it is made
  bool targetExists;
  bool refused;
};

class TraceThroughALink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TraceThroughALink, GoesWhereTheLinkPoints) {
  const LinkCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path folder = staged.Folder().Path();
  fs::create_directory(folder / "traces");
  if (c.targetExists) {
    staged.Folder().Write("traces/target.txt", "what was here before\n");
  }
  const fs::path link = folder / "link.txt";
  fs::create_symlink(c.linkTarget, link);
  fs::create_symlink("link.txt", folder / "loop.txt");
  if (c.relayTarget != nullptr) {
    fs::create_symlink(c.relayTarget, folder / "relay.txt");
  }

  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", link.string()}});
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
  if (c.refused) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "") << "a port was touched";
    EXPECT_EQ(result.standardError,
              TraceFailure(link.string(), "Too many levels of symbolic links"));
    return;
  }
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(fs::read_symlink(link), c.linkTarget);
  EXPECT_EQ(Describe(ReadTrace(folder / "traces" / "target.txt")), CompleteRunTraffic());
  EXPECT_EQ(NamesIn(folder / "traces"), std::vector<std::string>{"target.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, TraceThroughALink,
    ::testing::Values(LinkCase{"ToAFile", "traces/target.txt", nullptr, true, false},
                      LinkCase{"ToNothing", "traces/target.txt", nullptr, false, false},
                      LinkCase{"ToALinkToNothing", "traces/../relay.txt", "traces/target.txt",
                               false, false},
                      LinkCase{"InALoop", "loop.txt", nullptr, false, true}),
    testing_support::CaseName{});

// In a sticky folder anyone may write to, such as /tmp, a link is followed
// as the kernel follows it: where it protects links (fs.protected_symlinks),
// only a link of our own or of the folder's owner. The program keeps the rule
// the administrator set, as every other program on the machine does.
struct StickyLinkCase : testing_support::NamedCase {
  uid_t linkOwner;
  uid_t folderOwner;
  bool refusedWhereLinksAreProtected;
};

class TraceThroughALinkInAStickyFolder : public ::testing::TestWithParam<StickyLinkCase> {};

bool KernelProtectsLinks() {
  return ReadFile("/proc/sys/fs/protected_symlinks").substr(0, 1) != "0";
}

TEST_P(TraceThroughALinkInAStickyFolder, FollowsItAsTheKernelDoes) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to give the link to another user";
  }
  const StickyLinkCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path folder = staged.Folder().Path();
  const fs::path shared = folder / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
  const fs::path target = staged.Folder().Write("root-only.txt", "root's own file\n");
  const fs::path link = shared / "trace.txt";
  fs::create_symlink(target, link);
  ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", link.string()}});
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
  if (c.refusedWhereLinksAreProtected && KernelProtectsLinks()) {
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "") << "a port was touched";
    EXPECT_EQ(result.standardError, TraceFailure(link.string(), "Permission denied"));
    EXPECT_EQ(ReadFile(target), "root's own file\n");
    return;
  }
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(Describe(ReadTrace(target)), CompleteRunTraffic());
}

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodysGroup = 65534;

INSTANTIATE_TEST_SUITE_P(Owners, TraceThroughALinkInAStickyFolder,
                         ::testing::Values(StickyLinkCase{"AnotherUsersLink", kNobody, kRoot, true},
                                           StickyLinkCase{"OwnLink", kRoot, kNobody, false},
                                           StickyLinkCase{"FolderOwnersLink", kNobody, kNobody,
                                                          false}),
                         testing_support::CaseName{});

// A file system that fills up: the trace line that does not fit stops the
// run right there, saying so, with what fitted kept.
struct FullCase : testing_support::NamedCase {
  bool smallFileSystem;  ///< a tmpfs of 16 KiB, else /dev/full
};

class TraceOnAFullFileSystem : public ::testing::TestWithParam<FullCase> {};

TEST_P(TraceOnAFullFileSystem, StopsTheRunWithTheCause) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  fs::path trace = "/dev/full";
  fs::path mounted;
  if (GetParam().smallFileSystem) {
    mounted = staged.Folder().Path() / "small";
    fs::create_directory(mounted);
    if (mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=16k") != 0) {
      GTEST_SKIP() << "cannot mount a file system here; the /dev/full row stands in for it";
    }
    trace = mounted / "trace.txt";
  }
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", trace.string()}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError, TraceFailure(trace.string(), "No space left on device"));
  EXPECT_EQ(result.standardOutput.find("#1:"), std::string::npos) << "the run went on";
  if (!mounted.empty()) {
    EXPECT_GT(ReadStartOfACompleteRun(trace).size(), 11U) << "the bring-up fitted";
    umount2(mounted.c_str(), MNT_DETACH);
  } else {
    EXPECT_EQ(result.standardOutput, "") << "the first access stops the run";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TraceOnAFullFileSystem,
                         ::testing::Values(FullCase{"SmallFileSystem", true},
                                           FullCase{"DevFull", false}),
                         testing_support::CaseName{});

// A limit on the size of files the run may write (bash's ulimit -f, in KiB):
// the write that meets it fails, and the run stops saying so, whether
// SIGXFSZ was at its default, which would end the run without a word, or the
// run was started with it ignored. The trace holds what fitted.
struct SizeLimitCase : testing_support::NamedCase {
  const char* shellSetUp;
};

class TraceAtAFileSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(TraceAtAFileSizeLimit, StopsTheRunWithTheCauseAndKeepsWhatFitted) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.command = {"bash", "-c", std::string(GetParam().shellSetUp) + " ulimit -f 20 && exec \"$0\"",
                 staged.ProgramPath().string()};
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1) << result.standardError;
  EXPECT_EQ(result.standardError, TraceFailure(staged.TracePath().string(), "File too large"));
  EXPECT_EQ(fs::file_size(staged.TracePath()), 20U * 1024U);
  EXPECT_GT(ReadStartOfACompleteRun(staged.TracePath()).size(), 11U);
}

INSTANTIATE_TEST_SUITE_P(Limits, TraceAtAFileSizeLimit,
                         ::testing::Values(SizeLimitCase{"SignalAtItsDefault", ""},
                                           SizeLimitCase{"SignalIgnored", "trap '' XFSZ &&"}),
                         testing_support::CaseName{});

// A new trace has the permissions of any new file, 0666 less the umask; a
// file that is there keeps its own, whatever the umask.
struct PermissionsCase : testing_support::NamedCase {
  bool existing;
  fs::perms expected;
};

class TracePermissions : public ::testing::TestWithParam<PermissionsCase> {};

TEST_P(TracePermissions, AreThoseOfANewFileOrTheFilesOwn) {
  const PermissionsCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path trace = staged.TracePath();
  if (c.existing) {
    staged.Folder().Write("trace.txt", "what was here before\n");
    fs::permissions(trace, c.expected);
  }
  ProgramRun run = staged.NewRun();
  run.command = {"bash", "-c", "umask 027 && exec \"$0\"", staged.ProgramPath().string()};
  run.environment = {{"QUORVIN_TRACE", trace.string()}};
  ASSERT_EQ(testing_support::RunProgram(run).exitCode, 0);
  EXPECT_EQ(fs::status(trace).permissions(), c.expected);
  EXPECT_EQ(Describe(ReadTrace(trace)), CompleteRunTraffic());
}

constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

INSTANTIATE_TEST_SUITE_P(
    Files, TracePermissions,
    ::testing::Values(PermissionsCase{"New", false, kOwnerReadWrite | fs::perms::group_read},
                      PermissionsCase{"Existing", true, kOwnerReadWrite | fs::perms::others_write}),
    testing_support::CaseName{});

/// The staged program run as the user nobody where the test runs as root
/// (who may write any file), else as the test's own user.
ProgramRun RunAsAUser(const StagedProgram& staged) {
  ProgramRun run = staged.NewRun();
  if (geteuid() == 0) {
    fs::permissions(staged.Folder().Path(), fs::perms::all);
    run.command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                   staged.ProgramPath().string()};
  }
  return run;
}

struct stat StatusOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  return status;
}

// A file the user may not write, in a folder anyone may write to (so that a
// new file could take its name): refused before any port is touched, and left
// as it was.
TEST(TraceFile, AFileTheUserMayNotWriteIsRefusedAndLeftAsItWas) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path trace = staged.Folder().Write("trace.txt", "a protected file\n");
  fs::permissions(trace, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const struct stat before = StatusOf(trace);
  ProgramRun run = RunAsAUser(staged);
  run.environment = {{"QUORVIN_TRACE", trace.string()}};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "a port was touched";
  EXPECT_EQ(result.standardError, TraceFailure(trace.string(), "Permission denied"));
  EXPECT_EQ(ReadFile(trace), "a protected file\n");
  EXPECT_EQ(StatusOf(trace).st_ino, before.st_ino) << "the file was replaced";
}

// Root tracing to a user's trace writes that very file: its owner, its mode
// and the file itself stay, and the user can trace to it again.
TEST(TraceFile, RootOverAUsersTraceKeepsItsOwnerModeAndFile) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root";
  }
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path trace = staged.Folder().Write("trace.txt", "the user's own trace\n");
  ASSERT_EQ(chown(trace.c_str(), kNobody, kNobodysGroup), 0);
  ASSERT_EQ(chmod(trace.c_str(), 0604), 0);
  const struct stat before = StatusOf(trace);

  ASSERT_EQ(staged.Run().exitCode, 0);
  const struct stat written = StatusOf(trace);
  EXPECT_EQ(written.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(written.st_uid, kNobody);
  EXPECT_EQ(written.st_gid, kNobodysGroup);
  EXPECT_EQ(written.st_mode, before.st_mode);
  EXPECT_EQ(Describe(ReadTrace(trace)), CompleteRunTraffic());

  ProgramRun asUser = RunAsAUser(staged);
  asUser.environment = {{"QUORVIN_TRACE", trace.string()}};
  const ProgramResult result = testing_support::RunProgram(asUser);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(Describe(ReadTrace(trace)), CompleteRunTraffic());
}

}  // namespace
