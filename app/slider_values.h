/* What the sliders' positions stand for: the one table of each, read by
 * the dialog (the slider ranges), the pages (the texts) and the settings
 * file (the values). */
#ifndef SLIDER_VALUES_H
#define SLIDER_VALUES_H

#include <cmath>
#include <iterator>

struct Resolution {
   int x, y;   /* 0 x 0: the desktop's */
   const char *text;
};
constexpr Resolution resolutions[] = {
   { 0, 0, "Desktop" },         { 640, 480, "  640x480" },   { 800, 600, "  800x600" },
   { 1024, 768, " 1024x768" }, { 1280, 1024, "1280x1024" }, { 1600, 1200, "1600x1200" },
};
constexpr int RESOLUTION_LAST = (int)std::size(resolutions) - 1;

/* Colour and Z-buffer depths.  Position 0 (no depth) is named by each row
 * itself. */
struct Depth {
   int bits;
   const char *text;
};
constexpr Depth depths[] = {
   { 0, nullptr }, { 15, "15 bit" }, { 16, "16 bit" }, { 24, "24 bit" }, { 32, "32 bit" },
};
constexpr int DEPTH_LAST = (int)std::size(depths) - 1;

/* Gamma factors 0.50 to 1.50 in steps of 0.01. */
constexpr int GAMMA_LAST = 100;
constexpr int GAMMA_DEFAULT = 50;   /* a factor of 1 */

/* The gamma factor at a slider position, as it is saved and shown. */
inline float gamma_at(int position)
{
   return (float)((long long)position + 50) * 0.01f;
}

/* The slider position of a gamma factor.  Rounded to the nearest position,
 * so that what a save writes loads back to the same position. */
inline int gamma_position(float gamma)
{
   double p = std::round((double)gamma * 100.0) - 50.0;
   if (!std::isfinite(p))
      return GAMMA_DEFAULT;
   /* hand-edited values load unclamped, but must stay an int */
   constexpr double limit = 1e9;
   return (int)std::fmax(-limit, std::fmin(limit, p));
}

constexpr int VOLUME_LAST = 100;

#endif
