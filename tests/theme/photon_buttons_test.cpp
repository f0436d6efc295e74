#include "finger.h"
#include "photon_pixels.h"
#include "photon/photon.h"
#include <set>

namespace {

class PhotonButtons : public PhotonScreen {};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonButtons, ALL_DEPTHS);

/* --- boxes --- */

TEST_P(PhotonButtons, BoxAndShadowBoxDrawTheSameFramedBox)
{
   DIALOG d = { d_zelk_box_proc, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr };
   EXPECT_EQ(d_zelk_box_proc(MSG_DRAW, &d, 0), D_O_K);
   EXPECT_TRUE(filled(2, 2, 7, 7, normal));
   EXPECT_TRUE(filled(1, 1, 8, 1, container_black));
   EXPECT_EQ(px(0, 0), container_gray1);
   EXPECT_EQ(px(9, 9), container_gray2);
   EXPECT_EQ(px(9, 0), untouched());
   BITMAP *box = create_bitmap(10, 10);
   blit(screen, box, 0, 0, 0, 0, 10, 10);

   clear_to_color(screen, untouched());
   EXPECT_EQ(d_zelk_shadow_box_proc(MSG_DRAW, &d, 0), D_O_K);
   for (int y = 0; y < 10; y++)
      for (int x = 0; x < 10; x++)
         EXPECT_EQ(px(x, y), getpixel(box, x, y)) << x << ", " << y;
   EXPECT_EQ(changed().count, 100 - 2);
   destroy_bitmap(box);
}

TEST_P(PhotonButtons, BoxesIgnoreEveryOtherMessage)
{
   DIALOG d = { d_zelk_box_proc, 0, 0, 10, 10, 0, 0, 'b', 0, 0, 0, nullptr, nullptr, nullptr };
   for (auto proc : { d_zelk_box_proc, d_zelk_shadow_box_proc })
      for (int msg : { MSG_START, MSG_WANTFOCUS, MSG_GOTFOCUS, MSG_KEY, MSG_CHAR, MSG_CLICK,
                       MSG_DCLICK, MSG_IDLE, MSG_RADIO, MSG_WHEEL, MSG_END }) {
         EXPECT_EQ(proc(msg, &d, 'b'), D_O_K) << msg;
         EXPECT_EQ(d.flags, 0);
      }
   EXPECT_EQ(changed().count, 0);
}

/* --- button look --- */

/* Where the library's own text output puts "Save" centred on x, top row y. */
std::set<std::pair<int, int>> reference_label(int x, int y)
{
   BITMAP *ref = create_bitmap(screen->w, screen->h);
   clear_to_color(ref, untouched());
   textout_centre_ex(ref, font, "Save", x, y, black, -1);
   auto s = pixels_of(ref, black, 0, 0, ref->w - 1, ref->h - 1);
   destroy_bitmap(ref);
   return s;
}

TEST_P(PhotonButtons, ButtonRaisedAndPressed)
{
   const int th = text_height(font);
   struct {
      int flags, light, dark, shift;
   } cases[] = {
      { 0, white, button_border_gray, 0 },
      { D_SELECTED, button_border_gray, white, 1 },
   };
   for (auto &k : cases) {
      SCOPED_TRACE(k.flags);
      clear_to_color(screen, untouched());
      DIALOG d = { d_zelk_button_proc, 10, 10, 100, 20, 0, 0, 0, k.flags, 0, 0,
                   (void *)"Save", nullptr, nullptr };
      EXPECT_EQ(d_zelk_button_proc(MSG_DRAW, &d, 0), D_O_K);
      /* sunken frame */
      EXPECT_EQ(px(10, 10), container_gray1);
      EXPECT_TRUE(filled(11, 11, 108, 11, container_black));
      EXPECT_EQ(px(109, 10), untouched());
      EXPECT_EQ(px(10, 29), untouched());
      /* bevel: the dark lines own the shared corners */
      EXPECT_TRUE(filled(12, 12, 106, 12, k.light));
      EXPECT_TRUE(filled(12, 12, 12, 26, k.light));
      EXPECT_TRUE(filled(12, 27, 107, 27, k.dark));
      EXPECT_TRUE(filled(107, 12, 107, 27, k.dark));
      /* the face's gradient is the same either way: 235 at the top to 195 */
      EXPECT_TRUE(filled(13, 13, 106, 13, grey(235)));
      EXPECT_TRUE(filled(13, 26, 106, 26, grey(195)));
      EXPECT_EQ(px(13, 19), px(106, 19));
      /* the label, centred on column 60 with its top at 20 - th/2, moved one
       * pixel right and down while pressed */
      EXPECT_EQ(pixels_of(screen, black, 0, 0, screen->w - 1, screen->h - 1),
                reference_label(60 + k.shift, 20 - th / 2 + k.shift));
   }
}

