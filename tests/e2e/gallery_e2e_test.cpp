/* The photon gallery under Xvfb: its menu bar opens a pop-up drawn in the
 * photon look. */
#include "x_session.h"
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace std::chrono;

namespace {

constexpr int WIN_W = 640, WIN_H = 480;

const Rgb container_black{ 75, 75, 75 }, white{ 255, 255, 255 }, check_gray1{ 153, 153, 153 },
   menu_gray_from{ 197, 197, 197 }, menu_gray_to{ 217, 217, 217 }, highlight{ 144, 152, 248 },
   arrow_grey{ 51, 51, 51 }, window_blue1{ 142, 189, 255 };

/* The gallery's menu bar stands at (4, 4); "File" is its first item (x 5,
 * y 5).  The library opens its pop-up at (5+6, 5+8+7) = (11, 20): four items
 * of 12 rows, 3 + 4*12 = 51 high, and 150 wide (the widest left part 48 plus
 * 16, the widest shortcut 48 plus 16, 22 for the sub-menu arrow). */
constexpr int PX = 11, PY = 20, PW = 150, PH = 51;
constexpr int IX = PX + 1, IW = PW - 3;   /* items */
int item_y(int c) { return PY + 1 + c * 12; }

class Gallery : public ::testing::Test {
protected:
   void SetUp() override
   {
      ASSERT_TRUE(x.ok()) << "Xvfb did not start";
      app = std::make_unique<Process>(build_dir() + "/photon-gallery", x.display(), build_dir());
      win = std::make_unique<XWindow>(x.display(), app->id());
      ASSERT_TRUE(win->find(WIN_W, WIN_H)) << app->stderr_text();
      /* the dialog is drawn: the window frame's title bar is there */
      ASSERT_TRUE(win->wait_pixel(300, 234, window_blue1));
   }
   void TearDown() override
   {
      /* a picture of what went wrong, while the window is still there */
      if (HasFailure() && win && win->win && app->running()) {
         std::string file = ::testing::TempDir() + "photon-gallery-failure.ppm";
         win->screenshot(file);
         std::cerr << "screenshot: " << file << "\n";
      }
   }

   XServer x;
   std::unique_ptr<Process> app;
   std::unique_ptr<XWindow> win;
};

TEST_F(Gallery, FileMenuOpensAsAPhotonPopUp)
{
   win->click(20, 10);
   /* the pop-up's box: black outline, white top and left edges, check_gray1
    * bottom and right edges, menu_gray_to inside */
   ASSERT_TRUE(win->wait_pixel(PX, PY, container_black)) << app->stderr_text();
   EXPECT_EQ(win->pixel(PX + PW - 1, PY + PH - 1), container_black);
   EXPECT_EQ(win->pixel(PX + 80, PY), container_black);
   EXPECT_EQ(win->pixel(PX + 80, PY + 1), white);
   EXPECT_EQ(win->pixel(PX + 1, PY + 30), white);
   EXPECT_EQ(win->pixel(PX + 80, PY + PH - 2), check_gray1);
   EXPECT_EQ(win->pixel(PX + PW - 2, PY + 30), check_gray1);
   EXPECT_EQ(win->pixel(PX + 2, PY + 10), menu_gray_to);
   EXPECT_EQ(win->pixel(PX + PW - 3, PY + 10), menu_gray_to);
   EXPECT_EQ(win->pixel(PX + 80, item_y(0) + 10), menu_gray_to);

   /* "Open\tCtrl+O": its band, right of the shortcut */
   EXPECT_EQ(win->pixel(IX + IW - 6, item_y(0) + 4), menu_gray_from);
   /* "Recent" opens a sub-menu: the arrow's tip column, from x+w-12 */
   EXPECT_EQ(win->pixel(IX + IW - 7, item_y(1) + 4), arrow_grey);
   /* the separator's three lines */
   EXPECT_EQ(win->pixel(IX + 60, item_y(2) + 3), check_gray1);
   EXPECT_EQ(win->pixel(IX + 60, item_y(2) + 4), container_black);
   EXPECT_EQ(win->pixel(IX + 60, item_y(2) + 5), white);

   /* pointing at "Open" selects it */
   win->move(IX + 30, item_y(0) + 5);
   EXPECT_TRUE(win->wait_pixel(IX + IW - 6, item_y(0) + 4, highlight));
   EXPECT_EQ(win->pixel(IX + IW - 6, item_y(3) + 4), menu_gray_from);
   EXPECT_EQ(win->pixel(PX, PY), container_black);

   /* Escape closes the pop-up, a second one the gallery.  The bar lets
    * go of its item once the pop-up is closed, unless a key is already
    * waiting: then it takes that key for itself.  So the second Escape
    * waits until "File" (x 5, 48 wide) is drawn unselected again: the top
    * of its own gradient where the selected one has its black frame. */
   win->press("Escape");
   ASSERT_TRUE(win->wait_pixel(5 + 48 - 4, 6, menu_gray_from)) << "the menu bar kept its item";
   win->press("Escape");
   EXPECT_EQ(app->wait(seconds(10)), 0) << app->stderr_text();
}

TEST_F(Gallery, TheWindowsCloseButtonEndsItAsEscapeDoes)
{
   win->close_request();
   EXPECT_EQ(app->wait(seconds(20)), 0) << app->stderr_text();
}

TEST(GalleryWithoutDisplay, SaysWhyAndFails)
{
   Process app(build_dir() + "/photon-gallery", ":4999", build_dir());
   int status = app.wait(seconds(20));
   EXPECT_NE(status, -1) << "still running";
   EXPECT_NE(status, 0);
   std::string err = app.stderr_text();
   EXPECT_NE(err.find("photon-gallery: can't start Allegro: can't connect to the X display"),
             std::string::npos) << err;
}

} // namespace
