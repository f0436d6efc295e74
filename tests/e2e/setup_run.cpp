/*
 * Shared fixture and helpers for the end-to-end tests. SetupRun::start notes setup.cfg's group and
 * mode, launches the tool on the Xvfb display and waits for its painted window. finish waits for
 * the exit and checks that a save kept that group and mode. TearDown saves a screenshot when a
 * test has failed and the tool is still running. shows_picture and shows_text compare window
 * pixels with the background grey, or with text drawn locally in Allegro's font, and eventually
 * retries an assertion until it holds or time runs out.
 */
#include "setup_run.h"
#include <algorithm>
#include <allegro.h>
#include <cstring>
#include <iostream>
#include <clocale>
#include <sys/stat.h>
#include <string>

using namespace std::chrono;

// A save with no earlier setup.cfg must write exactly this, and tests compare whole files with it,
// so its order, spacing and blank lines all count.
const char *const default_file =
   "[Graphics]\nres_x = 0\nres_y = 0\nbpp = 0\nz_buf = 0\ngamma = 1.000000\n\n"
   "[Sound]\nmusic = yes\nsfx = yes\nvolume = 100\n\n"
   "[Keyboard]\nuse = no\ndef_up = 84\ndef_down = 85\ndef_left = 82\ndef_right = 83\n"
   "def_b1 = 106\ndef_b2 = 104\n\n"
   "[Joystick]\nuse = no\nnr = 0\n";

/* Under SETUP_TEST_COMMA_LOCALE the programs run with the decimal-comma
 * locale that LC_ALL names; a run without it would prove nothing.  Looked
 * at once, through setlocale: glibc's newlocale keeps a few bytes of a
 * locale found through LOCPATH for good, which LeakSanitizer reports. */
bool comma_locale_as_asked()
{
   // The static lambda runs only on the first call, so setlocale is used once per process. Without
   // SETUP_TEST_COMMA_LOCALE any locale passes.
   static const bool comma = [] {
      if (!getenv("SETUP_TEST_COMMA_LOCALE"))
         return true;
      // The name is copied because the string that setlocale returns may be overwritten by the
      // next call. Restoring it afterwards leaves the test process's own locale as it was.
      std::string before = setlocale(LC_ALL, nullptr);
      // If LC_ALL names a locale that cannot be loaded, setlocale returns null and found is false.
      // Otherwise the decimal point must be exactly ",".
      bool found = setlocale(LC_ALL, "") && strcmp(localeconv()->decimal_point, ",") == 0;
      setlocale(LC_ALL, before.c_str());
      return found;
   }();
   return comma;
}

void SetupRun::SetUp()
{
   ASSERT_TRUE(x.ok()) << "Xvfb did not start";
   ASSERT_TRUE(comma_locale_as_asked()) << "LC_ALL names no decimal-comma locale";
}

void screenshot_if_failed(XWindow *win, Process *app)
{
   /* a picture of what went wrong, while the window is still there */
   if (::testing::Test::HasFailure() && win && win->win && app && app->running()) {
      std::string file = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                         "-failure.ppm";
      win->screenshot(file);
      std::cerr << "screenshot: " << file << "\n";
   }
}

void SetupRun::TearDown()
{
   // TearDown runs before the fixture's members are destroyed, so the window and the process still
   // exist here.
   screenshot_if_failed(win.get(), app.get());
}

void SetupRun::start(const std::string &cwd)
{
   struct stat st;
   // cfg_group changes only when the file exists before the run. Otherwise it stays -1 and finish
   // skips the check.
   if (stat(install.file("setup.cfg").c_str(), &st) == 0) {
      cfg_group = st.st_gid;
      // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the
      // file-type bits of st_mode.
      cfg_mode = st.st_mode & 07777;
   }
   app = std::make_unique<Process>(install.file("setup"), x.display(), cwd.empty() ? install.dir() : cwd, env, true);
   win = std::make_unique<XWindow>(x.display(), app->id());
   // A failed ASSERT here returns only from start. The calling test carries on, and its later
   // steps then fail.
   ASSERT_TRUE(win->find(WIN_W, WIN_H)) << app->stderr_text();
   /* the page frame's inside and the background are painted */
   ASSERT_TRUE(win->wait_pixel(3, 3, background));
   win->settle();
}