TEST_P(PhotonButtons, ButtonLabelFlagsAndNoLabel)
{
   const int th = text_height(font), n = text_length(font, "Save");
   DIALOG d = { d_zelk_button_proc, 10, 10, 100, 20, 0, 0, 0, D_GOTFOCUS | D_DISABLED, 0, 0,
                (void *)"Save", nullptr, nullptr };
   d_zelk_button_proc(MSG_DRAW, &d, 0);
   /* disabled: grey text where the black would be; focused: underline */
   EXPECT_EQ(pixels_of(screen, shadow, 0, 0, screen->w - 1, screen->h - 1),
             reference_label(60, 20 - th / 2));
   EXPECT_TRUE(filled(60 - n / 2, 20 - th / 2 + th, 60 + n / 2 - 1, 20 - th / 2 + th, highlight));

   /* no label: frame, bevel and face only, also with the focus */
   clear_to_color(screen, untouched());
   d.dp = nullptr;
   d.flags = D_GOTFOCUS;
   d_zelk_button_proc(MSG_DRAW, &d, 0);
   EXPECT_TRUE(pixels_of(screen, black, 0, 0, screen->w - 1, screen->h - 1).empty());
   EXPECT_TRUE(pixels_of(screen, highlight, 0, 0, screen->w - 1, screen->h - 1).empty());
   EXPECT_TRUE(filled(13, 13, 106, 13, grey(235)));
}

/* --- push button behaviour --- */

/* What the push callback saw. */
struct Seen {
   int calls = 0;
   DIALOG *object = nullptr;
   int flags = 0;
   int bevel = 0;   /* top-left bevel pixel when it ran */
};
Seen seen;
int callback_result = D_O_K;

int push_callback(DIALOG *d)
{
   seen.calls++;
   seen.object = d;
   seen.flags = d->flags;
   seen.bevel = getpixel(screen, d->x + 2, d->y + 2);
   return callback_result;
}

