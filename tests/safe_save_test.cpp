#include "headless.h"
#include "platform_files.h"
#include "pristine_rows.h"
#include "safe_save.h"
#include "settings_text.h"
#include "dialog_rows.h"
#include "settings.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#ifdef _WIN32
#include <winalleg.h>
#else
#include <cstddef>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {


std::string slurp(const fs::path &file)
{
   std::ifstream in(file, std::ios::binary);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
   std::vector<std::string> lines;
   std::stringstream s(text);
   for (std::string line; std::getline(s, line);) {
      if (!line.empty() && line.back() == '\r')
         line.pop_back();   /* Allegro's line end on Windows */
      lines.push_back(line);
   }
   return lines;
}

/* true when want appear in have in the same order, maybe with others between */
bool in_order(const std::vector<std::string> &want, const std::vector<std::string> &have)
{
   size_t at = 0;
   for (const std::string &line : have)
      if (at < want.size() && line == want[at])
         at++;
   return at == want.size();
}

class SafeSave : public ::testing::Test {
protected:
   void SetUp() override
   {
      headless_start();
      restore_the_dialog();
      /* a folder of its own for each test: on Windows a folder just removed
       * may still be pending deletion, and one made again under its name
       * takes no files */
      static int tests = 0;
      dir = fs::temp_directory_path() / ("setup-save-" + std::to_string(getpid()) + "-" + std::to_string(++tests));
      fs::remove_all(dir);
      fs::create_directories(dir);
      file = (dir / "setup.cfg").string();
   }
   void TearDown() override
   {
      set_config_data("", 0);
      restore_the_dialog();
      fs::permissions(dir, fs::perms::owner_all);
      fs::remove_all(dir);
   }
   void write(const std::string &content) { std::ofstream(file, std::ios::binary) << content; }

   /* Choices unlike every default, so that each key must have been written
    * and read back from its own section. */
   void choose()
   {
      open_settings(file);
      load_cfg(the_dialog);
      the_dialog[ROW_RESOLUTION].d2 = 2;
      the_dialog[ROW_COLORS].d2 = 3;
      the_dialog[ROW_ZBUFFER].d2 = 1;
      the_dialog[ROW_GAMMA].d2 = 70;
      the_dialog[ROW_VOLUME].d2 = 33;
      the_dialog[ROW_MUSIC].flags &= ~D_SELECTED;
      the_dialog[ROW_EFFECTS].flags |= D_SELECTED;
      the_dialog[ROW_KEYBOARD].flags |= D_SELECTED;
      the_dialog[ROW_JOYSTICK].flags &= ~D_SELECTED;
      for (int n = 0; n < 4; n++)
         the_dialog[ROW_JOYSTICK_NR_FIRST + n].flags &= ~D_SELECTED;
      the_dialog[ROW_JOYSTICK_NR_FIRST + 2].flags |= D_SELECTED;
      for (int i = 0; i < ACTION_COUNT; i++)
         key_defs[i] = 11 + i;
   }
   /* What a fresh start reads, through Allegro's own reader as the game
    * would, compared with the choices. */
   void expect_choices_read_back()
   {
      restore_the_dialog();
      memset(key_defs, 0, sizeof key_defs);
      set_config_file(file.c_str());
      load_cfg(the_dialog);
      set_config_data("", 0);
      EXPECT_EQ(the_dialog[ROW_RESOLUTION].d2, 2);
      EXPECT_EQ(the_dialog[ROW_COLORS].d2, 3);
      EXPECT_EQ(the_dialog[ROW_ZBUFFER].d2, 1);
      EXPECT_EQ(the_dialog[ROW_GAMMA].d2, 70);
      EXPECT_EQ(the_dialog[ROW_VOLUME].d2, 33);
      EXPECT_FALSE(the_dialog[ROW_MUSIC].flags & D_SELECTED);
      EXPECT_TRUE(the_dialog[ROW_EFFECTS].flags & D_SELECTED);
      EXPECT_TRUE(the_dialog[ROW_KEYBOARD].flags & D_SELECTED);
      EXPECT_FALSE(the_dialog[ROW_JOYSTICK].flags & D_SELECTED);
      EXPECT_TRUE(the_dialog[ROW_JOYSTICK_NR_FIRST + 2].flags & D_SELECTED);
      for (int i = 0; i < ACTION_COUNT; i++)
         EXPECT_EQ(key_defs[i], 11 + i) << i;
   }
   std::vector<std::string> folder_entries()
   {
      std::vector<std::string> names;
      for (const auto &e : fs::directory_iterator(dir))
         names.push_back(e.path().filename().string());
      return names;
   }
   fs::path dir;
   std::string file;
};

/* A file layout, and the lines that the tool doesn't own as Allegro's
 * writer writes them back, in their order. */
struct Layout {
   const char *name;
   std::string file;
   std::vector<std::string> kept;
};

/* the case's name in test listings, not its bytes */
void PrintTo(const Layout &c, std::ostream *os)
{
   *os << c.name;
}

