/*
 * Tests how load_cfg and save_cfg move settings between setup.cfg and the rows of the_dialog,
 * through each row's d2 position and D_SELECTED flag. Each test starts from freshly restored rows
 * and an empty folder made per process. load() writes the given text, points the config at it and
 * loads it. save() stores the rows, flushes the file and reads it back with Allegro's line ends
 * shown as "\n". The cases cover the defaults, odd hand-written values, exact flag text, gamma
 * round trips, number texts matching Allegro's own writer, positions that keep the file's value,
 * and lines the tool does not know.
 */
#include "headless.h"
#include "platform.h"
#include "platform_files.h"
#include "pristine_rows.h"
#include "settings_text.h"
#include "dialog_rows.h"
#include "settings.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
   void SetUp() override
   {
      headless_start();
      restore_the_dialog();   /* every case loads into fresh rows */
      // The process id in the folder name keeps test processes running at the same time from
      // sharing a file.
      dir = fs::temp_directory_path() / ("setup-cfg-" + std::to_string(getpid()));
      fs::create_directories(dir);
      file = (dir / "setup.cfg").string();
      // Removing any leftover file makes every test start with no setup.cfg.
      fs::remove(file);
   }
   void TearDown() override
   {
      set_config_data("", 0);   // let go of the file before it is removed
      fs::remove_all(dir);
   }
   void load(const std::string &content)
   {
      // Writing in binary keeps the bytes exactly as given, and the temporary stream closes the
      // file at the end of the statement, before set_config_file reads it.
      std::ofstream(file, std::ios::binary) << content;
      set_config_file(file.c_str());
      load_cfg(the_dialog);
   }
   /* The file as Allegro's writer wrote it, each of its line ends
    * (CONFIG_LINE_END on this system) read as "\n". */
   std::string save()
   {
      // The flush puts the saved settings on disk before the file is read back below.
      save_cfg(the_dialog);
      flush_config_file();
      std::ifstream in(file, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      const std::string text = s.str(), eol = CONFIG_LINE_END;
      std::string lines;
      // Each CONFIG_LINE_END sequence becomes one '\n', so with "\r\n" the text "a\r\nb" reads as
      // "a\nb"; a '\n' that is not part of such a sequence is reported. Where the line end is "\n"
      // itself, every '\n' matches and nothing is reported.
      for (size_t i = 0; i < text.size();) {
         if (text.compare(i, eol.size(), eol) == 0) {
            lines += '\n';
            i += eol.size();
            continue;
         }
         EXPECT_NE(text[i], '\n') << "a line end unlike Allegro's at byte " << i;
         lines += text[i++];
      }
      return lines;
   }
   bool selected(int row) { return the_dialog[row].flags & D_SELECTED; }
   int d2(int row) { return the_dialog[row].d2; }
   fs::path dir;
   std::string file;
};

const char *const default_file =
   "[Graphics]\n"
   "res_x = 0\n"
   "res_y = 0\n"
   "bpp = 0\n"
   "z_buf = 0\n"
   "gamma = 1.000000\n"
   "\n"
   "[Sound]\n"
   "music = yes\n"
   "sfx = yes\n"
   "volume = 100\n"
   "\n"
   "[Keyboard]\n"
   "use = no\n"
   "def_up = 84\n"
   "def_down = 85\n"
   "def_left = 82\n"
   "def_right = 83\n"
   "def_b1 = 106\n"
   "def_b2 = 104\n"
   "\n"
   "[Joystick]\n"
   "use = no\n"
   "nr = 0\n";

TEST_F(SettingsFile, NoFileGivesDefaultsAndSavingCreatesTheFullFileInOrder)
{
   // set_config_file is called directly instead of load(), so no file exists when the defaults are
   // read.
   set_config_file(file.c_str());
   load_cfg(the_dialog);
   EXPECT_EQ(d2(ROW_RESOLUTION), 0);
   EXPECT_EQ(d2(ROW_COLORS), 0);
   EXPECT_EQ(d2(ROW_ZBUFFER), 0);
   EXPECT_EQ(d2(ROW_GAMMA), 50);
   EXPECT_EQ(d2(ROW_VOLUME), 100);
   EXPECT_TRUE(selected(ROW_MUSIC));
   EXPECT_TRUE(selected(ROW_EFFECTS));
   EXPECT_FALSE(selected(ROW_KEYBOARD));
   EXPECT_FALSE(selected(ROW_JOYSTICK));
   // The first joystick-number row is selected by default, which is what saves as "nr = 0".
   EXPECT_TRUE(selected(ROW_JOYSTICK_NR_FIRST));
   const int keys[] = { 84, 85, 82, 83, 106, 104 };
   for (int i = 0; i < ACTION_COUNT; i++)
      EXPECT_EQ(key_defs[i], keys[i]);
   EXPECT_EQ(save(), default_file);
}