class PhotonPushButton : public WithFinger<PhotonScreen> {
protected:
   /* 0: a panel box, 1: the push button under test, 2: a plain button */
   DIALOG dialog[5] = {
      { d_zelk_box_proc, 0, 0, 300, 200, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
      { d_zelk_push_proc, 10, 10, 100, 20, 0, 0, 'g', 0, 0, 0, (void *)"Graphics", nullptr,
        (void *)push_callback },
      { d_zelk_button_proc, 10, 40, 100, 20, 0, 0, 0, 0, 0, 0, (void *)"Other", nullptr, nullptr },
      Finger::row(),
      {},
   };
   void SetUp() override
   {
      WithFinger::SetUp();
      seen = {};
      callback_result = D_O_K;
   }
};

INSTANTIATE_TEST_SUITE_P(Depths, PhotonPushButton, ALL_DEPTHS);

TEST_P(PhotonPushButton, ExitFlagSetOnFirstMessage)
{
   DIALOG &push = dialog[1];
   EXPECT_FALSE(push.flags & D_EXIT);
   EXPECT_EQ(d_zelk_push_proc(MSG_IDLE, &push, 0), D_O_K);
   EXPECT_TRUE(push.flags & D_EXIT);

   push.flags = 0;
   DialogRun run(dialog);
   EXPECT_TRUE(push.flags & D_EXIT);   /* from MSG_START */
   EXPECT_EQ(seen.calls, 0);
}

/* The callback's bits replace the stock D_CLOSE; other stock bits stay. */
TEST_P(PhotonPushButton, ResultIsStockWithoutCloseOrCallback)
{
   DIALOG &push = dialog[1];
   for (int r : { D_O_K, D_REDRAW, D_CLOSE, D_REDRAW | D_WANTFOCUS }) {
      callback_result = r;
      seen = {};
      EXPECT_EQ(d_zelk_push_proc(MSG_KEY, &push, 0), r);
      EXPECT_EQ(seen.calls, 1);
      EXPECT_EQ(seen.object, &push);
   }
   /* no activation, no call */
   seen = {};
   EXPECT_EQ(d_zelk_push_proc(MSG_WANTFOCUS, &push, 0), D_WANTFOCUS);
   EXPECT_EQ(seen.calls, 0);
   /* no callback: just not closing */
   push.dp3 = nullptr;
   EXPECT_EQ(d_zelk_push_proc(MSG_KEY, &push, 0), D_O_K);
}

TEST_P(PhotonPushButton, ShortcutKeyRunsCallbackAndItsResultDecides)
{
   struct {
      int result;
      bool open, others_redrawn;
   } cases[] = {
      { D_O_K, true, false },
      { D_REDRAW, true, true },
      { D_CLOSE, false, false },
   };
   for (auto &k : cases) {
      SCOPED_TRACE(k.result);
      seen = {};
      callback_result = k.result;
      DialogRun run(dialog);
      run.pass();   /* first drawing */
      clear_to_color(screen, untouched());
      simulate_keypress(KEY_G << 8 | 'g');
      EXPECT_EQ(run.pass(), k.open);
      EXPECT_EQ(seen.calls, 1);
      EXPECT_EQ(seen.object, &dialog[1]);
      /* the button itself is redrawn, released, before the callback */
      EXPECT_EQ(seen.bevel, white);
      EXPECT_FALSE(seen.flags & D_SELECTED);
      EXPECT_EQ(px(12, 12), white);
      /* the engine acts on the result at its next pass */
      EXPECT_EQ(run.pass(), k.open);
      EXPECT_EQ(px(12, 42) == white, k.others_redrawn);
      EXPECT_EQ(px(150, 150) == normal, k.others_redrawn);
      if (!k.open) {
         EXPECT_EQ(run.close(), 1);
      }
   }
}

TEST_P(PhotonPushButton, ClickShowsPressedThenReleasedBeforeCallback)
{
   DIALOG &push = dialog[1];
   int held_bevel = 0, held_flags = 0;
   callback_result = D_REDRAW;
   DialogRun run(dialog);
   run.pass();
   Finger::observer = [&] {
      held_bevel = px(12, 12);
      held_flags = push.flags;
   };
   Finger::click(run, 50, 20);
   EXPECT_GE(Finger::idles_held, 1);
   EXPECT_TRUE(held_flags & D_SELECTED);
   EXPECT_EQ(held_bevel, button_border_gray);   /* pressed look while held */
   EXPECT_EQ(seen.calls, 1);
   EXPECT_EQ(seen.bevel, white);                /* released look for the callback */
   EXPECT_FALSE(seen.flags & D_SELECTED);
   EXPECT_TRUE(run.passes(3));                  /* D_REDRAW leaves it open */
   EXPECT_FALSE(push.flags & D_SELECTED);
   EXPECT_EQ(px(12, 12), white);
}

TEST_P(PhotonPushButton, ClickReleasedOutsideDoesNothing)
{
   DIALOG &push = dialog[1];
   callback_result = D_CLOSE;
   DialogRun run(dialog);
   run.pass();
   Finger::steps = { { 200, 150, 1 }, { 200, 150, 0 } };   /* slide off, then let go */
   Finger::click(run, 50, 20);
   EXPECT_EQ(Finger::idles_held, 2);
   EXPECT_EQ(seen.calls, 0);
   EXPECT_TRUE(run.passes(3));
   EXPECT_FALSE(push.flags & D_SELECTED);
   EXPECT_EQ(px(12, 12), white);
}

} // namespace
