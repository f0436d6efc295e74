/* The Windows build of the settings tool under Wine, on Xvfb, driven through
 * the X server like the Linux build.  Wine without a virtual desktop shows
 * the window as a plain 450x322 X window.
 *
 * Run by tools/build-windows.sh: SETUP_WINDOWS_BUILD_DIR names the folder
 * of setup.exe and setup.dat, WINEPREFIX the Wine prefix; the Linux build
 * of the tool (for the pixels to compare with) is this program's own. */
#include "setup_run.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <filesystem>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

std::string windows_dir()
{
   const char *dir = getenv("SETUP_WINDOWS_BUILD_DIR");
   return dir ? dir : "";
}

/* One X server for every run.  Wine's desktop process takes the display of
 * the first program it serves and keeps it. */
class WineSession : public ::testing::Environment {
public:
   void SetUp() override
   {
      ASSERT_FALSE(windows_dir().empty()) << "SETUP_WINDOWS_BUILD_DIR is not set";
      ASSERT_NE(getenv("WINEPREFIX"), nullptr) << "WINEPREFIX is not set";
      x = std::make_unique<XServer>();
      ASSERT_TRUE(x->ok()) << "Xvfb did not start";
      setenv("DISPLAY", x->display().c_str(), 1);
      /* Wine replaces and drops X windows of its own at any time: an X
       * error about one is no reason to end the tests */
      XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
   }
   /* A fresh Wine server and services on this display, persistent until
    * the next: services started earlier on no display or another one go,
    * and a program started after another one ended in the same session
    * showed a window it never painted. */
   static void restart_wine()
   {
      ASSERT_EQ(system("wineserver -k 2>/dev/null; wineserver -w; wineserver -p </dev/null >/dev/null 2>&1"), 0);
   }
   void TearDown() override
   {
      if (system("wineserver -k 2>/dev/null; wineserver -w") != 0) {
         /* nothing was left running */
      }
      x.reset();
   }
   static std::unique_ptr<XServer> x;
};
std::unique_ptr<XServer> WineSession::x;

const ::testing::Environment *const wine_session = ::testing::AddGlobalTestEnvironment(new WineSession);

/* The file as Allegro's writer ends lines on Windows. */
std::string crlf(const std::string &text)
{
   std::string s;
   for (char c : text)
      s += c == '\n' ? std::string("\r\n") : std::string(1, c);
   return s;
}

constexpr int POINTER_W = 12, POINTER_H = 18;   /* around the library's pointer, from its tip */
const Rgb container_black{ 75, 75, 75 };

class Wine : public ::testing::Test {
protected:
   Wine() : install({ "setup.exe", "setup.dat" }, windows_dir()) {}
   void SetUp() override { WineSession::restart_wine(); }
   void TearDown() override
   {
      if (HasFailure() && win && win->win && app && app->running()) {
         std::string file = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                            "-failure.ppm";
         win->screenshot(file);
         std::cerr << "screenshot: " << file << "\n";
      }
   }
   const std::string &display() { return WineSession::x->display(); }
   /* Starts setup.exe (of the install, or in folder) and waits until its
    * first frame shows.  Nothing here exposes the window: a frame that
    * reaches the window only when something else happens (the pointer
    * moves, a window that covered it goes) is a fault of the program.  (It
    * was one: Wine hands what is drawn on a window to the X server when a
    * thread of the program next looks at its messages; 6 of 16 starts on
    * Xvfb stayed black for over 40 s, with a window manager (openbox) as
    * without one.) */
   void start(const std::string &folder = "")
   {
      std::string dir = folder.empty() ? install.dir() : folder;
      app = std::make_unique<Process>(std::vector<std::string>{ "wine", dir + "/setup.exe" }, display(), dir);
      win = std::make_unique<XWindow>(display());
      ASSERT_TRUE(win->find(WIN_W, WIN_H, seconds(60))) << app->stderr_text();
      ASSERT_TRUE(shows([&] { return win->pixel(3, 3) == background; }, "the first frame"))
         << app->stderr_text();
      win->focus();
      ASSERT_TRUE(win->wait_taken());
   }
   /* a frame shows within a moment; 10 s leaves room for a busy machine */
   bool shows(const std::function<bool()> &pred, const std::string &what)
   {
      return win->wait_for(pred, what, seconds(10));
   }
   int finish() { return app->wait(seconds(20)); }
   void click(int x, int y) { EXPECT_TRUE(win->click(x, y)); }

