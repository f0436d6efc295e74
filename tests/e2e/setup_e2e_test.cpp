/* The real settings tool under Xvfb, driven through the X server. */
#include "setup_run.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono;

namespace {

// With no setup.cfg present, Return must write default_file byte for byte.
TEST_F(SetupRun, EnterWritesTheFullDefaultFile)
{
   start();
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   EXPECT_EQ(install.read("setup.cfg"), default_file);
}

TEST_F(SetupRun, SaveAndExitButtonWritesTheFile)
{
   start();
   win->click(225, 305);
   EXPECT_EQ(finish(), 0);
   EXPECT_EQ(install.read("setup.cfg"), default_file);
}

/* Leaving without saving: Escape, and the window manager's close request. */
class LeaveWithoutSaving : public SetupRun, public ::testing::WithParamInterface<const char *> {
protected:
   void leave()
   {
      // GetParam gives a const char*, so it is wrapped in std::string to compare content rather
      // than pointers. Any value other than "escape" sends a close request.
      if (std::string(GetParam()) == "escape")
         win->press("Escape");
      else
         win->close_request();
   }
};

TEST_P(LeaveWithoutSaving, LeavesAnExistingFileByteIdentical)
{
   // The content holds a comment line and spacing of its own, so a whole-string compare shows that
   // leaving without saving changed nothing, not even the formatting.
   const std::string before = "[Sound]\nvolume = 7\n# mine\n";
   install.write("setup.cfg", before);
   start();
   leave();
   EXPECT_EQ(finish(), 0);
   EXPECT_EQ(install.read("setup.cfg"), before);
}

TEST_P(LeaveWithoutSaving, CreatesNoFile)
{
   start();
   leave();
   EXPECT_EQ(finish(), 0);
   EXPECT_FALSE(install.exists("setup.cfg"));
}

// Each TEST_P above runs once per value, under the Ways prefix.
INSTANTIATE_TEST_SUITE_P(Ways, LeaveWithoutSaving, ::testing::Values("escape", "close_request"));

TEST_F(SetupRun, UnknownKeysAndCommentsSurviveASavingExit)
{
   // fov and the Network section are not in default_file, and res_x and res_y here differ from its
   // 0. The substring checks show these survive the save, while "volume = 100" shows the missing
   // defaults were added.
   install.write("setup.cfg", "# written by the game\n[Graphics]\nres_x = 800\nres_y = 600\nfov = 90\n\n"
                              "[Network]\nport = 7777\n");
   start();
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   std::string after = install.read("setup.cfg");
   for (const char *line : { "# written by the game\n", "res_x = 800\nres_y = 600\n", "fov = 90\n",
                             "[Network]\nport = 7777\n", "volume = 100\n" })
      EXPECT_NE(after.find(line), std::string::npos) << line << " missing from\n" << after;
}

/* Numbers read and written with a dot, whatever the desktop's locale. */
TEST_F(SetupRun, StoredGammaAndVolumeComeBackAsTheyWere)
{
   // 1.200000 has the same six-decimal form as default_file's gamma, so an unchanged round trip
   // gives back identical text.
   install.write("setup.cfg", "[Graphics]\ngamma = 1.200000\n\n[Sound]\nvolume = 42\n");
   start();
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   std::string after = install.read("setup.cfg");
   EXPECT_NE(after.find("gamma = 1.200000\n"), std::string::npos) << after;
   EXPECT_NE(after.find("volume = 42\n"), std::string::npos) << after;
}

TEST_F(SetupRun, UsesTheFilesBesideItsExecutableFromAnotherWorkingDirectory)
{
   // elsewhere serves only as the working directory. The tool must still use install's setup.cfg,
   // and no setup.cfg may appear in elsewhere.
   Install elsewhere(std::vector<std::string>{});
   install.write("setup.cfg", "[Sound]\nvolume = 42\n");
   start(elsewhere.dir());
   win->press("Return");
   EXPECT_EQ(finish(), 0);
   EXPECT_NE(install.read("setup.cfg").find("volume = 42\n"), std::string::npos);
   EXPECT_FALSE(elsewhere.exists("setup.cfg"));
}

TEST_F(SetupRun, WithoutADisplayItSaysWhyAndFails)
{
   install.write("setup.cfg", "[Sound]\nvolume = 42\n");
   // The tool is started directly rather than through start, which waits for a window. ":4999"
   // names the display it is given.
   Process app(install.file("setup"), ":4999", install.dir());
   int status = app.wait(seconds(20));
   EXPECT_NE(status, 0);
   // Per its message, -1 means the process was still running when the 20 s ran out.
   EXPECT_NE(status, -1) << "still running";
   std::string err = app.stderr_text();
   EXPECT_NE(err.find("setup: cannot open the settings window: "), std::string::npos) << err;
   // A longer stderr than the prefix plus a newline means some reason follows the colon.
   EXPECT_GT(err.size(), std::string("setup: cannot open the settings window: \n").size()) << err;
   EXPECT_EQ(install.read("setup.cfg"), "[Sound]\nvolume = 42\n");
}

TEST_F(SetupRun, StartPageShowsThePicture)
{
   start();
   EXPECT_TRUE(shows_picture(*win));
}

TEST_F(SetupRun, PointerLeavesNoTraceOnThePicture)
{
   start();   /* leaves the pointer on the middle of the picture */
   ASSERT_TRUE(shows_picture(*win));
   /* each move returns once the pointer is drawn at its new place */
   ASSERT_TRUE(win->move(60, 250));
   ASSERT_TRUE(win->move(440, 10));
   // This 24x24 square at the centre is where start left the pointer. After two moves away, the
   // test counts on the picture there having no background grey, so any grey would be a pointer
   // trace.
   std::vector<Rgb> middle = win->pixels(WIN_W / 2 - 12, WIN_H / 2 - 12, 24, 24);
   EXPECT_EQ(std::count(middle.begin(), middle.end(), background), 0);
}

TEST_F(SetupRun, WithoutAPictureTheEmptyFrameShowsAndTheToolWorks)
{
   for (const char *content : { "", "not a data file", "ALL." }) {
      SCOPED_TRACE(content);
      // Each pass gets a fresh install holding only the setup program, so no setup.cfg from an
      // earlier pass carries over.
      Install bare({ "setup" });
      bare.write("setup.dat", content);
      Process app(bare.file("setup"), x.display(), bare.dir());
      XWindow w(x.display(), app.id());
      ASSERT_TRUE(w.find(WIN_W, WIN_H)) << app.stderr_text();
      ASSERT_TRUE(w.wait_pixel(3, 3, background));
      // Background at both 3,3 and 200,150 means the frame was painted and its inside stayed
      // empty.
      EXPECT_TRUE(w.wait_pixel(200, 150, background));
      w.settle();
      w.press("Return");
      EXPECT_EQ(app.wait(seconds(10)), 0);
      // Return must still save when the picture could not be used.
      EXPECT_TRUE(bare.exists("setup.cfg"));
   }
}

} // namespace