const Layout layouts[] = {
   { "missing_sections", "", {} },
   { "packed_three_sections",
     "[Graphics]\nres_x = 640\n[Sound]\nvolume = 5\n[Joystick]\nuse = no\n",
     { "[Graphics]", "[Sound]", "[Joystick]" } },
   { "packed_reversed_with_unknown_keys",
     "[Joystick]\nnr = 1\nrumble = on\n[Keyboard]\ndef_up = 1\n[Sound]\n[Graphics]\nfov = 90\n",
     { "[Joystick]", "rumble = on", "[Keyboard]", "[Sound]", "[Graphics]", "fov = 90" } },
   { "packed_unknown_sections_between",
     "# the game's\n[Graphics]\nfov = 90\n[Net]\nport = 7777\n[Sound]\n# loud\n[Mods]\nlist = a,b",
     { "# the game's", "[Graphics]", "fov = 90", "[Net]", "port = 7777", "[Sound]", "# loud", "[Mods]",
       "list = a,b" } },
   { "carriage_returns", "[Graphics]\rfov = 90\r[Sound]\rvolume = 5\r[Net]\rport = 1\r",
     { "[Graphics]", "fov = 90", "[Sound]", "[Net]", "port = 1" } },
   { "crlf", "[Graphics]\r\nfov = 90\r\n[Sound]\r\nvolume = 5\r\n[Net]\r\nport = 1\r\n",
     { "[Graphics]", "fov = 90", "[Sound]", "[Net]", "port = 1" } },
   { "blank_lines_of_spaces", "[Graphics]\nfov = 90\n   \n[Sound]\n\t\n[Net]\nport = 1\n",
     { "[Graphics]", "fov = 90", "   ", "[Sound]", "\t", "[Net]", "port = 1" } },
   { "duplicate_sections_and_keys",
     "[Sound]\nvolume = 5\nvolume = 6\n[Graphics]\n[sound]\nmusic = yes\n[SOUND]\nsfx = no\n[Net]\nport = 1\n",
     { "[Sound]", "volume = 6", "[Graphics]", "[sound]", "[SOUND]", "[Net]", "port = 1" } },
   { "header_with_text_after_it", "[Graphics] old\nfov = 90\n[Sound] = x\n[Net]\nport = 1\n",
     { "[Graphics] old", "fov = 90", "[Sound] = x", "[Net]", "port = 1" } },
   /* a section that Allegro adds at the end must not follow a line that
    * has no value without an empty line between */
   { "last_line_without_value", "[Graphics]\n[Sound]\n[Joystick]\nnr = 1\nrumble =",
     { "[Graphics]", "[Sound]", "[Joystick]", "rumble =" } },
   { "last_line_a_header", "[Joystick]\nnr = 1\n[Net]", { "[Joystick]", "[Net]" } },
   { "bracketed_key", "[Graphics]\nres_x = 640\n[S=und]\nvolume = 5\n[Net]\nport = 1\n",
     { "[Graphics]", "[S=und]", "volume = 5", "[Net]", "port = 1" } },
   { "lower_case_headers", "[graphics]\nfov = 90\n[keyboard]\n[net]\nport = 1\n",
     { "[graphics]", "fov = 90", "[keyboard]", "[net]", "port = 1" } },
   { "nul_and_broken_utf8", "[Graphics]\nname = caf\xE9\n[Sound]\nx = a\0b\n[Net]\nport = 1\n"s,
     { "[Graphics]", "name = caf\xE9", "[Sound]", "x = a\0b"s, "[Net]", "port = 1" } },
};

class SaveLayout : public SafeSave, public ::testing::WithParamInterface<Layout> {};

TEST_P(SaveLayout, EveryKeyInItsOwnSectionAndEveryOtherLineKept)
{
   const Layout &c = GetParam();
   if (!c.file.empty())
      write(c.file);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   std::string saved = slurp(file);
   expect_choices_read_back();
   EXPECT_TRUE(in_order(c.kept, lines_of(saved))) << saved;
   EXPECT_EQ(folder_entries(), std::vector<std::string>{ "setup.cfg" });
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveLayout, ::testing::ValuesIn(layouts),
                         [](const auto &info) { return std::string(info.param.name); });

#ifndef _WIN32
/* File modes and links as POSIX has them. */
TEST_F(SafeSave, ANewFileTakesTheUmaskAndAReplacedOneKeepsItsMode)
{
   mode_t mask = umask(027);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
   umask(mask);

   fs::permissions(file, fs::perms(0604));
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   EXPECT_EQ(fs::status(file).permissions(), fs::perms(0604));
}

TEST_F(SafeSave, AFileWithAnotherNameIsWrittenWhereItIsForBothNames)
{
   write("[Net]\nport = 1\n");
   fs::path other = dir / "other.cfg";
   fs::create_hard_link(file, other);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   EXPECT_EQ(fs::hard_link_count(file), 2u);
   EXPECT_EQ(slurp(other), slurp(file));
   EXPECT_NE(slurp(other).find("port = 1\n"), std::string::npos);
   expect_choices_read_back();
}