   Install install;
   std::unique_ptr<Process> app;
   std::unique_ptr<XWindow> win;
};

/* The whole window, with the program's pointer drawn at one place and
 * every input before taken in. */
std::vector<Rgb> settled_pixels(XWindow &w)
{
   EXPECT_TRUE(w.move(300, 150));
   EXPECT_TRUE(w.wait_taken());
   return w.pixels(0, 0, WIN_W, WIN_H);
}

TEST_F(Wine, StartPageShowsTheSamePixelsAsTheLinuxBuild)
{
   std::vector<Rgb> linux_pixels;
   {
      Install linux_install({ "setup" });
      fs::copy_file(windows_dir() + "/setup.dat", linux_install.file("setup.dat"));
      Process linux_app(linux_install.file("setup"), display(), linux_install.dir());
      XWindow w(display(), linux_app.id());
      ASSERT_TRUE(w.find(WIN_W, WIN_H)) << linux_app.stderr_text();
      ASSERT_TRUE(w.wait_pixel(3, 3, background));
      linux_pixels = settled_pixels(w);
      w.close_request();
      EXPECT_EQ(linux_app.wait(seconds(10)), 0);
   }
   ASSERT_NO_FATAL_FAILURE(start());
   std::vector<Rgb> windows_pixels = settled_pixels(*win);
   ASSERT_EQ(windows_pixels.size(), linux_pixels.size());
   /* Each build draws the library's mouse pointer where its own mouse
    * driver last saw the pointer: apart from two pointers, every pixel is
    * the same. */
   std::vector<size_t> differ;
   for (size_t i = 0; i < windows_pixels.size(); i++)
      if (windows_pixels[i] != linux_pixels[i])
         differ.push_back(i);
   for (int pointer = 0; pointer < 2 && !differ.empty(); pointer++) {
      int tip_x = (int)(differ[0] % WIN_W), tip_y = (int)(differ[0] / WIN_W);
      std::erase_if(differ, [&](size_t i) {
         int x = (int)(i % WIN_W), y = (int)(i / WIN_W);
         return x >= tip_x - POINTER_W && x <= tip_x + POINTER_W && y >= tip_y && y <= tip_y + POINTER_H;
      });
   }
   if (!differ.empty()) {
      win->screenshot(::testing::TempDir() + "wine-start-page.ppm");
      ADD_FAILURE() << differ.size() << " pixels differ beyond the pointers, the first at " << differ[0] % WIN_W
                    << "," << differ[0] / WIN_W << ": " << windows_pixels[differ[0]] << " on Windows, "
                    << linux_pixels[differ[0]] << " on Linux; screenshot " << ::testing::TempDir()
                    << "wine-start-page.ppm";
   }
   win->close_request();
   EXPECT_EQ(finish(), 0);
}

/* The pointer drawn where a long jump took it, once: the move is not made
 * again (a second move would have the window shown anyway). */
TEST_F(Wine, APointerJumpIsDrawnWhereItLands)
{
   ASSERT_NO_FATAL_FAILURE(start());
   ASSERT_TRUE(win->move(40, 290));
   ASSERT_TRUE(win->wait_taken());
   win->pointer_to(420, 30);
   EXPECT_TRUE(win->wait_for([&] { return win->pointer_at(420, 30); }, "the pointer after the jump", seconds(10)));
   win->close_request();
   EXPECT_EQ(finish(), 0);
}

