/* Headless redraw figures: the whole window on each page in the photon look,
 * the same rows with Allegro's stock procedures, and one full-window blit;
 * and the draw of each photon widget kind beside its stock counterpart.
 *
 * The three looks are timed in turn inside each iteration and compared by
 * their medians, so that a busy moment of the machine hits all of them. */
#include "bench.h"
#include "dialog_rows.h"
#include "key_names.h"
#include "pages.h"
#include "settings.h"
#include "window.h"
#include "x_session.h"
#include <zelk/zelk.h>
#include <zelk/photon/davuriv.h>
#include "photon/samples.h"
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

const char *const page_names[PAGE_COUNT] = { "start", "graphics", "sound", "control" };

namespace {

constexpr int WIN_W = 450, WIN_H = 322;

using clk = std::chrono::steady_clock;

template <class F>
double timed(F &&f)
{
   auto a = clk::now();
   f();
   auto b = clk::now();
   return std::chrono::duration<double>(b - a).count();
}

/* the_dialog as the program starts */
DIALOG pristine[DIALOG_ROWS];
int depth_now = 0;
bool started = false;

/* Allegro without a display, as the unit tests run it; the screen is a
 * memory bitmap of the window's size.  Returns an error text or nullptr. */
const char *use_depth(int depth)
{
   if (!started) {
      if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
         return "Allegro did not start";
      set_config_data("", 0);
      name_the_keys();
      memcpy(pristine, the_dialog, sizeof pristine);
      started = true;
   }
   if (depth == depth_now)
      return nullptr;
   zelk_shutdown();
   if (datas)
      unload_datafile(datas);
   set_color_depth(depth);
   if (screen)
      destroy_bitmap(screen);
   screen = create_bitmap(WIN_W, WIN_H);
   if (!screen)
      return "no screen bitmap";
   clear_to_color(screen, 0);
   set_text_background(makecol(216, 216, 216));
   zelk_init(davuriv_theme);
   /* the data file converts its picture to the depth in force */
   std::string dat = build_dir() + "/setup.dat";
   datas = load_datafile(dat.c_str());
   depth_now = depth;
   if (!datas)
      return "setup.dat did not load: build the setup_dat target first";
   return nullptr;
}

/* the_dialog freshly loaded from an empty settings file, showing a page
 * the way its tab does */
void show(Page page)
{
   memcpy(the_dialog, pristine, sizeof pristine);
   load_cfg(the_dialog);
   switch (page) {
   case PAGE_START: break;
   case PAGE_GRAPHICS: graphics_screen(nullptr); break;
   case PAGE_SOUND: sound_screen(nullptr); break;
   case PAGE_CONTROL: control_screen(nullptr); break;
   case PAGE_COUNT: break;
   }
}

/* The stock procedure in the slot of a theme forwarder; nullptr for rows
 * that are not themed. */
using Proc = int (*)(int, DIALOG *, int);
Proc stock_of(Proc p)
{
   if (p == d_zelk_box_proc) return d_box_proc;
   if (p == d_zelk_shadow_box_proc) return d_shadow_box_proc;
   if (p == d_zelk_button_proc || p == d_zelk_push_proc) return d_button_proc;
   if (p == d_zelk_check_proc) return d_check_proc;
   if (p == d_zelk_radio_proc) return d_radio_proc;
   if (p == d_zelk_icon_proc) return d_icon_proc;
   if (p == d_zelk_edit_proc) return d_edit_proc;
   if (p == d_zelk_list_proc) return d_list_proc;
   if (p == d_zelk_text_list_proc) return d_text_list_proc;
   if (p == d_zelk_textbox_proc) return d_textbox_proc;
   if (p == d_zelk_slider_proc) return d_slider_proc;
   if (p == d_zelk_menu_proc) return d_menu_proc;
   return nullptr;
}

/* A themed row with the stock procedure of its kind, in the library's
 * default black on the tool's grey. */
void make_stock(DIALOG &row)
{
   Proc stock = stock_of(row.proc);
   if (!stock)
      return;
   /* the stock buttons print their label unconditionally */
   if (!row.dp && (stock == d_button_proc || stock == d_check_proc || stock == d_radio_proc))
      row.dp = (void *)"";
   row.proc = stock;
   row.fg = makecol(0, 0, 0);
   row.bg = makecol(216, 216, 216);
}

/* What the dialog engine does on D_REDRAW: MSG_DRAW to every visible row,
 * in order. */
void full_redraw(DIALOG *dialog)
{
   dialog_message(dialog, MSG_DRAW, 0, nullptr);
}

void bm_redraw(benchmark::State &state, Page page, int depth)
{
   if (const char *error = use_depth(depth)) {
      state.SkipWithError(error);
      return;
   }
   /* a full redraw follows a change of page: each one starts from the
    * window as another page left it */
   BITMAP *before = create_bitmap(WIN_W, WIN_H);
   show(page == PAGE_START ? PAGE_CONTROL : PAGE_START);
   full_redraw(the_dialog);
   blit(screen, before, 0, 0, 0, 0, WIN_W, WIN_H);

   show(page);
   DIALOG stock[DIALOG_ROWS];
   memcpy(stock, the_dialog, sizeof stock);
   for (DIALOG &row : stock)
      if (row.proc)
         make_stock(row);

   /* the floor: every pixel of the window written once */
   BITMAP *frame = create_bitmap(WIN_W, WIN_H);
   full_redraw(the_dialog);
   blit(screen, frame, 0, 0, 0, 0, WIN_W, WIN_H);

   std::vector<double> times[3];
   auto draw = [&](int look) {
      switch (look) {
      case 0: full_redraw(the_dialog); break;
      case 1: full_redraw(stock); break;
      default: blit(frame, screen, 0, 0, 0, 0, WIN_W, WIN_H); break;
      }
   };
   int turn = 0;
   for (auto _ : state) {
      for (int k = 0; k < 3; k++) {
         int look = (turn + k) % 3;
         if (look != 2)
            blit(before, screen, 0, 0, 0, 0, WIN_W, WIN_H);
         times[look].push_back(timed([&] { draw(look); }));
      }
      turn++;
      state.SetIterationTime(times[0].back());
   }
   destroy_bitmap(frame);
   destroy_bitmap(before);

   double photon = median(times[0]), stock_t = median(times[1]), floor_t = median(times[2]);
   state.counters["photon_us"] = photon * 1e6;
   state.counters["stock_us"] = stock_t * 1e6;
   state.counters["blit_us"] = floor_t * 1e6;
   state.counters["vs_stock"] = stock_t > 0 ? photon / stock_t : 0;
   state.counters["vs_blit"] = floor_t > 0 ? photon / floor_t : 0;
}

/* --- single widgets --- */

int quiet() { return D_O_K; }
MENU file_menu[] = {
   { (char *)"&Open", quiet, nullptr, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};
MENU menu_bar[] = {
   { (char *)"&File", nullptr, file_menu, 0, nullptr },
   { (char *)"&View", nullptr, file_menu, 0, nullptr },
   { (char *)"&Help", nullptr, file_menu, 0, nullptr },
   { nullptr, nullptr, nullptr, 0, nullptr },
};

int on_push(DIALOG *) { return D_O_K; }

struct WidgetCase {
   const char *kind;
   DIALOG row;
};

/* One row of each kind, in the sizes the gallery shows them. */
const WidgetCase widget_cases[] = {
   { "box", { d_zelk_box_proc, 20, 20, 80, 40, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr } },
   { "shadow_box", { d_zelk_shadow_box_proc, 20, 20, 80, 40, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr } },
   { "button", { d_zelk_button_proc, 20, 20, 90, 24, 0, 0, 0, 0, 0, 0, (void *)"&Button", nullptr, nullptr } },
   { "push", { d_zelk_push_proc, 20, 20, 90, 24, 0, 0, 0, 0, 0, 0, (void *)"&Push", nullptr, (void *)on_push } },
   { "check", { d_zelk_check_proc, 20, 20, 100, 20, 0, 0, 0, D_SELECTED, 0, 0, (void *)"&Check", nullptr, nullptr } },
   { "radio", { d_zelk_radio_proc, 20, 20, 120, 20, 0, 0, 0, D_SELECTED, 1, 0, (void *)"Radio &A", nullptr, nullptr } },
   { "icon", { d_zelk_icon_proc, 20, 20, 40, 40, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr } },
   { "edit", { d_zelk_edit_proc, 20, 20, 200, 16, 0, 0, 0, 0, 40, 0, sample_edit_text, nullptr, nullptr } },
   { "list", { d_zelk_list_proc, 20, 20, 150, 100, 0, 0, 0, 0, 1, 0, (void *)sample_long_list, sample_selection, nullptr } },
   { "text_list", { d_zelk_text_list_proc, 20, 20, 120, 100, 0, 0, 0, 0, 0, 0, (void *)sample_short_list, nullptr, nullptr } },
   { "textbox", { d_zelk_textbox_proc, 20, 20, 200, 100, 0, 0, 0, 0, 0, 0, sample_textbox_text, nullptr, nullptr } },
   { "slider", { d_zelk_slider_proc, 20, 20, 150, 12, 0, 0, 0, 0, 100, 40, nullptr, nullptr, nullptr } },
   { "slider_vertical", { d_zelk_slider_proc, 20, 20, 12, 120, 0, 0, 0, 0, 10, 3, nullptr, nullptr, nullptr } },
   { "menu", { d_zelk_menu_proc, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, menu_bar, nullptr, nullptr } },
   { "window", { d_zelk_window_proc, 20, 20, 370, 230, 0, 0, 0, 0, 0, 0, (void *)"Photon window", nullptr, nullptr } },
};

/* Draws per timed sample: a single widget takes a few microseconds. */
constexpr int batch = 8;

void bm_widget(benchmark::State &state, int which, int depth)
{
   if (const char *error = use_depth(depth)) {
      state.SkipWithError(error);
      return;
   }
   /* a 16 by 16 picture for the icon button: a square on the mask colour */
   BITMAP *icon = create_bitmap(16, 16);
   clear_to_color(icon, bitmap_mask_color(icon));
   rectfill(icon, 4, 4, 11, 11, makecol(60, 100, 220));

   DIALOG photon[2] = { widget_cases[which].row, {} };
   if (photon[0].proc == d_zelk_icon_proc)
      photon[0].dp = icon;
   DIALOG stock[2] = { photon[0], {} };
   make_stock(stock[0]);
   bool has_stock = stock[0].proc != photon[0].proc;

   /* the stock menu draws itself only while the theme's hooks are off */
   bool menu = photon[0].proc == d_zelk_menu_proc;
   auto draw_menu_hook = gui_menu_draw_menu;
   auto draw_item_hook = gui_menu_draw_menu_item;

   std::vector<double> times[2];
   int turn = 0;
   for (auto _ : state) {
      for (int k = 0; k < 2; k++) {
         int look = (turn + k) % 2;
         if (look == 1 && !has_stock)
            continue;
         DIALOG *row = look == 0 ? &photon[0] : &stock[0];
         if (look == 1 && menu) {
            gui_menu_draw_menu = nullptr;
            gui_menu_draw_menu_item = nullptr;
         }
         times[look].push_back(timed([&] {
            for (int i = 0; i < batch; i++)
               object_message(row, MSG_DRAW, 0);
         }) / batch);
         if (look == 1 && menu) {
            gui_menu_draw_menu = draw_menu_hook;
            gui_menu_draw_menu_item = draw_item_hook;
         }
      }
      turn++;
      state.SetIterationTime(times[0].back());
   }
   destroy_bitmap(icon);

   state.counters["photon_us"] = median(times[0]) * 1e6;
   state.counters["stock_us"] = has_stock ? median(times[1]) * 1e6 : 0;
}

} // namespace

int widget_kind_count()
{
   return (int)std::size(widget_cases);
}

const char *widget_kind(int i)
{
   return widget_cases[i].kind;
}

void register_redraw_benchmarks()
{
   for (int depth : redraw_depths)
      for (int p = 0; p < PAGE_COUNT; p++) {
         std::string name = std::string("redraw/") + page_names[p] + "/" + std::to_string(depth);
         benchmark::RegisterBenchmark(name.c_str(), bm_redraw, (Page)p, depth)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.5);
      }
   for (int depth : redraw_depths)
      for (int k = 0; k < widget_kind_count(); k++) {
         std::string name = std::string("widget/") + widget_kind(k) + "/" + std::to_string(depth);
         benchmark::RegisterBenchmark(name.c_str(), bm_widget, k, depth)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
      }
}