int SetupRun::finish()
{
   int status = app->wait(seconds(10));
   /* a save leaves the file to its group with its permissions, so that the
    * others can save too */
   struct stat st;
   // The check runs only when the file existed at start and still exists after the exit.
   if (cfg_group != (gid_t)-1 && stat(install.file("setup.cfg").c_str(), &st) == 0) {
      EXPECT_EQ(st.st_gid, cfg_group);
      EXPECT_EQ(st.st_mode & 07777, cfg_mode);
   }
   return status;
}

::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()> &check,
                                      milliseconds timeout)
{
   ::testing::AssertionResult last = ::testing::AssertionFailure();
   // last is assigned inside the predicate. After a timeout it therefore holds check's final
   // failure with its own message, not a generic one.
   XWindow::wait_until([&] { return bool(last = check()); }, timeout);
   return last;
}

bool shows_picture(XWindow &win)
{
   return win.wait_for([&] {
      std::vector<Rgb> inside = win.pixels(7, 32, 436, 256);
      // The picture counts as shown when fewer than half of the pixels are background. The area is
      // 436*256 = 111616 pixels, so fewer than 55808 may be grey.
      return std::count(inside.begin(), inside.end(), background) < (long)inside.size() / 2;
   }, "the start picture");
}

std::vector<bool> text_ink(const std::string &text)
{
   static bool started = false;
   // Allegro is installed once, with SYSTEM_NONE, since drawing into a memory bitmap needs no
   // display.
   if (!started) {
      install_allegro(SYSTEM_NONE, &errno, atexit);
      started = true;
   }
   // With 32-bit depth, makecol gives exact colours, so comparing getpixel with black is exact.
   set_color_depth(32);
   int w = text_length(font, text.c_str()), h = text_height(font);
   BITMAP *bmp = create_bitmap(w, h);
   clear_to_color(bmp, makecol(255, 255, 255));
   // A background of -1 draws transparently, so only glyph pixels turn from white to black.
   textout_ex(bmp, font, text.c_str(), 0, 0, makecol(0, 0, 0), -1);
   std::vector<bool> ink;
   // Rows come in order, giving w*h entries where the pixel at x,y sits at index y*w+x.
   for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
         ink.push_back(getpixel(bmp, x, y) == makecol(0, 0, 0));
   destroy_bitmap(bmp);
   return ink;
}

::testing::AssertionResult shows_text(XWindow &win, const std::string &text, int x0, int y, int cells,
                                      Align align)
{
   // Each character is taken as 8x8 pixels, so ink is read with a row width of 8 per character.
   const int cell = 8, h = 8;
   int w = cells * cell;
   int tw = (int)text.size() * cell;
   // Example: with 10 cells and "42", w=80 and tw=16, so right alignment starts the text at 64 and
   // left alignment at 0.
   int start = align == Align::right ? w - tw : 0;
   std::vector<bool> ink = text_ink(text);
   std::vector<Rgb> shown = win.pixels(x0, y, w, h);
   if (shown.size() != (size_t)(w * h))
      return ::testing::AssertionFailure() << "\"" << text << "\": the window is gone";
   for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++) {
         int ti = i - start;
         // Pixels outside the text's span, on either side, must be the background grey.
         bool want_ink = ti >= 0 && ti < tw && ink[(size_t)(j * tw + ti)];
         Rgb want = want_ink ? Rgb{ 0, 0, 0 } : background;
         if (shown[(size_t)(j * w + i)] != want)
            return ::testing::AssertionFailure()
                   << "\"" << text << "\": " << shown[(size_t)(j * w + i)] << " at " << x0 + i << "," << y + j;
      }
   return ::testing::AssertionSuccess();
}