/* One hand-written file, what it loads as, and the line a saving exit
 * writes for it. */
struct LoadCase {
   // Also becomes the suffix of the test's name, through the naming lambda given to
   // INSTANTIATE_TEST_SUITE_P.
   const char *name;
   const char *file;
   int row;              /* row whose d2 is checked, or -1 */
   int d2;
   const char *saved;    /* a line the saved file must hold, or "" */
};

// Gamma loads as gamma × 100 − 50, for example 0.57 gives 7 and 1.2 gives 70, and values outside 0
// to 100 are kept as they are: 200 gives 19950.
const LoadCase load_cases[] = {
   { "odd_resolution_pair", "[Graphics]\nres_x = 640\nres_y = 600\n", ROW_RESOLUTION, 0, "res_y = 0\n" },
   { "half_resolution_pair", "[Graphics]\nres_x = 0\nres_y = 480\n", ROW_RESOLUTION, 0, "res_x = 0\n" },
   { "known_resolution", "[Graphics]\nres_x = 1280\nres_y = 1024\n", ROW_RESOLUTION, 4, "res_y = 1024\n" },
   { "bpp_8", "[Graphics]\nbpp = 8\n", ROW_COLORS, 0, "bpp = 0\n" },
   { "bpp_24", "[Graphics]\nbpp = 24\n", ROW_COLORS, 3, "bpp = 24\n" },
   { "z_buf_32", "[Graphics]\nz_buf = 32\n", ROW_ZBUFFER, 4, "z_buf = 32\n" },
   { "gamma_0_57", "[Graphics]\ngamma = 0.570000\n", ROW_GAMMA, 7, "gamma = 0.570000\n" },
   { "gamma_1_2", "[Graphics]\ngamma = 1.200000\n", ROW_GAMMA, 70, "gamma = 1.200000\n" },
   { "gamma_0_2_unclamped", "[Graphics]\ngamma = 0.2\n", ROW_GAMMA, -30, "gamma = 0.200000\n" },
   { "gamma_2_unclamped", "[Graphics]\ngamma = 2.0\n", ROW_GAMMA, 150, "gamma = 2.000000\n" },
#ifdef _WIN32
   /* Windows' C library reads "nan" as 0, for the game as for the tool */
   { "gamma_not_a_number", "[Graphics]\ngamma = nan\n", ROW_GAMMA, -50, "gamma = 0.000000\n" },
#else
   { "gamma_not_a_number", "[Graphics]\ngamma = nan\n", ROW_GAMMA, 50, "gamma = 1.000000\n" },
#endif
   { "volume_150_unclamped", "[Sound]\nvolume = 150\n", ROW_VOLUME, 150, "volume = 150\n" },
   /* values the slider's int arithmetic can't take load as the default */
   { "volume_99999_takes_the_default", "[Sound]\nvolume = 99999\n", ROW_VOLUME, 100, "volume = 100\n" },
   { "volume_below_int_takes_the_default", "[Sound]\nvolume = -2147483648\n", ROW_VOLUME, 100, "volume = 100\n" },
   { "gamma_1e9_takes_the_default", "[Graphics]\ngamma = 1e9\n", ROW_GAMMA, 50, "gamma = 1.000000\n" },
   { "gamma_200_unclamped", "[Graphics]\ngamma = 200\n", ROW_GAMMA, 19950, "gamma = 200.000000\n" },
   { "music_capital_yes", "[Sound]\nmusic = Yes\n", -1, 0, "music = no\n" },
   /* the file reader trims blanks around a value */
   { "sfx_trailing_blank", "[Sound]\nsfx = yes \n", -1, 0, "sfx = yes\n" },
   { "key_code_500", "[Keyboard]\ndef_up = 500\n", -1, 0, "def_up = 500\n" },
   { "nr_7_stays", "[Joystick]\nnr = 7\n", -1, 0, "nr = 7\n" },
};

class SettingsLoad : public SettingsFile, public ::testing::WithParamInterface<LoadCase> {};

