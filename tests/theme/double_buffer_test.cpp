/* A program that double-buffers its dialog (gui_set_screen) gets every
 * photon widget, and the photon menus, in its buffer and nothing on the
 * screen, as with Allegro's own procedures. */
#include "headless.h"
#include <zelk/zelk.h>
#include <vector>

namespace {

// Room for 32 bytes; the edit row's d1 of 30 keeps the text a person could type below that, with
// space left for the terminator.
char edit_text[32] = "Edit";
char textbox_text[] = "A text box with a line or two of text in it.";

// An Allegro list callback: a negative index asks for the count, written to *size with a null
// result; any other index returns that item's text, so callers must stay within 0..2.
const char *list_items(int index, int *size)
{
   static const char *const items[] = { "One", "Two", "Three" };
   if (index < 0) {
      *size = 3;
      return nullptr;
   }
   return items[index];
}

int on_push(DIALOG *) { return D_O_K; }

MENU file_menu[] = {
   { (char *)"&Open", nullptr, nullptr, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};
MENU menu_bar[] = {
   { (char *)"&File", nullptr, file_menu, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

/* One row of every kind, side by side; the menu bar sizes itself. */
DIALOG rows[] = {
   { d_zelk_box_proc,          4,   4, 60, 40, 0, 0, 0, 0,            0,  0, nullptr, nullptr, nullptr },
   { d_zelk_shadow_box_proc,  70,   4, 60, 40, 0, 0, 0, 0,            0,  0, nullptr, nullptr, nullptr },
   { d_zelk_button_proc,     136,   4, 60, 24, 0, 0, 0, 0,            0,  0, (void *)"OK", nullptr, nullptr },
   { d_zelk_push_proc,       202,   4, 60, 24, 0, 0, 0, 0,            0,  0, (void *)"Push", nullptr, (void *)on_push },
   { d_zelk_check_proc,      268,   4, 80, 20, 0, 0, 0, D_SELECTED,   0,  0, (void *)"Check", nullptr, nullptr },
   { d_zelk_radio_proc,      354,   4, 80, 20, 0, 0, 0, D_SELECTED,   1,  0, (void *)"Radio", nullptr, nullptr },
   { d_zelk_icon_proc,         4,  50, 40, 40, 0, 0, 0, 0,            0,  0, nullptr, nullptr, nullptr },
   { d_zelk_edit_proc,        50,  50, 90, 16, 0, 0, 0, 0,           30,  0, edit_text, nullptr, nullptr },
   { d_zelk_list_proc,       146,  50, 80, 60, 0, 0, 0, 0,            0,  0, (void *)list_items, nullptr, nullptr },
   { d_zelk_text_list_proc,  232,  50, 80, 60, 0, 0, 0, 0,            0,  0, (void *)list_items, nullptr, nullptr },
   { d_zelk_textbox_proc,    318,  50, 120, 60, 0, 0, 0, 0,           0,  0, textbox_text, nullptr, nullptr },
   { d_zelk_slider_proc,       4, 120, 120, 12, 0, 0, 0, 0,          100, 40, nullptr, nullptr, nullptr },
   { d_zelk_window_proc,     130, 120, 200, 100, 0, 0, 0, 0,           0,  0, (void *)"Window", nullptr, nullptr },
   { d_zelk_menu_proc,         4, 240,  0,  0, 0, 0, 0, 0,            0,  0, menu_bar, nullptr, nullptr },
   { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
};

// Index of the d_zelk_icon_proc row in rows; SetUp writes the bitmap into that row's dp, so this
// must follow the row if the table is reordered.
constexpr int icon_row = 6;

class DoubleBuffer : public PhotonScreen {
protected:
   void SetUp() override
   {
      PhotonScreen::SetUp();
      // Puts the fake pointer outside the screen, away from every widget's rectangle, so no widget
      // draws itself as hovered.
      FakeMouse::move(-100, -100);
      buffer = create_bitmap(screen->w, screen->h);
      ASSERT_NE(buffer, nullptr);
      // The buffer starts as untouched() everywhere, so drawn() counts exactly what the dialog and
      // menus paint into it.
      clear_to_color(buffer, untouched());
      icon = create_bitmap(8, 8);
      ASSERT_NE(icon, nullptr);
      clear_to_color(icon, grey(90));
      // The icon exists only after create_bitmap, so its row's dp is filled here; TearDown sets it
      // back to null so rows keeps no pointer to a destroyed bitmap.
      rows[icon_row].dp = icon;
      gui_set_screen(buffer);
   }
   void TearDown() override
   {
      // The GUI must stop drawing to the buffer before it is destroyed, so this comes first.
      gui_set_screen(nullptr);
      rows[icon_row].dp = nullptr;
      destroy_bitmap(icon);
      destroy_bitmap(buffer);
      PhotonScreen::TearDown();
   }
   /* Pixels of the rectangle that are no longer the fill colour. */
   static int drawn(BITMAP *b, int x, int y, int w, int h)
   {
      // Counts pixels that differ from the fill colour: a fully painted 80 by 30 pop-up gives
      // 2400.
      int n = 0;
      for (int j = y; j < y + h; j++)
         for (int i = x; i < x + w; i++)
            n += getpixel(b, i, j) != untouched();
      return n;
   }
   BITMAP *buffer = nullptr;
   BITMAP *icon = nullptr;
};

TEST_P(DoubleBuffer, EveryWidgetAndMenuInTheBufferNoneOnTheScreen)
{
   ASSERT_EQ(gui_get_screen(), buffer);
   DialogRun run(rows);
   run.pass();
   for (int i = 0; rows[i].proc; i++) {
      const DIALOG &d = rows[i];
      // The menu row starts with w and h of 0 and must size itself during the pass; at 0 the
      // half-rectangle check below would pass with nothing drawn.
      ASSERT_GT(d.w, 0) << "row " << i;
      /* every one of them paints at least half its rectangle */
      EXPECT_GE(2 * drawn(buffer, d.x, d.y, d.w, d.h), d.w * d.h) << "row " << i << " is not in the buffer";
   }
   run.close();

   /* a pop-up menu, drawn as Allegro's menu code draws one */
   gui_menu_draw_menu(200, 240, 80, 30);
   // The item sits inside the menu's frame, three pixels in from each edge of its 80 by 30
   // rectangle.
   gui_menu_draw_menu_item(&file_menu[0], 203, 243, 74, 20, FALSE, TRUE);
   EXPECT_EQ(drawn(buffer, 200, 240, 80, 30), 80 * 30) << "the pop-up menu is not in the buffer";

   // Checked after both the dialog and the menu, so stray drawing from either shows up on the real
   // screen.
   EXPECT_EQ(drawn(screen, 0, 0, screen->w, screen->h), 0) << "something was drawn on the screen";
}

INSTANTIATE_TEST_SUITE_P(Depths, DoubleBuffer, ALL_DEPTHS);

} // namespace
