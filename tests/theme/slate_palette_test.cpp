#include "headless.h"
#include "slate/slate.h"
#include <cmath>
#include <set>

namespace {

/* Relative luminance of an sRGB colour, as WCAG 2 defines it. */
double luminance(const slate::RoleColour &c)
{
   auto linear = [](int v) {
      double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
   };
   return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const slate::RoleColour &a, const slate::RoleColour &b)
{
   double la = luminance(a), lb = luminance(b);
   return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SlatePalette, EveryTextPairHasContrastOfAtLeastFourAndAHalf)
{
   ASSERT_GT(slate::text_pair_count, 0);
   for (int i = 0; i < slate::text_pair_count; i++) {
      const slate::TextPair &p = slate::text_pairs[i];
      EXPECT_GE(contrast(slate::palette[p.fg], slate::palette[p.bg]), 4.5) << p.fg << " on " << p.bg;
   }
   /* the formula itself: black on white is 21:1 */
   EXPECT_NEAR(contrast({ slate::TEXT, 0, 0, 0 }, { slate::TEXT, 255, 255, 255 }), 21.0, 1e-9);
}

/* Each role its own colour in every depth, so no state collapses into
 * another when the depth rounds the components. */
class SlateDepths : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, SlateDepths, ALL_DEPTHS);

TEST_P(SlateDepths, RolesStayDistinctAndColoursAreTheThemes)
{
   headless_screen(GetParam());
   zelk_init(slate_theme);
   std::set<int> packed;
   for (int r = 0; r < slate::ROLE_COUNT; r++)
      packed.insert(slate::col(slate::Role(r)));
   EXPECT_EQ(packed.size(), size_t(slate::ROLE_COUNT));
   EXPECT_EQ(zelk_fg_color, slate::col(slate::TEXT));
   EXPECT_EQ(zelk_bg_color, slate::col(slate::BACKGROUND));
   EXPECT_NE(gui_menu_draw_menu, nullptr);
   zelk_shutdown();
   EXPECT_EQ(gui_menu_draw_menu, nullptr);
   EXPECT_EQ(gui_menu_draw_menu_item, nullptr);
}

} // namespace
