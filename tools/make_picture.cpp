/* Draws the start page's picture (436 by 256) and saves it as a BMP:
 * an evening sky over layered hills, a low sun, and the tool's title. */
#include <allegro.h>
#include <cmath>
#include <cstdio>

namespace {

constexpr int W = 436, H = 256;

// Integer blend from a to b at step i of n; i stays below n, so b is never quite reached: mix(38,
// 250, 255, 256) gives 249.
int mix(int a, int b, int i, int n)
{
   return a + (b - a) * i / n;
}

void sky(BITMAP *bmp)
{
   for (int y = 0; y < H; y++) {
      // Rows shade from dark blue at the top to warm orange at the bottom.
      int r = mix(38, 250, y, H), g = mix(54, 176, y, H), b = mix(112, 120, y, H);
      hline(bmp, 0, y, W - 1, makecol(r, g, b));
   }
   circlefill(bmp, 300, 150, 34, makecol(255, 226, 150));
   circlefill(bmp, 300, 150, 28, makecol(255, 240, 190));
}

/* A ridge of hills: a sum of two waves, filled down to the bottom. */
void hills(BITMAP *bmp, int base, double amp, double f1, double f2, double phase, int color)
{
   for (int x = 0; x < W; x++) {
      // The two waves together stay within 1.5 times amp, so the first ridge's top runs from 179
      // to 221.
      double h = amp * (std::sin(x * f1 + phase) + 0.5 * std::sin(x * f2 + 2 * phase));
      vline(bmp, x, base - (int)h, H - 1, color);
   }
}

void title(BITMAP *bmp)
{
   const char *text = "GAME SETUP";
   // The text is drawn at font size on the mask colour and stretched four times, so stretch_sprite
   // copies only the letters.
   BITMAP *small = create_bitmap(text_length(font, text), text_height(font));
   clear_to_color(small, bitmap_mask_color(small));
   textout_ex(small, font, text, 0, 0, makecol(255, 255, 255), -1);
   int w = small->w * 4, h = small->h * 4;
   BITMAP *shade = create_bitmap(small->w, small->h);
   clear_to_color(shade, bitmap_mask_color(shade));
   textout_ex(shade, font, text, 0, 0, makecol(40, 30, 60), -1);
   // The shadow goes first, 3 pixels down and right, so the white letters lie over it.
   stretch_sprite(bmp, shade, (W - w) / 2 + 3, 40 + 3, w, h);
   stretch_sprite(bmp, small, (W - w) / 2, 40, w, h);
   textout_centre_ex(bmp, font, "choose your graphics, sound and controls",
                     W / 2, 40 + h + 12, makecol(235, 230, 255), -1);
   destroy_bitmap(shade);
   destroy_bitmap(small);
}

} // namespace

int main(int argc, char **argv)
{
   if (argc != 2) {
      fprintf(stderr, "usage: make_picture OUTPUT.bmp\n");
      return 2;
   }
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   // Set before create_bitmap and makecol, which both follow the current depth.
   set_color_depth(24);
   BITMAP *bmp = create_bitmap(W, H);
   sky(bmp);
   // Ridges are drawn back to front, each lower and darker, covering the one behind.
   hills(bmp, 200, 14, 0.021, 0.047, 0.3, makecol(120, 92, 128));
   hills(bmp, 222, 12, 0.017, 0.061, 1.7, makecol(72, 66, 104));
   hills(bmp, 244, 9, 0.029, 0.043, 2.9, makecol(40, 44, 72));
   title(bmp);
   PALETTE pal;
   get_palette(pal);
   int rc = save_bitmap(argv[1], bmp, pal);
   destroy_bitmap(bmp);
   if (rc != 0) {
      fprintf(stderr, "make_picture: cannot write %s\n", argv[1]);
      return 1;
   }
   return 0;
}
END_OF_MAIN()