/* Links to a settings file not made yet, as a profile folder has them:
 * (name, what it leads to) made in order, and the file they end at. */
struct LinkChain {
   const char *name;
   std::vector<std::pair<std::string, std::string>> links;
   std::string file;
};

void PrintTo(const LinkChain &c, std::ostream *os)
{
   *os << c.name;
}

const LinkChain link_chains[] = {
   { "relative", { { "setup.cfg", "profile/setup.cfg" } }, "profile/setup.cfg" },
   { "absolute", { { "setup.cfg", "@/profile/setup.cfg" } }, "profile/setup.cfg" },
   /* each relative link from its own folder */
   { "chained", { { "setup.cfg", "links/game.cfg" }, { "links/game.cfg", "../profile/setup.cfg" } },
     "profile/setup.cfg" },
};

class SaveThroughLinks : public SafeSave, public ::testing::WithParamInterface<LinkChain> {};

TEST_P(SaveThroughLinks, MakesTheFileTheyLeadToAndTheyStay)
{
   const LinkChain &c = GetParam();
   fs::create_directory(dir / "profile");
   fs::create_directory(dir / "links");
   for (const auto &[name, to] : c.links)
      fs::create_symlink(to[0] == '@' ? dir.string() + to.substr(1) : to, dir / name);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   for (const auto &link : c.links)
      EXPECT_TRUE(fs::is_symlink(dir / link.first)) << link.first;
   EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.file)));
   expect_choices_read_back();
}

INSTANTIATE_TEST_SUITE_P(Chains, SaveThroughLinks, ::testing::ValuesIn(link_chains),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SafeSave, LinksInALoopFailTheSaveAndStay)
{
   fs::create_symlink("loop.cfg", file);
   fs::create_symlink("setup.cfg", dir / "loop.cfg");
   choose();
   std::string reason;
   EXPECT_FALSE(save_settings(file, the_dialog, reason));
   EXPECT_NE(reason.find(strerror(ELOOP)), std::string::npos) << reason;
   EXPECT_TRUE(fs::is_symlink(file));
   EXPECT_TRUE(fs::is_symlink(dir / "loop.cfg"));
}

TEST_F(SafeSave, ALinkToTheFileStaysALink)
{
   std::string real = (dir / "real.cfg").string();
   std::ofstream(real) << "[Net]\nport = 1\n";
   fs::create_symlink(real, file);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   EXPECT_TRUE(fs::is_symlink(file));
   EXPECT_NE(slurp(real).find("port = 1\n"), std::string::npos);
   expect_choices_read_back();
}

#endif

/* Names are UTF-8 in the tool; on Windows they reach the system as UTF-16. */
TEST_F(SafeSave, AFolderWithANonAsciiNameTakesTheFile)
{
   fs::path folder = dir / fs::path(u8"Spiele-\u00dcbersicht");
   ASSERT_TRUE(fs::create_directory(folder));
   std::u8string name = (folder / "setup.cfg").u8string();
   file.assign(name.begin(), name.end());
   std::ofstream(folder / "setup.cfg", std::ios::binary) << "[Net]\nport = 1\n";
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   EXPECT_NE(slurp(folder / "setup.cfg").find("port = 1"), std::string::npos);
   expect_choices_read_back();
}

TEST_F(SafeSave, NothingIsWrittenAtExitOrByAnotherFlush)
{
   const std::string before = "[Sound]\nvolume = 7\n";
   write(before);
   open_settings(file);
   load_cfg(the_dialog);
   save_cfg(the_dialog);   // into the configuration open_settings selected
   flush_config_file();
   EXPECT_EQ(slurp(file), before);
}

/* Allegro is given only the lines of the keys in tool_keys(): they must be
 * every key that load_cfg reads and save_cfg writes, in its sections. */
TEST_F(SafeSave, TheToolsKeysAreThoseItReadsAndWrites)
{
   set_config_data("", 0);
   load_cfg(the_dialog);
   save_cfg(the_dialog);
   std::vector<std::string> written, known;
   const char **sections = nullptr;
   for (int s = 0, n = list_config_sections(&sections); s < n; s++) {
      const char **keys = nullptr;
      for (int k = 0, m = list_config_entries(sections[s], &keys); k < m; k++)
         written.push_back(std::string(sections[s]) + "/" + keys[k]);
      free_config_entries(&keys);
   }
   free_config_entries(&sections);
   for (const Setting &k : tool_keys())
      known.push_back("[" + k.section + "]/" + k.key);
   EXPECT_EQ(written, known);
}

/* Ways a save fails.  Each makes the folder or file fail and gives a part
 * of the reason to expect, or nullptr when this machine can't make it. */
struct Failure {
   const char *name;
   const char *(*arrange)(const fs::path &dir, const std::string &file);
};