TEST_F(Wine, EnterWritesTheDefaultFile)
{
   ASSERT_NO_FATAL_FAILURE(start());
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   EXPECT_EQ(install.read("setup.cfg"), crlf(default_file));
}

TEST_F(Wine, AKeyChosenOnTheControlPageIsSaved)
{
   const int frame_x = 353, frame_y = 160;   /* right inner ring of the chooser's box */
   ASSERT_NO_FATAL_FAILURE(start());
   click(372, 16);   /* Control */
   ASSERT_TRUE(shows([&] { return win->pixel(12, 82) == Rgb{ 255, 255, 255 }; }, "the Control page"));
   click(60, 88);    /* Up */
   ASSERT_TRUE(shows([&] { return win->pixel(frame_x, frame_y) == container_black; }, "the chooser"));
   win->press("w");
   ASSERT_TRUE(shows([&] { return win->pixel(frame_x, frame_y) == background; }, "the chooser closed"));
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   EXPECT_NE(install.read("setup.cfg").find("def_up = 23\r\n"), std::string::npos) << install.read("setup.cfg");
}

/* The program finds its folder, and its files in it, by a name in UTF-16
 * that it hands on as UTF-8. */
TEST_F(Wine, RunsFromAFolderWithANonAsciiName)
{
   const std::string folder = install.dir() + "/Spiele-\xC3\x9C" "bersicht";
   fs::create_directory(folder);
   for (const char *f : { "setup.exe", "setup.dat" })
      fs::rename(install.file(f), folder + "/" + f);
   std::ofstream(folder + "/setup.cfg", std::ios::binary) << "[Sound]\r\nvolume = 42\r\n";
   ASSERT_NO_FATAL_FAILURE(start(folder));
   /* the start picture was found: not all of the page is the background grey */
   std::vector<Rgb> inside = win->pixels(7, 32, 436, 256);
   EXPECT_LT(std::count(inside.begin(), inside.end(), background), (long)inside.size() / 2);
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   std::ifstream in(folder + "/setup.cfg", std::ios::binary);
   std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   EXPECT_NE(saved.find("volume = 42\r\n"), std::string::npos) << saved;
   EXPECT_NE(saved.find("def_up = 84\r\n"), std::string::npos) << saved;
}

/* A read-only setup.cfg: the message in the window, which waits for Enter;
 * the file stays and the exit status says so. */
TEST_F(Wine, AReadOnlyFileIsToldAndKept)
{
   const std::string before = "[Sound]\r\nvolume = 42\r\n";
   install.write("setup.cfg", before);
   fs::permissions(install.file("setup.cfg"), fs::perms(0444));
   ASSERT_NO_FATAL_FAILURE(start());
   std::vector<Rgb> page = win->pixels(25, 100, 400, 122);
   win->press("Return");
   EXPECT_TRUE(shows([&] { return win->pixels(25, 100, 400, 122) != page; }, "the message"));
   /* the message stays up while the window takes further events */
   EXPECT_TRUE(win->wait_taken());
   EXPECT_TRUE(app->running()) << "the tool did not wait for the message to be read";
   win->press("Return");
   EXPECT_EQ(finish(), 1);
   EXPECT_EQ(install.read("setup.cfg"), before);
   EXPECT_NE(app->stderr_text().find("the file is read-only"), std::string::npos) << app->stderr_text();
}

/* The window's close button, and Escape: nothing is written.  (A program
 * started after one that Escape ended, in the same X session, showed a
 * window it never painted: Escape's run comes last.) */
TEST_F(Wine, LeavingWithoutSavingWritesNothing)
{
   for (bool escape : { false, true }) {
      SCOPED_TRACE(escape ? "Escape" : "close button");
      WineSession::restart_wine();
      ASSERT_NO_FATAL_FAILURE(start());
      if (escape)
         win->press("Escape");
      else
         win->close_request();
      EXPECT_EQ(finish(), 0);
      EXPECT_FALSE(install.exists("setup.cfg"));
   }
}

} // namespace
