/* One run of the settings tool on a private X server, from a fresh install
 * folder. */
#ifndef SETUP_RUN_H
#define SETUP_RUN_H

#include "x_session.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

constexpr int WIN_W = 450, WIN_H = 322;
const Rgb background{ 216, 216, 216 };

extern const char *const default_file;

class SetupRun : public ::testing::Test {
protected:
   void SetUp() override;
   void TearDown() override;

   /* Starts the tool (from cwd, default: its own folder; env added to its
    * environment) and waits until its first frame is painted and it takes
    * input. */
   void start(const std::string &cwd = "");
   /* Waits for the tool to end; its exit status. */
   int finish();

   /* "NAME=value" entries added to the tool's environment by start */
   std::vector<std::string> env;
   XServer x;
   Install install;
   std::unique_ptr<Process> app;
   std::unique_ptr<XWindow> win;
   /* setup.cfg's group and mode when the tool started; gid -1 when missing */
   gid_t cfg_group = (gid_t)-1;
   unsigned cfg_mode = 0;
};

/* For a test that has failed, a screenshot of the program's window in the
 * test folder, named after the test. */
void screenshot_if_failed(XWindow *win, Process *app);

/* Waits until check() succeeds; its last result. */
::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()> &check,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

/* Waits until the start picture covers the inside of the page frame (most
 * of it is not the background grey). */
bool shows_picture(XWindow &win);

/* Which pixels of text drawn in the program's font are ink, row by row. */
std::vector<bool> text_ink(const std::string &text);

/* True when the window shows text in black on the background grey in a
 * field of `cells` character cells from x0 with its top row at y: the text
 * at the field's right end (right-aligned) or its left end, grey elsewhere. */
enum class Align { left, right };
::testing::AssertionResult shows_text(XWindow &win, const std::string &text, int x0, int y, int cells,
                                      Align align);

#endif