/* the case's name in test listings, not its bytes */
void PrintTo(const Failure &c, std::ostream *os)
{
   *os << c.name;
}

#ifndef _WIN32
bool as_root()
{
   return geteuid() == 0;
}

/* Root writes through file modes, so for root a read-only view of the
 * folder is mounted over it. */
const char *read_only_folder(const fs::path &dir, const std::string &)
{
   if (!as_root()) {
      fs::permissions(dir, fs::perms(0555));
      static const std::string denied = std::string("cannot create a new file beside it: ") + strerror(EACCES);
      return denied.c_str();
   }
   const char *d = dir.c_str();
   if (mount(d, d, nullptr, MS_BIND, nullptr) != 0)
      return nullptr;
   if (mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      umount2(d, MNT_DETACH);
      return nullptr;
   }
   return strerror(EROFS);
}

#endif

const char *read_only_file(const fs::path &, const std::string &file)
{
   fs::permissions(file, fs::perms(0444));
#ifdef _WIN32
   return "the file is read-only";
#else
   return as_root() ? "the file is read-only" : strerror(EACCES);
#endif
}

const char *file_is_a_folder(const fs::path &, const std::string &file)
{
   fs::remove(file);
   fs::create_directory(file);
   return "cannot read it: it is not a regular file";
}

#ifdef _WIN32
/* Another program holds the file open and lets nobody else at it. */
HANDLE holder = INVALID_HANDLE_VALUE;

