/* The real settings tool given hostile files and folders, a failing save
 * and a close request at a bad moment. */
#include "setup_run.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/stat.h>

using namespace std::chrono;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

std::string random_bytes(size_t n, unsigned seed)
{
   std::mt19937 gen(seed);
   std::string s(n, '\0');
   for (char &c : s)
      c = (char)(gen() & 0xFF);
   return s;
}

/* The lines of one section: from its header to the next header. */
std::string section(const std::string &file, const std::string &header)
{
   size_t at = file.find(header + "\n");
   if (at == std::string::npos)
      return "";
   size_t from = at + header.size() + 1;
   size_t end = file.find("\n[", from);
   return file.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

class Hostile : public ::testing::Test {
protected:
   void SetUp() override { ASSERT_TRUE(x.ok()) << "Xvfb did not start"; }
   void TearDown() override { screenshot_if_failed(win.get(), app.get()); }

   /* Starts the tool from the given folder (default: the install) and waits
    * for its first painted frame. */
   void start(const std::string &folder = "", const std::vector<std::string> &env = {})
   {
      std::string dir = folder.empty() ? install.dir() : folder;
      app = std::make_unique<Process>(dir + "/setup", x.display(), dir, env);
      win = std::make_unique<XWindow>(x.display(), app->id());
      ASSERT_TRUE(win->find(WIN_W, WIN_H)) << app->stderr_text();
      ASSERT_TRUE(win->wait_pixel(3, 3, background));
      win->settle();
   }
   /* The window answers: the Sound tab replaces the start page. */
   void expect_window_works()
   {
      std::vector<Rgb> start_page = win->pixels(7, 32, 436, 256);
      win->click(225, 16);
      EXPECT_TRUE(XWindow::wait_until([&] { return win->pixels(7, 32, 436, 256) != start_page; }))
         << app->stderr_text();
      win->move(WIN_W / 2, 200);
   }
   int save_and_exit()
   {
      win->press("Return");
      return app->wait(seconds(20));
   }
   /* A folder whose full name is about length bytes, made of names of up to
    * 200 bytes, holding the program and its picture. */
   std::string deep_folder(size_t length)
   {
      std::string dir = install.dir();
      for (int n = 0; dir.size() < length; n++) {
         dir += '/';
         dir.append(std::min<size_t>(200, std::max<size_t>(1, length - dir.size())), (char)('a' + n % 26));
      }
      fs::create_directories(dir);
      for (const char *f : { "setup", "setup.dat" })
         fs::copy_file(install.file(f), dir + "/" + f);
      return dir;
   }

   XServer x;
   Install install;
   std::unique_ptr<Process> app;
   std::unique_ptr<XWindow> win;
};

/* setup.cfg, each with what a saving exit must leave in the file. */
struct CfgCase {
   const char *name;
   std::string content;
   std::vector<std::pair<std::string, std::string>> in_section;   /* header, line */
   std::vector<std::string> kept;                                    /* lines, in order */
};

/* the case's name in test listings, not its bytes */
void PrintTo(const CfgCase &c, std::ostream *os)
{
   *os << c.name;
}

std::string many_keys()
{
   std::string s = "[Net]\n";
   for (int i = 0; i < 100000; i++)
      s.append("k").append(std::to_string(i)).append(" = ").append(std::to_string(i)).append("\n");
   return s + "[Sound]\nvolume = 42\n";
}

const std::string long_line = "# " + std::string(1 << 20, 'x');

const CfgCase cfg_cases[] = {
   { "binary_garbage", random_bytes(65536, 7), { { "[Sound]", "volume = 100" } }, {} },
   { "nul_bytes", "[Sound]\nvolume = 42\0junk\n# a\0b\n"s, { { "[Sound]", "volume = 42" } }, { "# a\0b"s } },
   { "line_of_1_mib", long_line + "\n[Sound]\nvolume = 42\n", { { "[Sound]", "volume = 42" } }, { long_line } },
   { "keys_100000", many_keys(), { { "[Sound]", "volume = 42" } }, { "[Net]", "k0 = 0", "k99999 = 99999" } },
   { "duplicate_sections_and_keys", "[Sound]\nvolume = 42\nvolume = 7\n[Graphics]\n[sound]\nsfx = no\n",
     { { "[Sound]", "volume = 42" }, { "[sound]", "sfx = no" }, { "[Graphics]", "res_y = 0" } },
     { "volume = 7" } },
   /* Allegro's reader takes 2^40 and -2^40 as long and gives the int 0 */
   { "numbers_beyond_int", "[Sound]\nvolume = 1099511627776\n[Keyboard]\ndef_up = -1099511627776\n",
     { { "[Sound]", "volume = 0" }, { "[Keyboard]", "def_up = 0" } }, {} },
   /* values the sliders' int arithmetic can't take: the defaults instead */
   { "values_beyond_the_sliders", "[Graphics]\ngamma = 1e9\n[Sound]\nvolume = 99999\n",
     { { "[Graphics]", "gamma = 1.000000" }, { "[Sound]", "volume = 100" } }, {} },
   /* sections not separated by empty lines: Allegro alone puts res_y and
    * music under [Joystick] */
   { "packed_sections", "[Graphics]\nres_x = 640\n[Sound]\nvolume = 42\n[Joystick]\nuse = no\n",
     { { "[Graphics]", "res_y = 0" }, { "[Sound]", "music = yes" }, { "[Joystick]", "nr = 0" } }, {} },
};

class HostileCfg : public Hostile, public ::testing::WithParamInterface<CfgCase> {};

TEST_P(HostileCfg, TheWindowWorksAndASaveKeepsEveryLineWithKeysInTheirSections)
{
   const CfgCase &c = GetParam();
   install.write("setup.cfg", c.content);
   start();
   expect_window_works();
   EXPECT_EQ(save_and_exit(), 0) << app->stderr_text();
   std::string saved = install.read("setup.cfg");
   for (const auto &[header, line] : c.in_section)
      EXPECT_NE(section(saved, header).find(line + "\n"), std::string::npos) << header << ": " << line;
   size_t at = 0;
   for (const std::string &line : c.kept) {
      at = saved.find(line + "\n", at);
      EXPECT_NE(at, std::string::npos) << line.substr(0, 40);
   }
   EXPECT_EQ(std::distance(fs::directory_iterator(install.dir()), fs::directory_iterator()), 3)
      << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileCfg, ::testing::ValuesIn(cfg_cases),
                         [](const auto &info) { return std::string(info.param.name); });

/* setup.dat; whether its first object shows as the start picture, and
 * whether the check turned it away (with a message on stderr). */
struct DatCase {
   const char *name;
   std::string content;
   bool picture;
   bool turned_away;
};

/* the case's name in test listings, not its bytes */
void PrintTo(const DatCase &c, std::ostream *os)
{
   *os << c.name;
}

std::string be32(uint32_t v)
{
   return { (char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v };
}

std::string one_object(const char *type, const std::string &data)
{
   return "slh.ALL."s + be32(1) + type + be32((uint32_t)data.size()) + be32((uint32_t)data.size()) + data;
}

std::string shipped_dat()
{
   Install shipped;
   return shipped.read("setup.dat");
}

const DatCase dat_cases[] = {
   { "empty", "", false, true },
   { "cut_after_12_bytes", shipped_dat().substr(0, 12), false, true },
   { "cut_after_30_bytes", shipped_dat().substr(0, 30), false, true },
   { "cut_after_1000_bytes", shipped_dat().substr(0, 1000), false, true },
   { "random", "slh.ALL."s + random_bytes(4096, 11), false, true },
   { "first_object_not_a_bitmap", one_object("DATA", "not a picture"), false, true },
   /* 24-bit, one red pixel */
   { "bitmap_1_by_1", one_object("BMP ", "\x00\x18\x00\x01\x00\x01\xFF\x00\x00"s), true, false },
   /* a game's own file: the picture, then a font, a sample, a nested data
    * file claiming more than it holds, and bytes after the last object */
   { "bitmap_then_other_objects",
     "slh.ALL."s + be32(4) + one_object("BMP ", "\x00\x18\x00\x01\x00\x01\xFF\x00\x00"s).substr(12) +
        one_object("FONT", "\x00\x08"s).substr(12) + one_object("SAMP", "\x00\x08\x00"s).substr(12) +
        one_object("FILE", "ALL."s + be32(1000)).substr(12) + "trailing",
     true, false },
};

class HostileDat : public Hostile, public ::testing::WithParamInterface<DatCase> {};

TEST_P(HostileDat, TheEmptyFrameOrThePictureShowsAndTheToolWorks)
{
   const DatCase &c = GetParam();
   install.write("setup.dat", c.content);
   start();
   if (c.picture) {
      EXPECT_TRUE(win->wait_pixel(7, 32, Rgb{ 255, 0, 0 }));
      EXPECT_EQ(win->pixel(8, 32), background);
   }
   else
      EXPECT_TRUE(win->wait_pixel(7, 32, background));
   EXPECT_EQ(app->stderr_text().find("the start picture is not shown") != std::string::npos, c.turned_away)
      << app->stderr_text();
   EXPECT_EQ(win->pixel(200, 150), background);
   expect_window_works();
   EXPECT_EQ(save_and_exit(), 0);
   EXPECT_NE(section(install.read("setup.cfg"), "[Sound]").find("volume = 100\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileDat, ::testing::ValuesIn(dat_cases),
                         [](const auto &info) { return std::string(info.param.name); });

/* Allegro reads the program's own name into 1024 bytes and re-encodes
 * bytes above 127; the tool must still find its files. */
class LongFolder : public Hostile, public ::testing::WithParamInterface<size_t> {};

TEST_P(LongFolder, TheFilesBesideTheProgramAreUsed)
{
   std::string dir = deep_folder(GetParam());
   ASSERT_GE(dir.size(), GetParam());
   std::ofstream(dir + "/setup.cfg") << "[Sound]\nvolume = 42\n";
   start(dir);
   EXPECT_TRUE(shows_picture(*win)) << "the empty frame, not the shipped picture";
   EXPECT_EQ(save_and_exit(), 0) << app->stderr_text();
   std::ifstream in(dir + "/setup.cfg");
   std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   EXPECT_NE(section(saved, "[Sound]").find("volume = 42\n"), std::string::npos) << saved;
   EXPECT_NE(saved.find("[Graphics]\nres_x = 0\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongFolder, ::testing::Values(300, 4000));

/* Under a locale that isn't UTF-8 Allegro takes file names for ASCII and
 * turns each byte above 127 into '^' on the way to the system. */
TEST_F(Hostile, AFolderWithANonAsciiNameWorks)
{
   std::string dir = install.dir() + "/caf\xC3\xA9 \xE6\xBC\xA2";
   fs::create_directory(dir);
   for (const char *f : { "setup", "setup.dat" })
      fs::copy_file(install.file(f), dir + "/" + f);
   std::ofstream(dir + "/setup.cfg") << "[Sound]\nvolume = 42\n";
   start(dir, { "LC_ALL=C", "LANG=C" });
   EXPECT_TRUE(shows_picture(*win)) << "no picture: " << app->stderr_text();
   EXPECT_EQ(save_and_exit(), 0) << app->stderr_text();
   std::ifstream in(dir + "/setup.cfg");
   std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   EXPECT_NE(saved.find("volume = 42\n"), std::string::npos);
   EXPECT_NE(saved.find("[Graphics]\n"), std::string::npos);
}

TEST_F(Hostile, AFolderTooLongForItsFilesIsRefusedWithAMessage)
{
   std::string dir = deep_folder(4080);
   Process tool(dir + "/setup", x.display(), dir);
   EXPECT_EQ(tool.wait(seconds(10)), 1);
   EXPECT_NE(tool.stderr_text().find("setup: cannot start: the program's folder has too long a name"),
             std::string::npos)
      << tool.stderr_text();
}

/* A save that fails is told in the window, which waits for Enter; the old
 * file stays and the exit status says so. */
TEST_F(Hostile, AFailedSaveIsToldAndTheFileKept)
{
   const std::string before = "[Sound]\nvolume = 42\n";
   install.write("setup.cfg", before);
   fs::permissions(install.file("setup.cfg"), fs::perms(0444));
   start();
   std::vector<Rgb> page = win->pixels(25, 100, 400, 122);
   win->press("Return");
   EXPECT_TRUE(win->wait_for([&] { return win->pixels(25, 100, 400, 122) != page; }, "the message"));
   /* it must not end by itself: give it a second to do so */
   EXPECT_EQ(app->wait(seconds(1)), -1) << "the tool did not wait for the message to be read";
   if (getenv("SETUP_E2E_SCREENSHOTS"))
      win->screenshot(std::string(getenv("SETUP_E2E_SCREENSHOTS")) + "/failed-save.ppm");
   win->press("Return");
   EXPECT_EQ(app->wait(seconds(10)), 1);
   EXPECT_EQ(install.read("setup.cfg"), before);
   EXPECT_NE(app->stderr_text().find("the file is read-only"), std::string::npos) << app->stderr_text();
}

/* The window's close request while the key chooser waits: the chooser
 * keeps waiting for its key; after it, the window closes without saving. */
TEST_F(Hostile, ACloseRequestWhileTheChooserWaitsClosesWithoutSaving)
{
   start();
   const Rgb container_black{ 75, 75, 75 };
   const int frame_x = 353, frame_y = 160;   /* right inner ring of the chooser's box */
   win->click(372, 16);   /* Control */
   ASSERT_TRUE(win->wait_pixel(12, 82, Rgb{ 255, 255, 255 })) << "no Control page";   /* the Up button's bevel */
   win->click(60, 88);    /* Up */
   ASSERT_TRUE(win->wait_pixel(frame_x, frame_y, container_black)) << "no chooser";
   win->close_request();
   ASSERT_TRUE(win->wait_taken());
   /* the chooser must go on waiting: give it a second to stop */
   EXPECT_FALSE(XWindow::wait_until([&] { return !app->running() || win->pixel(frame_x, frame_y) != container_black; },
                                    seconds(1)))
      << "the chooser stopped waiting";
   win->press("w");
   EXPECT_EQ(app->wait(seconds(10)), 0);
   EXPECT_FALSE(install.exists("setup.cfg"));
}

} // namespace
