#include "headless.h"
#include "safe_save.h"
#include "settings_text.h"
#include "setup.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {


std::string slurp(const std::string &file)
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
   for (std::string line; std::getline(s, line);)
      lines.push_back(line);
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
      dir = fs::temp_directory_path() / ("setup-save-" + std::to_string(getpid()));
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
     { "[Graphics]# old", "fov = 90", "[Sound]# = x", "[Net]", "port = 1" } },
   /* a section that Allegro adds at the end must not follow a line that
    * has no value without an empty line between */
   { "last_line_without_value", "[Graphics]\n[Sound]\n[Joystick]\nnr = 1\nrumble =",
     { "[Graphics]", "[Sound]", "[Joystick]", "rumble = " } },
   { "last_line_a_header", "[Joystick]\nnr = 1\n[Net]", { "[Joystick]", "[Net]" } },
   { "bracketed_key", "[Graphics]\nres_x = 640\n[S=und]\nvolume = 5\n[Net]\nport = 1\n",
     { "[Graphics]", "[S#=und]", "volume = 5", "[Net]", "port = 1" } },
   { "lower_case_headers", "[graphics]\nfov = 90\n[keyboard]\n[net]\nport = 1\n",
     { "[graphics]", "fov = 90", "[keyboard]", "[net]", "port = 1" } },
   { "nul_and_broken_utf8", "[Graphics]\nname = caf\xE9\n[Sound]\nx = a\0b\n[Net]\nport = 1\n"s,
     { "[Graphics]", "name = caf?", "[Sound]", "x = a?b", "[Net]", "port = 1" } },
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
      return "cannot create a new file beside it: Permission denied";
   }
   const char *d = dir.c_str();
   if (mount(d, d, nullptr, MS_BIND, nullptr) != 0)
      return nullptr;
   if (mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      umount2(d, MNT_DETACH);
      return nullptr;
   }
   return "Read-only file system";
}

const char *read_only_file(const fs::path &, const std::string &file)
{
   fs::permissions(file, fs::perms(0444));
   return as_root() ? "the file is read-only" : "Permission denied";
}

const char *file_is_a_folder(const fs::path &, const std::string &file)
{
   fs::remove(file);
   fs::create_directory(file);
   return "cannot read it: it is not a regular file";
}

/* A folder on a file system with no room for a second copy of the file. */
const char *full_disk(const fs::path &dir, const std::string &file)
{
   if (!as_root() || mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      return nullptr;
   std::ofstream(file, std::ios::binary) << std::string(40000, '#') << "\n[Sound]\nvolume = 7\n";
   return "cannot write the new content: No space left on device";
}

const Failure failures[] = {
   { "read_only_folder", read_only_folder },
   { "read_only_file", read_only_file },
   { "file_is_a_folder", file_is_a_folder },
   { "full_disk", full_disk },
};

class SaveFailure : public SafeSave, public ::testing::WithParamInterface<Failure> {
protected:
   void TearDown() override
   {
      umount2(dir.c_str(), MNT_DETACH);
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
   EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
   EXPECT_EQ(slurp(file), std::string(100000, '#') + "\n");
   EXPECT_EQ(folder_entries(), std::vector<std::string>{ "setup.cfg" });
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

TEST(SeparateSections, AddsOnlyTheEmptyLinesAllegroNeedsWithTheFilesOwnLineBreak)
{
   EXPECT_EQ(separate_sections("[Net]\na = 1\n[Mods]\n[Sound]\n\n[Net2]\n"),
             "[Net]\na = 1\n[Mods]\n[Sound]\n\n[Net2]\n");
   EXPECT_EQ(separate_sections("[Sound]\na = 1\n[Net]\n[Graphics]\n[Mods]\n"),
             "[Sound]\na = 1\n\n[Net]\n[Graphics]\n\n[Mods]\n");
   EXPECT_EQ(separate_sections("[Sound]\r[Net]\r"), "[Sound]\r\r[Net]\r");
   EXPECT_EQ(separate_sections("[Sound]\r\n[Net]\r\n"), "[Sound]\r\n\n[Net]\r\n");
   EXPECT_EQ(separate_sections("[Sound]\n\r[Net]"), "[Sound]\n\r\r[Net]");
   /* only the first [Sound] is where Allegro appends */
   EXPECT_EQ(separate_sections("[Sound]\n\n[Sound]\n[Net]\n"), "[Sound]\n\n[Sound]\n[Net]\n");
}

} // namespace