const char *file_in_use(const fs::path &, const std::string &file)
{
   holder = CreateFileW(fs::path(file).wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
   return holder == INVALID_HANDLE_VALUE ? nullptr : "cannot read it: ";
}
#else
/* A folder on a file system with no room for a second copy of the file. */
const char *full_disk(const fs::path &dir, const std::string &file)
{
   if (!as_root() || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      return nullptr;
   std::ofstream(file, std::ios::binary) << std::string(40000, '#') << "\n[Sound]\nvolume = 7\n";
   /* the system's words, in the language of the locale the tests run in */
   static const std::string no_space = std::string("cannot write the new content: ") + strerror(ENOSPC);
   return no_space.c_str();
}

#endif

const Failure failures[] = {
   { "read_only_file", read_only_file },
   { "file_is_a_folder", file_is_a_folder },
#ifdef _WIN32
   { "file_in_use", file_in_use },
#else
   { "read_only_folder", read_only_folder },
   { "full_disk", full_disk },
#endif
};

class SaveFailure : public SafeSave, public ::testing::WithParamInterface<Failure> {
protected:
   void TearDown() override
   {
#ifdef _WIN32
      if (holder != INVALID_HANDLE_VALUE)
         CloseHandle(holder);
      holder = INVALID_HANDLE_VALUE;
      fs::permissions(file, fs::perms::owner_all);
#else
      umount2(dir.c_str(), MNT_DETACH);
#endif
      if (fs::is_directory(file))
         fs::remove(file);
      SafeSave::TearDown();
   }
};

TEST_P(SaveFailure, SaysWhyAndLeavesTheFileAsItWas)
{
   const Failure &c = GetParam();
   write(std::string(4000, '#') + "\n[Sound]\nvolume = 7\n");
   const char *expected = c.arrange(dir, file);
   if (!expected)
      GTEST_SKIP() << "this machine can't make that failure";
   std::string before = fs::is_directory(file) ? "" : slurp(file);
   std::vector<std::string> entries = folder_entries();
   choose();
   std::string reason;
   EXPECT_FALSE(save_settings(file, the_dialog, reason));
   EXPECT_NE(reason.find(expected), std::string::npos) << reason;
   if (!before.empty()) {
      EXPECT_EQ(slurp(file), before);
   }
   EXPECT_EQ(folder_entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveFailure, ::testing::ValuesIn(failures),
                         [](const auto &info) { return std::string(info.param.name); });

#ifndef _WIN32
/* File size limits, other users and processes as POSIX has them. */
TEST_F(SafeSave, AFileSizeLimitFailsTheSaveInsteadOfEndingTheTool)
{
   write(std::string(100000, '#') + "\n");
   choose();
   struct rlimit old;
   getrlimit(RLIMIT_FSIZE, &old);
   struct rlimit low = { 50000, old.rlim_max };
   setrlimit(RLIMIT_FSIZE, &low);
   std::string reason;
   bool saved = save_settings(file, the_dialog, reason);
   setrlimit(RLIMIT_FSIZE, &old);
   EXPECT_FALSE(saved);
   EXPECT_NE(reason.find(strerror(EFBIG)), std::string::npos) << reason;
   EXPECT_EQ(slurp(file), std::string(100000, '#') + "\n");
   EXPECT_EQ(folder_entries(), std::vector<std::string>{ "setup.cfg" });
}

constexpr uid_t player = 65534;

/* fallocate fails in this process as on a file system without it (NFSv3,
 * FUSE mounts such as sshfs) */
bool refuse_fallocate()
{
   struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
   };
   struct sock_fprog program = { sizeof filter / sizeof *filter, filter };
   return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

/* How a player's save is run. */
struct AsPlayer {
   rlim_t size_limit = RLIM_INFINITY;
   gid_t group = player;   /* a group the player belongs to besides its own */
   bool no_fallocate = false;
};

/* Runs save_settings in a child process as a user other than root; the
 * child's exit status: 0 saved, 1 not saved, 2 could not arrange it. */
int save_as(const std::string &file, const AsPlayer &how)
{
   if (geteuid() != 0)
      return 2;
   pid_t pid = fork();
   if (pid == 0) {
      if (setgroups(1, &how.group) != 0 || setgid(player) != 0 || setuid(player) != 0)
         _exit(2);
      if (how.no_fallocate && !refuse_fallocate())
         _exit(2);
      struct rlimit limit = { how.size_limit, how.size_limit };
      setrlimit(RLIMIT_FSIZE, &limit);
      std::string reason;
      bool saved = save_settings(file, the_dialog, reason);
      fprintf(stderr, "%s\n", reason.c_str());
      _exit(saved ? 0 : 1);
   }
   int status = 0;
   waitpid(pid, &status, 0);
   return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

/* A player's save of its own file in a folder that refuses it a new file. */
int save_as_player(const fs::path &dir, const std::string &file, const AsPlayer &how = {})
{
   if (geteuid() != 0 || chown(file.c_str(), player, player) != 0)
      return 2;
   fs::permissions(dir, fs::perms(0555));
   int status = save_as(file, how);
   fs::permissions(dir, fs::perms::owner_all);
   return status;
}

TEST_F(SafeSave, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
   /* also where the file system has no fallocate and the C library makes
    * the room itself, reading a byte of each block the file has */
   for (bool no_fallocate : { false, true }) {
      const std::string pad = std::string(8000, '#') + "\n";
      write(pad + "# the game's\n[Sound]\nvolume = 7\n");
      choose();
      int status = save_as_player(dir, file, { .no_fallocate = no_fallocate });
      if (status == 2)
         GTEST_SKIP() << "needs root to act as a player";
      EXPECT_EQ(status, 0) << no_fallocate;
      EXPECT_EQ(slurp(file).rfind(pad + "# the game's\n[Sound]\nvolume = 33\nmusic = no\n", 0), 0u) << slurp(file);
      expect_choices_read_back();
      EXPECT_EQ(folder_entries(), std::vector<std::string>{ "setup.cfg" });
   }
}

TEST_F(SafeSave, AnotherPlayersFileKeepsItsGroupWhereThePlayerIsInIt)
{
   constexpr uid_t owner = 4243;
   constexpr gid_t group = 4242;
   write("[Net]\nport = 1\n");
   if (geteuid() != 0 || chown(file.c_str(), owner, group) != 0)
      GTEST_SKIP() << "needs root to act as players";
   fs::permissions(file, fs::perms(0664));
   fs::permissions(dir, fs::perms::all);
   choose();
   EXPECT_EQ(save_as(file, { .group = group }), 0);
   struct stat st;
   ASSERT_EQ(stat(file.c_str(), &st), 0);
   EXPECT_EQ(st.st_uid, player);
   EXPECT_EQ(st.st_gid, group);
   EXPECT_EQ(st.st_mode & 07777, 0664u);
   expect_choices_read_back();
}

TEST_F(SafeSave, AFailedWriteInPlaceLeavesTheOldFile)
{
   const std::string before = "[Sound]\nvolume = 7\n" + std::string(200, '#') + "\n";
   write(before);
   choose();
   /* room for the old file, not for the new one */
   int status = save_as_player(dir, file, { .size_limit = before.size() + 100 });
   if (status == 2)
      GTEST_SKIP() << "needs root to act as a player";
   EXPECT_EQ(status, 1);
   EXPECT_EQ(slurp(file), before);
   EXPECT_EQ(folder_entries(), std::vector<std::string>{ "setup.cfg" });
}

#endif

#ifdef _WIN32
/* Only a name that leads nowhere is a missing file: a file that can't be
 * looked at for any other reason refuses the save, which would otherwise
 * build the file from nothing and lose every line the tool doesn't own. */
TEST_F(SafeSave, OnlyANameThatLeadsNowhereIsAMissingFile)
{
   const std::string refused = file + "<";   /* a name the system can't look up */
   const struct {
      std::string name;
      FileRead want;
   } cases[] = {
      { file, FileRead::missing },
      { (dir / "no-folder" / "setup.cfg").string(), FileRead::missing },
      { refused, FileRead::failed },
   };
   for (const auto &c : cases) {
      std::string content, reason;
      EXPECT_EQ(platform_read_file(c.name, content, reason), c.want) << c.name << ": " << reason;
   }
   choose();
   std::string reason;
   EXPECT_FALSE(save_settings(refused, the_dialog, reason));
   EXPECT_EQ(reason.rfind("cannot read it: ", 0), 0u) << reason;
}

#endif

#ifdef _WIN32
/* A process started suspended: it runs until it is ended. */
PROCESS_INFORMATION start_process()
{
   STARTUPINFOW si = {};
   si.cb = sizeof si;
   PROCESS_INFORMATION pi = {};
   wchar_t cmd[] = L"cmd.exe /c exit";
   CreateProcessW(nullptr, cmd, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &si,
                  &pi);
   return pi;
}

void end_process(PROCESS_INFORMATION &pi)
{
   TerminateProcess(pi.hProcess, 0);
   WaitForSingleObject(pi.hProcess, INFINITE);
   CloseHandle(pi.hThread);
   CloseHandle(pi.hProcess);
}
#endif

TEST_F(SafeSave, NewFilesOfRunsThatDiedAreRemovedAndThoseOfRunningOnesKept)
{
#ifdef _WIN32
   PROCESS_INFORMATION died = start_process(), alive = start_process();
   ASSERT_NE(died.dwProcessId, 0u);
   ASSERT_NE(alive.dwProcessId, 0u);
   end_process(died);
   const unsigned long dead = died.dwProcessId;
   const std::vector<std::string> kept = {
      "setup.cfg.new-" + std::to_string(alive.dwProcessId) + "-0",
      "setup.cfg.new-x-0", "setup.cfg.new-0-0", "other.new-" + std::to_string(dead) + "-0",
   };
#else
   pid_t dead = fork();
   if (dead == 0)
      _exit(0);
   waitpid(dead, nullptr, 0);
   const std::vector<std::string> kept = {
      "setup.cfg.new-1-0",                                  /* init runs */
      "setup.cfg.new-" + std::to_string(getppid()) + "-4",  /* so does our parent */
      "setup.cfg.new-x-0", "setup.cfg.new-0-0", "other.new-" + std::to_string(dead) + "-0",
   };
#endif
   const std::string of_dead = "setup.cfg.new-" + std::to_string(dead) + "-0";
   for (const std::string &name : kept)
      std::ofstream(dir / name) << "x";
   std::ofstream(dir / of_dead) << "x";
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   std::vector<std::string> entries = folder_entries(), want = kept;
   want.push_back("setup.cfg");
   std::sort(entries.begin(), entries.end());
   std::sort(want.begin(), want.end());
   EXPECT_EQ(entries, want);
#ifdef _WIN32
   end_process(alive);
#endif
}

/* Bytes in, and what Allegro's reader is given. */
struct SafeCase {
   const char *name;
   std::string in, out;
};

/* the case's name in test listings, not its bytes */
void PrintTo(const SafeCase &c, std::ostream *os)
{
   *os << c.name;
}

const std::string wide_250 = std::string(248, 'a') + "\xC3\xA9";
const std::string wide_251 = std::string(249, 'a') + "\xC3\xA9";

const SafeCase safe_cases[] = {
   { "ascii_kept", "[Sound]\r\nvolume = 5\n\rx\ry", "[Sound]\r\nvolume = 5\n\rx\ry" },
   { "utf8_kept", "# caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE\n", "# caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE\n" },
   { "nul", std::string("a\0b\n", 4), "a?b\n" },
   { "latin1_byte_before_line_break", "caf\xE9\n[Sound]\n", "caf?\n[Sound]\n" },
   { "cut_sequence", "\xE2\x82\n", "?\?\n" },
   { "overlong_newline", "\xC0\x8A\n", "?\?\n" },
   { "surrogate", "\xED\xA0\x80\n", "???\n" },
   { "beyond_unicode", "\xF4\x90\x80\x80 \xF8\x88\x80\x80\x80\n", "???? ?????\n" },
   { "wide_line_at_limit_kept", wide_250 + "\n", wide_250 + "\n" },
   { "wide_line_past_limit", wide_251 + "\n", std::string(249, 'a') + "?\n" },
   { "long_ascii_line_kept", std::string(1 << 20, 'x'), std::string(1 << 20, 'x') },
};

class SafeText : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeText, GivesAllegroOnlyWhatItReadsSafely)
{
   EXPECT_EQ(safe_for_allegro(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SafeText, ::testing::ValuesIn(safe_cases),
                         [](const auto &info) { return std::string(info.param.name); });

/* What choose() writes, in a file that has none of it yet. */
std::string chosen(const char *eol = "\n")
{
   std::string s;
   for (const char *line : { "[Graphics]", "res_x = 800", "res_y = 600", "bpp = 24", "z_buf = 15",
                             "gamma = 1.200000", "", "[Sound]", "music = no", "sfx = yes", "volume = 33", "",
                             "[Keyboard]", "use = yes", "def_up = 11", "def_down = 12", "def_left = 13",
                             "def_right = 14", "def_b1 = 15", "def_b2 = 16", "", "[Joystick]", "use = no",
                             "nr = 2" })
      s += line + std::string(eol);
   return s;
}

/* s with a line put after the first one that starts with after */
std::string with_line(std::string s, const std::string &after, const std::string &line)
{
   size_t at = s.find('\n', s.find(after)) + 1;
   return s.insert(at, line + "\n");
}

std::string chosen_with(const std::string &after, const std::string &line)
{
   return with_line(chosen(), after, line);
}

/* Bytes to compare: on Windows, where Allegro's writer ends lines with
 * "\r\n", line ends of either kind read alike (a kept line that swallows
 * its break keeps its own bytes, so the exact ends differ from case to
 * case); elsewhere the bytes themselves. */
std::string comparable(const std::string &bytes)
{
#ifdef _WIN32
   std::string s;
   for (size_t i = 0; i < bytes.size(); i++)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
         s += bytes[i];
   return s;
#else
   return bytes;
#endif
}

/* A file, and its bytes after a save of choose()'s values. */
struct RoundTrip {
   const char *name;
   std::string file, saved;
};

/* the case's name in test listings, not its bytes */
void PrintTo(const RoundTrip &c, std::ostream *os)
{
   *os << c.name;
}

/* What follows a last line that ends in \xE9, whose character takes the
 * two bytes after it: line breaks until Allegro sees the line end, and an
 * empty line.  A "\r\n" is taken whole. */
#ifdef _WIN32
const std::string swallowed_end = "\r\n\r\n\r\n";
#else
const std::string swallowed_end = "\n\n\n\n";
#endif

const std::string mib_line = "# " + std::string(1 << 19, 'x') + "\xC3\xA9\xE9" + std::string(1 << 19, 'y');

const RoundTrip round_trips[] = {
   { "latin1", chosen_with("[Graphics]", "name = Jos\xE9 Garc\xED" "a, player one"), chosen_with("[Graphics]", "name = Jos\xE9 Garc\xED" "a, player one") },
   /* Allegro's reader, the game's too, takes \xE9 and the two bytes after
    * it as one character, so "res_x" is part of the line before it: the
    * tool adds its own, and ends that line where Allegro sees it end */
   { "latin1_at_line_end", chosen_with("[Graphics]", "name = Jos\xE9"),
     with_line(chosen_with("[Graphics]", "name = Jos\xE9"), "gamma", "res_x = 800") },
   { "latin1_at_the_end", "[Net]\nname = Jos\xE9", "[Net]\nname = Jos\xE9" + swallowed_end + chosen() },
   { "nul", chosen_with("[Sound]", "motd = a\0b"s), chosen_with("[Sound]", "motd = a\0b"s) },
   { "line_of_1_mib", chosen_with("[Keyboard]", mib_line), chosen_with("[Keyboard]", mib_line) },
   { "header_with_text", "[Graphics] old = 1" + chosen().substr(10), "[Graphics] old = 1" + chosen().substr(10) },
   { "utf8_bom", "\xEF\xBB\xBF# settings\n" + chosen(), "\xEF\xBB\xBF# settings\n" + chosen() },
   { "line_breaks_become_allegros", chosen("\r\n"), chosen() },
   { "missing_sections_added_after_the_files_lines", "[Net]\r\nname = Jos\xE9\r\n# a\0b"s,
     "[Net]\nname = Jos\xE9\r\n# a\0b\n\n"s + chosen() },
   { "values_replaced_and_keys_added_in_their_sections",
     "[graphics]\nRES_X=1\n  bpp = 8 # old\n[Net]\nport = 1\n[Sound]\n[keyboard]\n[Joystick]\nNR=0\n",
     "[graphics]\nRES_X = 800\nbpp = 24\nres_y = 600\nz_buf = 15\ngamma = 1.200000\n[Net]\nport = 1\n"
     "[Sound]\nmusic = no\nsfx = yes\nvolume = 33\n[keyboard]\nuse = yes\ndef_up = 11\ndef_down = 12\n"
     "def_left = 13\ndef_right = 14\ndef_b1 = 15\ndef_b2 = 16\n[Joystick]\nNR = 2\nuse = no\n" },
};

class SaveRoundTrip : public SafeSave, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SaveRoundTrip, EveryLineButTheToolsOwnKeepsItsBytes)
{
   write(GetParam().file);
   choose();
   std::string reason;
   ASSERT_TRUE(save_settings(file, the_dialog, reason)) << reason;
   std::string saved = slurp(file);
   EXPECT_TRUE(comparable(saved) == comparable(GetParam().saved)) << saved.substr(0, 2000);
   expect_choices_read_back();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveRoundTrip, ::testing::ValuesIn(round_trips),
                         [](const auto &info) { return std::string(info.param.name); });

#ifndef _WIN32
/* A file near the size limit, made of one piece repeated, and what a save
 * of choose()'s values makes of it: what it costs must stay a small
 * multiple of its size (Allegro keeps each line it reads in blocks of its
 * own), and nothing of it may be lost. */
struct HugeFile {
   const char *name;
   size_t size;
   std::string head, piece;
   std::string (*saved)(const HugeFile &c, size_t pieces);
};

void PrintTo(const HugeFile &c, std::ostream *os)
{
   *os << c.name;
}

std::string repeated(const std::string &piece, size_t n)
{
   std::string s;
   s.reserve(piece.size() * n);
   for (size_t i = 0; i < n; i++)
      s += piece;
   return s;
}

/* every line kept, the tool's sections after them */
std::string kept_then(const HugeFile &c, size_t n, const std::string &between)
{
   return c.head + repeated(c.piece, n) + between + chosen();
}

const HugeFile huge_files[] = {
   { "blank_lines", MAX_SETTINGS_SIZE, "", "\n", [](const HugeFile &c, size_t n) { return kept_then(c, n, ""); } },
   { "tiny_unknown_keys", 16 << 20, "", "a=\n", [](const HugeFile &c, size_t n) { return kept_then(c, n, "\n"); } },
   { "section_headers", 16 << 20, "", "[a]\n", [](const HugeFile &c, size_t n) { return kept_then(c, n, "\n"); } },
   { "wide_characters", 16 << 20, "", "\xC3\xA9=\n", [](const HugeFile &c, size_t n) { return kept_then(c, n, "\n"); } },
   { "one_line", 16 << 20, "#", "x", [](const HugeFile &c, size_t n) { return kept_then(c, n, "\n\n"); } },
   /* only the first is the tool's; the others stay as they are */
   { "the_tools_key_repeated", 16 << 20, "[Joystick]\nnr=1\n", "nr=1\n",
     [](const HugeFile &c, size_t n) {
        std::string rest = chosen();
        return "[Joystick]\nnr = 2\n" + repeated(c.piece, n) + "use = no\n\n" + rest.substr(0, rest.find("\n[Joystick]"));
     } },
   /* the tool's own line, which the save replaces */
   { "the_tools_key_on_one_line", 16 << 20, "[Graphics]\ngamma = 1.2", " ",
     [](const HugeFile &, size_t) {
        std::string rest = chosen();
        return "[Graphics]\ngamma = 1.200000\nres_x = 800\nres_y = 600\nbpp = 24\nz_buf = 15\n" + rest.substr(rest.find("\n[Sound]"));
     } },
};

/* Kilobytes of a /proc/self/status line, or -1 */
long status_kb(const char *field)
{
   std::ifstream status("/proc/self/status");
   for (std::string line; std::getline(status, line);)
      if (line.rfind(field, 0) == 0)
         return std::stol(line.substr(strlen(field)));
   return -1;
}

class HugeSave : public SafeSave, public ::testing::WithParamInterface<HugeFile> {
protected:
   /* Loads, chooses and saves in a child process, which reports the most
    * memory it held above what it held before, in bytes; -1 when the save
    * failed or the system could not tell. */
   long long peak_of_load_and_save()
   {
      int out[2];
      if (pipe(out) != 0)
         return -1;
      pid_t pid = fork();
      if (pid == 0) {
         long long peak = -1;
         long before = status_kb("VmRSS:");
         /* "5": the high-water mark starts again from what is held now */
         if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
            choose();
            std::string reason;
            bool saved = save_settings(file, the_dialog, reason);
            long most = status_kb("VmHWM:");
            if (saved && before > 0 && most > 0)
               peak = (most - before) * 1024LL;
         }
         _exit(::write(out[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
      }
      close(out[1]);
      long long peak = -1;
      if (read(out[0], &peak, sizeof peak) != sizeof peak)
         peak = -1;
      close(out[0]);
      waitpid(pid, nullptr, 0);
      return peak;
   }
};

TEST_P(HugeSave, CostsAtMostSixteenTimesItsSizeAndKeepsEveryByte)
{
   const HugeFile &c = GetParam();
   const size_t size = c.size;
   size_t pieces = (size - c.head.size()) / c.piece.size();
   std::ofstream(file, std::ios::binary) << c.head + repeated(c.piece, pieces);
   long long peak = peak_of_load_and_save();
   ASSERT_GE(peak, 0) << "the save failed, or the memory it took is unknown";
#ifndef __SANITIZE_ADDRESS__
   /* (AddressSanitizer holds on to freed memory: its figures are its own) */
   EXPECT_LE(peak, 16LL * (long long)size) << peak / (1 << 20) << " MiB";
#endif
   RecordProperty("peak_mib", (int)(peak >> 20));
   std::string saved = slurp(file);
   std::string want = c.saved(c, pieces);
   EXPECT_TRUE(saved == want) << "the saved file differs from byte " << std::mismatch(saved.begin(), saved.end(), want.begin(), want.end()).first - saved.begin() << " of " << saved.size() << " (" << want.size() << " wanted)";
}

INSTANTIATE_TEST_SUITE_P(Files, HugeSave, ::testing::ValuesIn(huge_files),
                         [](const auto &info) { return std::string(info.param.name); });

#endif

} // namespace