// With row −1 only the saved line is checked; the load must still write that line back.
TEST_P(SettingsLoad, LoadsAndSavesBack)
{
   const LoadCase &c = GetParam();
   load(c.file);
   if (c.row >= 0) {
      EXPECT_EQ(d2(c.row), c.d2);
   }
   std::string saved = save();
   EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoad, ::testing::ValuesIn(load_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Only the exact text "yes" selects a flag, so "Yes" and "yes1" both load as off. "nr = 7" has no
// row among the four number rows, so none of them is selected.
TEST_F(SettingsFile, FlagsFollowTheExactTextYes)
{
   load("[Sound]\nmusic = Yes\nsfx = yes1\n[Keyboard]\nuse = yes\n[Joystick]\nuse = yes\nnr = 7\n");
   EXPECT_FALSE(selected(ROW_MUSIC));
   EXPECT_FALSE(selected(ROW_EFFECTS));
   EXPECT_TRUE(selected(ROW_KEYBOARD));
   EXPECT_TRUE(selected(ROW_JOYSTICK));
   for (int n = 0; n < 4; n++)
      EXPECT_FALSE(selected(ROW_JOYSTICK_NR_FIRST + n));
}

// The rows are restored between saving and loading, so every position checked comes from the file
// rather than from the rows left by the save.
TEST_F(SettingsFile, GammaSurvivesSaveAndLoadAtEveryPosition)
{
   for (int pos = 0; pos <= 100; pos++) {
      restore_the_dialog();
      set_config_file(file.c_str());
      the_dialog[ROW_GAMMA].d2 = pos;
      save();
      restore_the_dialog();
      set_config_file(file.c_str());
      load_cfg(the_dialog);
      EXPECT_EQ(d2(ROW_GAMMA), pos);
   }
}

/* A save makes the file's lines itself: each text as Allegro's writer
 * makes it, also at positions that only a hand-edited file gives. */
TEST_F(SettingsFile, SavedTextsAreThoseOfAllegrosWriter)
{
   // Looks up a key's text among the values to save, giving "(none)" when it is missing, so that a
   // missing key fails the comparison instead of matching an empty string.
   auto saved = [](const char *key) {
      for (const Setting &v : values_to_save(the_dialog))
         if (v.key == key)
            return v.text;
      return std::string("(none)");
   };
   for (int pos : { -20000, -51, -50, -1, 0, 1, 33, 50, 99, 100, 101, 1234, 20000 }) {
      the_dialog[ROW_GAMMA].d2 = pos;
      the_dialog[ROW_VOLUME].d2 = pos;
      // Emptying the in-memory config leaves get_config_string with only the two values written
      // just below.
      set_config_data("", 0);
      {
         NumbersWithDot dot;
         // The same formula the file uses: position 33 writes 0.83 and −20000 writes a large
         // negative gamma, so the tool's text must equal Allegro's formatting of that float.
         set_config_float("Graphics", "gamma", (float)(pos + 50) * 0.01f);
      }
      set_config_int("Sound", "volume", pos);
      EXPECT_EQ(saved("gamma"), get_config_string("Graphics", "gamma", "")) << pos;
      EXPECT_EQ(saved("volume"), get_config_string("Sound", "volume", "")) << pos;
   }
}

TEST_F(SettingsFile, PositionsOutsideTheTablesWriteNothing)
{
   // Resolution −1, colors 5 and no selected joystick number each have no entry to write, so the
   // values loaded from the file stay in it.
   load("[Graphics]\nres_x = 800\nres_y = 600\nbpp = 16\n[Joystick]\nnr = 2\n");
   the_dialog[ROW_RESOLUTION].d2 = -1;
   the_dialog[ROW_COLORS].d2 = 5;
   for (int n = 0; n < 4; n++)
      the_dialog[ROW_JOYSTICK_NR_FIRST + n].flags &= ~D_SELECTED;
   std::string saved = save();
   EXPECT_NE(saved.find("res_x = 800\nres_y = 600\n"), std::string::npos) << saved;
   EXPECT_NE(saved.find("bpp = 16\n"), std::string::npos) << saved;
   EXPECT_NE(saved.find("nr = 2\n"), std::string::npos) << saved;
}

TEST_F(SettingsFile, LastSelectedJoystickNumberWins)
{
   load("");
   // With rows 1 and 3 both selected, the later one decides the number that is written.
   the_dialog[ROW_JOYSTICK_NR_FIRST + 1].flags |= D_SELECTED;
   the_dialog[ROW_JOYSTICK_NR_FIRST + 3].flags |= D_SELECTED;
   EXPECT_NE(save().find("nr = 3\n"), std::string::npos);
}

TEST_F(SettingsFile, UnknownKeysAndCommentsStay)
{
   // A comment, an unknown key in a known section, and a whole unknown section must all survive a
   // save.
   load("# the game's own\n[Graphics]\nres_x = 800\nres_y = 600\nfov = 90\n\n[Net]\nport = 7777\n");
   std::string saved = save();
   for (const char *line : { "# the game's own\n", "fov = 90\n", "[Net]\n", "port = 7777\n" })
      EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
}

} // namespace
